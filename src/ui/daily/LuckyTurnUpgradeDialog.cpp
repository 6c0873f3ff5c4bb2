/*
 * Shows what the next multiplier step brings and costs, and buys it on confirmation. The texts are
 * read from the wheel module once per show, while the decision to sell is left to the module at
 * the moment of the press. A refusal leaves the dialog open under a tip; a purchase updates the
 * screens beneath and then closes it.
 */
#include "ui/daily/LuckyTurnUpgradeDialog.h"

#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "progress/wheel/LuckyTurnModule.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/daily/WheelFormat.h"
#include "ui/menu/MainBoard.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;
using KaloPlugin::Localization::LString;

namespace {
LuckyTurnModule* Wheel() {
    Client* client = Client::Ins();
    return client ? client->LuckyTurn : nullptr;
}
}  // namespace

// Returns null, after logging, when there is no menu stack to show the dialog on.
KaloUI::UIGroupRef LuckyTurnUpgradeDialog::Show() {
    EnsureDailyScreensRegistered();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("LuckyTurnUpgradeDialog: no menu stack");
        return nullptr;
    }
    return menu->Overlay({"UI/AlphaBlack", kTemplate});
}

void LuckyTurnUpgradeDialog::Awake() {
    eng::Node& root = GetNode();
    txtBefore = KaloUI::FindDescendant(root, "Before");
    txtAfter = KaloUI::FindDescendant(root, "After");
    txtCost = KaloUI::FindDescendant(root, "Cost");
    if (eng::Node* ok = KaloUI::FindDescendant(root, "OkBtn"))
        KaloUI::AddClickListener(*ok, eng::Weak(this, &LuckyTurnUpgradeDialog::BtnOK));
}

void LuckyTurnUpgradeDialog::OnUIShow(const KaloUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    popIn_.OnShow(GetNode());
    LuckyTurnModule* wheel = Wheel();
    // Without the module the dialog still appears, with its texts as the layout has them, and
    // BtnOK does nothing.
    if (!wheel) {
        eng::Log::Error("LuckyTurnUpgradeDialog: no wheel module");
        return;
    }
    if (txtBefore) KaloUI::SetText(*txtBefore, PlainNumber(wheel->UpgradeTimes()));
    if (txtAfter) KaloUI::SetText(*txtAfter, PlainNumber(wheel->NextUpgradeTimes()));
    if (txtCost) KaloUI::SetText(*txtCost, "x" + std::to_string(wheel->NextUpgradeCost()));
}

void LuckyTurnUpgradeDialog::BtnOK() {
    LuckyTurnModule* wheel = Wheel();
    if (!wheel) return;
    // Upgrade() both checks and buys, so its result is the only thing to act on. The two refusals
    // return from here; Done alone reaches the refreshes and the close below.
    switch (wheel->Upgrade()) {
        case WheelUpgradeResult::LackDiamond:
            CommonTip::Show(LocalizedUtil::T(LString::U_LACKDIAMOND));
            return;
        case WheelUpgradeResult::UpperLimit:
            CommonTip::Show(LocalizedUtil::T(LString::U_UPGRADE_UPPERLIMIT));
            return;
        case WheelUpgradeResult::Done:
            break;
    }
    // Either screen may be absent, so each is looked up and tested at the time of use.
    if (LuckyTurnDialog* dialog = LuckyTurnDialog::Ins()) dialog->RefreshInfo();
    if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
    // Read after the purchase, and less the base of 1: a new multiplier of 1.5 is announced as
    // 0.5.
    CommonTip::Show(LocalizedUtil::T(LString::U_GAINITEMTIMES, PlainNumber(wheel->UpgradeTimes() - 1.0)));
    OnClose();
}

void LuckyTurnUpgradeDialog::OnClose() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
