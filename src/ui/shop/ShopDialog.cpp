/*
 * Runs the shop from opening to closing: the pack list, the balances, the video offer and the
 * banner. Each showing goes through OnUIShowArgs, which stores the close callback and calls
 * RefreshUI to redraw everything. The remaining video allowance decides whether the bottom of the
 * page belongs to the video offer or to the banner. A video can outlast the dialog, so its
 * callbacks check a handle before they touch the shop, while the reward and the clock are handled
 * without it.
 */
#include "ui/shop/ShopDialog.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/ComponentData.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "progress/currency/GameModule.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"
#include "ui/menu/MainBoard.h"
#include "ui/settings/SoundSettings.h"
#include "ui/shop/CoinItem.h"
#include "ui/shop/ShopSettingsServices.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

void ShopDialog::Show(bool isCoin, std::function<void()> callBack) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("ShopDialog: no menu stack");
        return;
    }
    // The order of the arguments matters: OnUIShowArgs looks for the callback at index 1 and does
    // not read isCoin at index 0.
    menu->Overlay({"UI/AlphaBlack", kTemplate}, {isCoin, std::move(callBack)});
}

void ShopDialog::Bind(const eng::ComponentData& data) {
    coinToggle = data.Find<eng::UIToggle>("coinToggle");
    coinLabelOn = data.FindNode("coinLabelOn");
    coinLabelOff = data.FindNode("coinLabelOff");
    coinScroller = data.FindNode("coinScroller");
    coinText = data.FindNode("coinText");
    diamondText = data.FindNode("diamondText");
    bottomAD = data.FindNode("bottomAD");
    bottomADText = data.FindNode("bottomADText");
    // The caption is optional, so it is looked up only when the layout names it.
    if (data.Has("bottomADLabel")) bottomADLabel = data.FindNode("bottomADLabel");
    cells_ = ShopScreenKit::CellList(coinScroller.Get(), kCellTemplate);

    eng::Handle<ShopDialog> self = this;
    // The coin page is the shop's only page: its tab stays selected.
    if (coinToggle)
        coinToggle->onValueChanged.Add([self](bool isOn) {
            // Only switching off is acted on. ShowCoinPage turns the toggle on again, and a
            // notification from that ends here instead of looping.
            if (self && !isOn) self->ShowCoinPage();
        });
    eng::Node& root = data.TemplateRoot();
    ShopScreenKit::BindClick(root, data.String("close", "CloseBtn"), eng::Weak(this, &ShopDialog::OnClose));
    // The button is searched for under the ad item and not the whole dialog, because the default
    // name "Button" is too general to look up from the root.
    if (bottomAD)
        ShopScreenKit::BindClick(*bottomAD, data.String("bottomADButton", "Button"),
                                 eng::Weak(this, &ShopDialog::OnBottomADClick));
}

void ShopDialog::Start() {
    eng::Node& root = GetNode();
    // The animation runs on the second child, so a layout with fewer than two children opens
    // without it.
    if (root.ChildCount() > 1) UI_DialogAnimation_1(*root.Child(1));
}

bool ShopDialog::OnBackPressed() {
    // While the video is up, the press is taken and does nothing: the advert is the one to close.
    if (!videoShowing_) OnClose();
    return true;
}

eng::Node* ShopDialog::DefaultFocus() {
    // Refilling hides surplus cells instead of removing them, so the visible count is checked
    // first; an empty list gives no default focus.
    eng::Node* first = cells_.VisibleCount() > 0 ? cells_.Cell(0) : nullptr;
    return first ? KaloUI::FindDescendant(*first, "BtnOK") : nullptr;
}

void ShopDialog::OnUIShowArgs(const KaloUI::UIArgs& args) {
    // Cleared first, so that a showing without a callback cannot run the one left from an earlier
    // showing.
    callBack_ = {};
    if (args.size() > 1)
        if (const auto* cb = std::any_cast<std::function<void()>>(&args[1])) callBack_ = *cb;
    RefreshUI();
}

void ShopDialog::RefreshUI() {
    // The counterpart of RefreshBottomnItem, which shows the banner once the allowance is 0 or
    // less.
    if (CommonDefine::ADExtraCoinTimesInSkillPage() > 0) ShopSettingsServices::hideBanner();
    SetCoinDatas();
    RefreshCoinDiamond();
    RefreshBottomnItem();
    ShowCoinPage();
}

void ShopDialog::ShowCoinPage() {
    if (coinScroller) coinScroller->SetActive(true);
    if (coinToggle) coinToggle->SetIsOn(true, true);
    if (coinLabelOn) coinLabelOn->SetActive(true);
    if (coinLabelOff) coinLabelOff->SetActive(false);
}

