/*
 * Offers a way on after a death and carries out the player's choice. Showing the dialog resets its
 * two flags, raises the banner and prices the coin button. Each button handler first checks those
 * flags, so one outcome is taken and nothing else answers during a video. A paid, free or fully
 * watched choice closes the dialog and then revives through the current board; cancelling closes
 * it and tells the board that the revive was declined.
 */
#include "game/screen/ResurrenceBoard.h"

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "game/MoveBoardController.h"
#include "game/screen/SessionServices.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

void Tip(const std::string& text) {
    SessionServices::showTip(text);
}

void HideBanner() {
    SessionServices::hideBanner();
}

}  // namespace

KaloUI::UIGroupRef ResurrenceBoard::Show(int extraLife) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("ResurrenceBoard: no menu stack");
        return nullptr;
    }
    // The backdrop is listed before the dialog's own template, and extraLife travels as the show
    // argument.
    uiGroup = menu->Overlay({kBackdrop, kTemplate}, {extraLife});
    return uiGroup;
}

void ResurrenceBoard::Awake() {
    eng::Node& root = GetNode();
    content_ = KaloUI::FindDescendant(root, "Content");
    consumText_ = KaloUI::FindDescendant(root, "ConsumText");
    auto wire = [&](const char* name, void (ResurrenceBoard::*handler)()) {
        eng::Node* button = KaloUI::FindDescendant(root, name);
        // A button missing from the layout costs a warning and no more; the remaining ones are
        // still wired.
        if (!button) {
            eng::Log::Warning(std::string("ResurrenceBoard: the layout has no ") + name);
            return;
        }
        KaloUI::AddClickListener(*button, eng::Weak(this, handler));
    };
    wire("GoldButton", &ResurrenceBoard::OnGoldClick);
    wire("VideoButton", &ResurrenceBoard::OnVideoClick);
    wire("CancelButton", &ResurrenceBoard::OnCancelClick);
}

RevivePrice ResurrenceBoard::Price() const {
    return PriceOfRevive(CommonDefine::CurResuCount(), CommonDefine::ReviveTimeOneDay(), surviveGold);
}

void ResurrenceBoard::OnUIShowArgs(const KaloUI::UIArgs&) {
    closed_ = false;
    videoPlaying_ = false;
    SessionServices::showBanner();
    if (eng::Node* content = content_.Get())
        if (eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld())) {
            // A pop-in still running from an earlier show is stopped first, as two tweens would
            // pull at the same scale. The content then shrinks from three times its size to normal
            // in 0.3 seconds.
            popIn_.Kill();
            content->SetLocalScale({3, 3, 1});
            popIn_ = tweens->Scale(*content, {1, 1, 1}, 0.3f);
        }
    const RevivePrice price = Price();
    const std::string label = price.Free() ? LocalizedUtil::T("U_FREE_SINGLE")
                                           : std::to_string(price.coins) + LocalizedUtil::T("U_SINGLE_COIN");
    if (eng::Node* text = consumText_.Get()) KaloUI::SetText(*text, label);
}

void ResurrenceBoard::Close() {
    // Set before the menu goes back, so a second click or Back press arriving meanwhile finds the
    // dialog already answered.
    closed_ = true;
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

void ResurrenceBoard::Revive() {
    if (MoveBoardController* board = MoveBoardController::instance) board->Revive();
}

void ResurrenceBoard::OnGoldClick() {
    if (closed_ || videoPlaying_) return;
    // Priced again at the click, from the same counters that gave the label. A gift's revive uses
    // up the gift and leaves the day's count alone.
    const RevivePrice price = Price();
    if (price.freeByGift) {
        CommonDefine::SetCurResuCount(0);
    } else {
        const int balance = SessionServices::coinBalance();
        // Too few coins leaves the dialog open with nothing spent, so the video or cancel can
        // still be chosen.
        if (balance < price.coins) {
            Tip(LocalizedUtil::T("U_LACKCOIN"));
            return;
        }
        if (price.coins > 0) SessionServices::consumCoin(price.coins);
        // The day's count rises even when the price was 0, which is what makes the next revive
        // cost surviveGold.
        CommonDefine::SetReviveTimeOneDay(CommonDefine::ReviveTimeOneDay() + 1);
    }
    eng::Log::Info("[ResurrenceBoard] revive for " + std::to_string(price.freeByGift ? 0 : price.coins) +
                   " coins");
    Close();
    Revive();
    HideBanner();
}

void ResurrenceBoard::WithClockStopped(bool stopped) {
    GetWorld().GetClock().SetTimeScale(stopped ? 0 : 1);
    // The clock changes in either case, but the music track is touched only when IsMute() returns
    // true.
    if (!CommonDefine::IsMute()) return;
    if (auto* audio = GetWorld().Service<eng::Audio>()) audio->MusicTrack().SetMute(stopped);
}

void ResurrenceBoard::OnVideoClick() {
    if (closed_ || videoPlaying_) return;
    if (!SessionServices::isVideoReady()) {
        Tip(LocalizedUtil::T("U_ADNOTREADY"));
        return;
    }
    HideBanner();
    // Set before the video is asked for, so that a callback made straight away already finds it.
    // Until the closing callback clears it, the buttons and Back do nothing.
    videoPlaying_ = true;
    eng::Handle<ResurrenceBoard> self = this;
    SessionServices::showVideo(
        "resurrence",
        [self] {
            if (self) self->WithClockStopped(true);
        },
        [self](bool watched) {
            if (!self) return;
            self->videoPlaying_ = false;
            // The music comes back whatever the outcome: a skipped video must not leave the game silent.
            self->WithClockStopped(false);
            // A video left early brings the dialog back to life: closed_ is still false, so every
            // choice is open again. A watched one revives without touching the coins, the gift or
            // the day's count.
            if (!watched) return;
            eng::Log::Info("[ResurrenceBoard] revive for a video");
            self->Close();
            self->Revive();
        });
}

void ResurrenceBoard::OnCancelClick() {
    if (closed_ || videoPlaying_) return;
    Close();
    if (MoveBoardController* board = MoveBoardController::instance) board->DeclineRevive();
    HideBanner();
}

}  // namespace GameClient
