/*
 * Puts the redeem-code dialog on the menu stack and wires its layout to the logic object that does
 * the redeeming. Awake builds that object with callbacks for tips, closing and the main board's
 * labels; Bind connects the buttons to methods that forward to it. The handlers use the logic
 * without a null check, so Awake has to run before a button or the Back key reaches them.
 */
#include "platform/redeem/ExchangeCodeBoard.h"

#include "engine/log/Log.h"
#include "engine/ui/ComponentData.h"
#include "platform/login/AccountScreens.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/ScreenHelpers.h"
#include "ui/menu/MainBoard.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

void ExchangeCodeBoard::Show() {
    EnsureAccountScreensRegistered();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("ExchangeCodeBoard: no menu stack");
        return;
    }
    menu->Overlay({"UI/AlphaBlack", kTemplate});
}

void ExchangeCodeBoard::Awake() {
    // The close callback tests this handle, so a call after the board is destroyed does nothing.
    eng::Handle<ExchangeCodeBoard> self = this;
    ExchangeCodeBoardLogic::Seams seams;
    seams.showTip = [](std::string text) { CommonTip::Show(text); };
    seams.close = [self] {
        if (self) CloseScreen(self->GetNode());
    };
    seams.refreshMainBoard = [] {
        if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
    };
    logic_ = std::make_unique<ExchangeCodeBoardLogic>(std::move(seams));
}

void ExchangeCodeBoard::Bind(const eng::ComponentData& data) {
    inputField = data.Find<eng::UIInputField>("inputField");
    eng::Node& root = data.TemplateRoot();
    auto click = [&](const char* key, const char* fallback, void (ExchangeCodeBoard::*handler)()) {
        ShopScreenKit::BindClick(root, data.String(key, fallback), eng::Weak(this, handler));
    };
    click("confirm", "ConfirmButton", &ExchangeCodeBoard::BtnOK);
    click("cancel", "CancelButton", &ExchangeCodeBoard::OnCloseClick);
    click("close", "CloseBtn", &ExchangeCodeBoard::OnCloseClick);
}

void ExchangeCodeBoard::Start() {
    eng::Node& root = GetNode();
    // The pop-in plays on the first child, not on the root; a template without children skips it.
    if (root.ChildCount() > 0) UI_DialogAnimation_1(*root.Child(0));
}

void ExchangeCodeBoard::OnUIShow(const KaloUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    if (inputField) inputField->SetText("");
}

bool ExchangeCodeBoard::OnBackPressed() {
    OnCloseClick();
    return true;
}

void ExchangeCodeBoard::BtnOK() {
    // The in-flight test is made here and not in the logic, so it must come before the call is
    // forwarded.
    if (logic_->RequestInFlight()) return;
    // Without a bound input field the text counts as empty, which ends in the tip and sends no
    // request.
    logic_->BtnOK(inputField ? inputField->Text() : std::string_view());
}

void ExchangeCodeBoard::GetRedeemReward(std::string_view redeemCode) {
    logic_->GetRedeemReward(redeemCode);
}

void ExchangeCodeBoard::OnCloseClick() {
    logic_->OnCloseClick();
}

}  // namespace GameClient
