/*
 * Finds the nodes a layout names and reads or writes the widgets on them. Screens keep the
 * references FindBound returns and hand them to the setters, which skip an empty one, so a layout
 * that lacks a part loses only that part.
 */
#include "ui/collection/CellWidgets.h"

#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "progress/currency/GameModule.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"

namespace GameClient::CollectionUI {

eng::Node* FindBound(const eng::Node& root, std::string_view path) {
    if (eng::Node* found = KaloUI::FindDescendant(root, path)) return found;
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    // Only the first node of that name is tried: if it lacks the rest of the path the result is
    // null, even when a later namesake has it.
    eng::Node* first = KaloUI::FindDescendantByName(root, path.substr(0, slash));
    return first ? first->Find(path.substr(slash + 1)) : nullptr;
}

void SetActive(const eng::NodeRef& node, bool active) {
    if (node) node->SetActive(active);
}

void SetLabel(const eng::NodeRef& node, std::string_view text) {
    if (node) KaloUI::SetText(*node, text);
}

void SetPicture(const eng::NodeRef& node, std::string_view sprite) {
    if (!node) return;
    // Takes the name without the atlas prefix, while PictureOf returns it with the prefix, so
    // one's result cannot be fed to the other unchanged.
    if (auto* image = node->GetBehaviour<eng::UIImage>()) image->SetSprite("UI/" + std::string(sprite));
}

std::string_view PictureOf(const eng::NodeRef& node) {
    auto* image = node ? node->GetBehaviour<eng::UIImage>() : nullptr;
    return image ? std::string_view(image->SpriteName()) : std::string_view();
}

std::string_view LabelOf(const eng::NodeRef& node) {
    auto* text = node ? node->GetBehaviour<eng::UIText>() : nullptr;
    return text ? std::string_view(text->Text()) : std::string_view();
}

void WriteBalances(const eng::NodeRef& coinText, const eng::NodeRef& diamondText) {
    const Client* client = Client::Ins();
    const GameModule* game = client ? client->Game : nullptr;
    SetLabel(coinText, std::to_string(game ? game->Coin() : 0));
    SetLabel(diamondText, std::to_string(game ? game->Diamond() : 0));
}

void BindButton(eng::Node& root, std::string_view name, std::function<void()> onClick) {
    eng::Node* node = FindBound(root, name);
    // The warning covers both a missing node and one that AddClickListener refuses.
    if (!node || !KaloUI::AddClickListener(*node, std::move(onClick)))
        eng::Log::Warning("[Collection] " + root.Name() + " has no button " + std::string(name));
}

}  // namespace GameClient::CollectionUI
