/*
 * Shows the sign-in cycle as day cells and lets the player claim today's reward, plain or doubled
 * after a video. Bind collects the cells, OnUIShow reads the module and picks today's cell, and
 * both buttons lead to Sign. todayItem is set only while that cell can be claimed, and clearing it
 * blocks a second claim. isSignAD keeps the plain button quiet while a video is pending.
 */
#include "ui/daily/DailySignDialog.h"

#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/daily/ScreenAds.h"
#include "ui/daily/SignItem.h"
#include "ui/menu/MainBoard.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;
using KaloPlugin::Localization::LString;

namespace {

DailySignModule* SignModule() {
    Client* client = Client::Ins();
    return client ? client->Sign : nullptr;
}

void RefreshMainBoard() {
    if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
}

void ShowRewardTip(const SignItemData& reward, bool doubled) {
    // A count of 50 is announced as 100 when doubled. Currencies other than Coin use the diamond
    // text.
    const int amount = reward.Count * (doubled ? 2 : 1);
    const auto key = reward.CurrencyType == CurrencyType::Coin ? LString::U_CONGRATULATIONGAINCOIN
                                                               : LString::U_CONGRATULATIONGAINDIAMOND;
    CommonTip::Show(LocalizedUtil::T(key, amount));
}

}  // namespace

KaloUI::UIGroupRef DailySignDialog::Show() {
    // The layout's types have to be registered before Overlay is asked for the template.
    EnsureDailyScreensRegistered();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("DailySignDialog: no menu stack");
        return nullptr;
    }
    return menu->Overlay({"UI/AlphaBlack", kTemplate});
}

void DailySignDialog::Awake() {
    eng::Node& root = GetNode();
    goSignBtn = KaloUI::FindDescendant(root, "Buttons");
    goSigntip = KaloUI::FindDescendant(root, "SignedTip");
    goDesc = KaloUI::FindDescendant(root, "Desc");
    auto onClick = [this, &root](const char* name, void (DailySignDialog::*handler)()) {
        if (eng::Node* node = KaloUI::FindDescendant(root, name))
            KaloUI::AddClickListener(*node, eng::Weak(this, handler));
    };
    onClick("SignBtn", &DailySignDialog::BtnSign);
    onClick("DoubleSign", &DailySignDialog::BtnAdsSign);
}

void DailySignDialog::Bind(const eng::ComponentData&) {
    eng::Node& root = GetNode();
    for (int day = 1; day <= DailySignModule::kCycleDays; ++day) {
        eng::Node* cell = KaloUI::FindDescendant(root, "Item" + std::to_string(day));
        // Days count from 1 and slots from 0, so Item1 goes to slot 0. A missing cell leaves a
        // null slot, which OnUIShow skips.
        SignItems[static_cast<size_t>(day - 1)] = cell ? cell->GetBehaviour<SignItem>() : nullptr;
        if (!SignItems[static_cast<size_t>(day - 1)])
            eng::Log::Error("DailySignDialog: the layout has no day cell Item" + std::to_string(day));
    }
    if (eng::Node* close = KaloUI::FindDescendant(root, "CloseBtn")) {
        MenuBackBtn::BindClose(*close, eng::Weak(this, &DailySignDialog::OnCloseClick));
    }
}

void DailySignDialog::OnUIShow(const KaloUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    popIn_.OnShow(GetNode());
    DailySignModule* module = SignModule();
    if (!module) {
        eng::Log::Error("DailySignDialog: no sign-in module");
        return;
    }
    // Comes before Status and DayNum are read, so the cells are drawn from the state it leaves.
    module->CheckSign();
    ScreenAds::showBanner();

    const DailyStatus status = module->Status();
    const bool canSign = status != DailyStatus::AlreadyGet;
    ShowSigned(!canSign);

    // Forgets the cell of an earlier show, so nothing can be claimed unless the loop finds today's
    // cell again.
    todayItem = nullptr;
    for (size_t i = 0; i < SignItems.size(); ++i) {
        SignItem* cell = SignItems[i];
        const SignItemData* day = module->GetDayReward(static_cast<int>(i) + 1);
        if (!cell || !day) continue;
        cell->SetData(*day);
        // DayNum is compared with the slot, which counts from 0, while GetDayReward takes days
        // from 1. A DayNum of 2 marks slot 2, the cell Item3, filled with the reward of day 3.
        if (canSign && static_cast<int>(i) == module->DayNum()) {
            todayItem = cell;
            cell->SetToday(true);
        }
    }
}

void DailySignDialog::Sign(bool isAdsSign) {
    DailySignModule* module = SignModule();
    if (!module || !todayItem) return;
    ShowSigned(true);
    todayItem->SetToday(false);
    todayItem->SetTick();
    // Cleared before the module is called, so a further Sign stops at the check above.
    todayItem = nullptr;

    const SignItemData* reward = module->Sign(isAdsSign);
    // Refreshed after the module has signed, so the main board reads the balances the reward left.
    RefreshMainBoard();
    if (reward) ShowRewardTip(*reward, isAdsSign);
}

void DailySignDialog::ShowSigned(bool signedToday) {
    if (goSignBtn) goSignBtn->SetActive(!signedToday);
    if (goSigntip) goSigntip->SetActive(signedToday);
    if (goDesc) goDesc->SetActive(!signedToday);
}

void DailySignDialog::BtnSign() {
    // Ignored while a video is pending, or the day could be claimed plain before the doubled
    // reward arrives.
    if (!isSignAD) Sign(false);
}

void DailySignDialog::BtnAdsSign() {
    if (!todayItem) return;
    // Set before ShowVideo, because a callback that ran at once would clear the flag first and
    // leave the plain button blocked.
    isSignAD = true;
    eng::Handle<DailySignDialog> self = this;
    ScreenAds::ShowVideo(
        [self] {
            // The dialog may be gone when the video ends; the reward is then claimed through the
            // module alone.
            if (!self) {
                SignWithoutDialog();
                return;
            }
            self->Sign(true);
            self->isSignAD = false;
            RefreshMainBoard();
        },
        [self] {
            // This path claims nothing and leaves todayItem set, so either button can be used
            // again.
            if (self) self->isSignAD = false;
        });
}

void DailySignDialog::SignWithoutDialog() {
    DailySignModule* module = SignModule();
    // There is no todayItem to guard this path, so the module is asked whether the day is still
    // open before the doubled claim.
    if (!module || !module->IsCanSign()) return;
    if (const SignItemData* reward = module->Sign(true)) ShowRewardTip(*reward, true);
    RefreshMainBoard();
}

void DailySignDialog::OnCloseClick() {
    // Pairs with the showBanner call in OnUIShow.
    ScreenAds::hideBanner();
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
