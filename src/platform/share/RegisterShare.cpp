/*
 * Registers the share screens' behaviour types under their layout names, once, however often it is
 * called.
 */
#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/UIPixelImage.h"
#include "platform/share/LeaderboardCard.h"
#include "platform/share/ShareBoard.h"
#include "platform/share/ShareSavedCard.h"
#include "platform/share/ShotScreenPicture.h"
#include "ui/daily/RegisterDaily.h"

namespace GameClient {

void RegisterShareScreens() {
    using eng::BehaviourRegistry;
    EnsureDailyScreensRegistered();  // MenuBackBtn
    // ShareBoard stands for the whole group: once it is known, the rest is skipped, so a new share
    // type belongs below this check.
    if (BehaviourRegistry::Has(ShareBoard::kType)) return;
    BehaviourRegistry::Register<ShareBoard>(ShareBoard::kType);
    BehaviourRegistry::Register<ShotScreenPicture>(ShotScreenPicture::kType);
    eng::UIPixelImage::Register();
    BehaviourRegistry::Register<LeaderboardCard>(LeaderboardCard::kType);
    BehaviourRegistry::Register<ShareSavedCard>(ShareSavedCard::kType);
}

}  // namespace GameClient
