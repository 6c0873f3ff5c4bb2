/*
 * Ties the component names to the C++ classes that implement them. The dialogs' Show methods call
 * the Ensure function before they open a template, so the names are known by then.
 */
#include "ui/daily/RegisterDaily.h"

#include "engine/ui/BehaviourRegistry.h"
#include "ui/daily/CommonRedPoint.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/LuckyTurnUpgradeDialog.h"
#include "ui/daily/RandomTipText.h"
#include "ui/daily/SignItem.h"
#include "ui/daily/TurnItem.h"
#include "ui/menu/BottomItem.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

void RegisterDailyScreens() {
    using eng::BehaviourRegistry;
    BehaviourRegistry::Register<DailySignDialog>("DailySignDialog");
    BehaviourRegistry::Register<SignItem>("SignItem");
    BehaviourRegistry::Register<LuckyTurnDialog>("LuckyTurnDialog");
    BehaviourRegistry::Register<TurnItem>("TurnItem");
    BehaviourRegistry::Register<LuckyTurnUpgradeDialog>("LuckyTurnUpgradeDialog");
    BehaviourRegistry::Register<CommonRedPoint>("CommonRedPoint");
    BehaviourRegistry::Register<RandomTipText>("RandomTipText");
    BehaviourRegistry::Register<BottomItem>("BottomItem");
    BehaviourRegistry::Register<MenuBackBtn>("MenuBackBtn");
}

void EnsureDailyScreensRegistered() {
    // One name stands for the whole set. Registering DailySignDialog separately elsewhere would
    // make this skip the other classes.
    if (!eng::BehaviourRegistry::Has("DailySignDialog")) RegisterDailyScreens();
}

}  // namespace GameClient