void ShopDialog::SetCoinDatas() {
    GameModule* game = ShopScreenKit::Currency();
    if (!game) {
        eng::Log::Error("ShopDialog: no currency module");
        return;
    }
    const auto& packs = game->listDtoC();
    cells_.Fill(packs.size(), [&](eng::Node& cell, size_t i) {
        if (auto* item = cell.GetBehaviour<CoinItem>()) item->UpdateCell(packs[i]);
    });
    RefreshCoinDiamond();
    // The main board shows the same balances, so it is brought up to date whenever the list is
    // filled.
    if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
}

void ShopDialog::RefreshCoinDiamond() {
    GameModule* game = ShopScreenKit::Currency();
    if (!game) return;
    if (coinText) KaloUI::SetText(*coinText, std::to_string(game->Coin()));
    if (diamondText) KaloUI::SetText(*diamondText, std::to_string(game->Diamond()));
}

void ShopDialog::RefreshBottomnItem() {
    const int left = CommonDefine::ADExtraCoinTimesInSkillPage();
    // With nothing left the offer gives way to the banner. Otherwise the counter shows what
    // remains: with 1 video left it reads "1/2".
    if (left <= 0) {
        ShopSettingsServices::showBanner();
        if (bottomAD) bottomAD->SetActive(false);
        return;
    }
    if (bottomADText)
        KaloUI::SetText(*bottomADText, std::to_string(left) + "/" + std::to_string(kVideoAllowance));
    if (bottomADLabel)
        KaloUI::SetText(*bottomADLabel, LocalizedUtil::T("ShopDialog_Video_Text", kVideoCoins));
}

void ShopDialog::OnBottomADClick() {
    // A second click while a video is up is dropped, so one video cannot be started over another.
    if (videoShowing_ || CommonDefine::ADExtraCoinTimesInSkillPage() <= 0) return;
    if (!ShopSettingsServices::isVideoReady()) {
        ShopScreenKit::Tip(LocalizedUtil::T("U_ADNOTREADY"));
        return;
    }
    // Set before the call, because the finish callback clears it. Set afterwards, it would stay
    // true if the service finished within the call, and Back would then be blocked.
    videoShowing_ = true;
    // World and clock are taken now because the callbacks may run after the dialog is gone; both
    // must outlive the video.
    eng::World* world = &GetWorld();
    eng::Clock* clock = &world->GetClock();
    eng::Handle<ShopDialog> self = this;
    ShopSettingsServices::showVideo(
        kVideoPlacement,
        [world, clock, self] {
            // The advert may have turned the sound on; the player's choice stands.
            if (self) ApplySoundSettings(*world);
            // Freezes scaled game time during the video. The finish callback sets the scale to 1
            // whether or not the video was watched, and even without the dialog, or the game would
            // stay frozen.
            clock->SetTimeScale(0);
        },
        [world, clock, self](bool watched) {
            if (self) self->videoShowing_ = false;
            // From an allowance of 2, the first full video leaves 1 and adds 50 coins, and the
            // counter reads "1/2". The second leaves 0, and RefreshBottomnItem swaps the offer for
            // the banner. An unfinished video costs no allowance.
            if (watched) {
                // The reward is the player's even when the shop was closed meanwhile.
                CommonDefine::SetADExtraCoinTimesInSkillPage(CommonDefine::ADExtraCoinTimesInSkillPage() - 1);
                if (self) ApplySoundSettings(*world);
                ShopScreenKit::Tip(LocalizedUtil::T("U_GAINCOIN", kVideoCoins));
                if (GameModule* game = ShopScreenKit::Currency()) {
                    game->AddCoin(kVideoCoins);
                    if (self && self->coinText)
                        KaloUI::SetText(*self->coinText, std::to_string(game->Coin()));
                }
                if (self) self->RefreshBottomnItem();
                if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
            } else {
                ShopScreenKit::Tip(LocalizedUtil::T("U_ADNOTCOMPLETE"));
            }
            clock->SetTimeScale(1);
        });
}

void ShopDialog::OnClose() {
    // Moved to a local because closing may end this dialog, and so that a second OnClose does not
    // run it again. The member is then emptied explicitly, since a moved-from std::function has an
    // unspecified value.
    std::function<void()> callBack = std::move(callBack_);
    callBack_ = {};
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    if (callBack) callBack();
    // Takes down the banner that RefreshBottomnItem shows once the allowance is used up. After
    // Back only the local callback and static calls are used, no member of the dialog.
    if (CommonDefine::ADExtraCoinTimesInSkillPage() <= 0) ShopSettingsServices::hideBanner();
}

}  // namespace GameClient
