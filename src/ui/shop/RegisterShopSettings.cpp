/*
 * Ties each behaviour class of the shop and settings screens to the type name that layout
 * templates use for it. It has to run before the first of those templates is built, or their
 * component names would not be known.
 */
#include "ui/shop/RegisterShopSettings.h"

#include "engine/ui/BehaviourRegistry.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/LanguageItem.h"
#include "ui/settings/RuleBoard.h"
#include "ui/settings/SettingBoard.h"
#include "ui/settings/ToggleSetting.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/CoinDiamond.h"
#include "ui/shop/CoinItem.h"
#include "ui/shop/DtoCItem.h"
#include "ui/shop/ShopDialog.h"

namespace GameClient {

void RegisterShopAndSettingsScreens() {
    using eng::BehaviourRegistry;
    // The string is what templates refer to, so a class can be renamed freely as long as its
    // string stays the same.
    BehaviourRegistry::Register<ShopDialog>("ShopDialog");
    BehaviourRegistry::Register<CoinItem>("CoinItem");
    BehaviourRegistry::Register<AddCoinDialog>("AddCoinDialog");
    BehaviourRegistry::Register<DtoCItem>("DtoCItem");
    BehaviourRegistry::Register<CoinDiamond>("CoinDiamond");
    BehaviourRegistry::Register<SettingBoard>("SettingBoard");
    BehaviourRegistry::Register<ToggleSetting>("ToggleSetting");
    BehaviourRegistry::Register<LanguageBoard>("LanguageBoard");
    BehaviourRegistry::Register<LanguageItem>("LanguageItem");
    BehaviourRegistry::Register<RuleBoard>("RuleBoard");
}

}  // namespace GameClient
