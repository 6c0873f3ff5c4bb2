/*
 * Asks the tip module for a text and puts it on the label of the same node.
 */
#include "ui/daily/RandomTipText.h"

#include "client/Client.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIText.h"
#include "progress/tips/RandomTipModule.h"

namespace GameClient {

std::string RandomTipText::PickTip() {
    Client* client = Client::Ins();
    if (!client || !client->RandomTip || client->RandomTip->getRandomTips().empty()) return {};
    return client->RandomTip->GetRandomTip();
}

void RandomTipText::Refresh() {
    auto* label = GetNode().GetBehaviour<eng::UIText>();
    if (!label) return;
    const std::string tip = PickTip();
    label->SetText(tip);
    // Disables the label and not its node, so a later Refresh can switch it on again.
    label->SetEnabled(!tip.empty());
}

}  // namespace GameClient
