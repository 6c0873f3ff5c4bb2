/*
 * A spin runs as a chain: the button checks the day's limit and asks for a video, the video's
 * finish callback draws the sector and counts the turn, a routine starts the motion at the end of
 * that frame, Update eases the angle, and EndSpin claims the prize of the sector drawn at the
 * start. spinPending_ and isStarted together mark the dialog busy from the draw to the stop. The
 * resting angle is carried over, so the next spin starts where the wheel stands.
 */
#include "ui/daily/LuckyTurnDialog.h"

#include <cmath>
#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/LuckyTurnUpgradeDialog.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/daily/ScreenAds.h"
#include "ui/daily/TurnItem.h"
#include "ui/daily/WheelFormat.h"
#include "ui/menu/MainBoard.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;
using KaloPlugin::Localization::LString;

namespace {

// Null when there is no client or it has no wheel module, so callers test the result before using
// it.
LuckyTurnModule* Wheel() {
    Client* client = Client::Ins();
    return client ? client->LuckyTurn : nullptr;
}

// The amount shown is the product, so a Count of 100 at a multiplier of 1.5 reads 150. Any
// currency other than Coin gets the diamond wording.
void ShowPrizeTip(const LuckyTurnItemData& prize, float multiplier) {
    const auto key = prize.CurrencyType == CurrencyType::Coin ? LString::U_CONGRATULATIONGAINCOIN
                                                              : LString::U_CONGRATULATIONGAINDIAMOND;
    CommonTip::Show(LocalizedUtil::T(key, PlainNumber(static_cast<double>(multiplier) * prize.Count)));
}

}  // namespace

KaloUI::UIGroupRef LuckyTurnDialog::Show() {
    EnsureDailyScreensRegistered();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("LuckyTurnDialog: no menu stack");
        return nullptr;
    }
    return menu->Overlay({"UI/AlphaBlack", kTemplate});
}

// The ease is 0 at the start and 1 at the end, with no speed at either. Half-way, at t = 2, a is
// 0.5 and the ease is 0.125 * (0.5 * -12 + 10) = 0.5, so a spin from 0 to 1860 stands at 930. t is
// not clamped here; Update keeps it within maxLerpRotationTime.
float LuckyTurnDialog::SpinAngle(float from, float to, float t) {
    const float a = t / maxLerpRotationTime;
    const float ease = a * a * a * (a * (a * 6 - 15) + 10);
    return from + (to - from) * ease;
}

void LuckyTurnDialog::Awake() {
    eng::Node& root = GetNode();
    goCircle = KaloUI::FindDescendant(root, "Circle");
    txtFreeTimes = KaloUI::FindDescendant(root, "FreeTimes");
    txtUpgradeTimes = KaloUI::FindDescendant(root, "UpgradeTimes");
    if (eng::Node* lamps = KaloUI::FindDescendant(root, "Lamps"))
        for (size_t i = 0; i < lamps->ChildCount(); ++i) goLight.emplace_back(lamps->Child(i));
    auto onClick = [this, &root](const char* name, void (LuckyTurnDialog::*handler)()) {
        if (eng::Node* node = KaloUI::FindDescendant(root, name))
            KaloUI::AddClickListener(*node, eng::Weak(this, handler));
    };
    onClick("SpinBtn", &LuckyTurnDialog::BtnAds);
    onClick("UpgradeBtn", &LuckyTurnDialog::BtnUpgradeLevel);
}

void LuckyTurnDialog::Bind(const eng::ComponentData&) {
    eng::Node& root = GetNode();
    for (size_t i = 0; i < TurnItems.size(); ++i) {
        // The number in the node's name is the sector's index, the same one that picks its entry
        // in arrTurnData. A missing label is logged and stays null, which OnUIShow skips.
        eng::Node* node = KaloUI::FindDescendant(root, "Item" + std::to_string(i));
        TurnItems[i] = node ? node->GetBehaviour<TurnItem>() : nullptr;
        if (!TurnItems[i])
            eng::Log::Error("LuckyTurnDialog: the layout has no sector label Item" + std::to_string(i));
    }
    if (eng::Node* close = KaloUI::FindDescendant(root, "CloseBtn")) {
        MenuBackBtn::BindClose(*close, eng::Weak(this, &LuckyTurnDialog::BtnCloseClick));
    }
}

void LuckyTurnDialog::OnUIShow(const KaloUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    popIn_.OnShow(GetNode());
    for (size_t i = 0; i < TurnItems.size(); ++i)
        if (TurnItems[i]) TurnItems[i]->SetData(LuckyTurnModule::arrTurnData[i]);
    ScreenAds::showBanner();
    // Lamps() never ends by itself, so without this a second show would leave two loops stepping
    // the same lampStep_.
    if (lampRoutine_) eng::StopRoutine(GetWorld(), lampRoutine_);
    lampRoutine_ = eng::StartRoutine(*this, Lamps());
    RefreshInfo();
}

void LuckyTurnDialog::BtnAds() {
    if (IsBusy()) return;
    LuckyTurnModule* wheel = Wheel();
    if (!wheel) {
        eng::Log::Error("LuckyTurnDialog: no wheel module");
        return;
    }
    // The same as turns >= MAX_TURNTIMES. It is tested before the video, so that nobody watches
    // one for a spin the day no longer has.
    if (wheel->TodayTurnTimes() > LuckyTurnModule::MAX_TURNTIMES - 1) {
        CommonTip::Show(LocalizedUtil::T(LString::U_NOTIMES));
        return;
    }
    // The video can outlast the dialog, so the callback holds a handle it can test instead of a
    // bare this.
    eng::Handle<LuckyTurnDialog> self = this;
    ScreenAds::ShowVideo([self] {
        if (!self) {
            SpinWithoutDialog();
            return;
        }
        // Nothing marks the dialog busy while a video is out, so another callback may have started
        // a spin by now. A second StartSpin would overwrite currentIndex before that spin was
        // paid.
        if (self->IsBusy()) return;
        self->StartSpin();
        if (LuckyTurnModule* module = Wheel()) module->Turn();
        self->RefreshInfo();
    });
}

// The prize is settled here and the motion merely leads to it. finalAngle is an absolute angle:
// with the wheel resting at 300 and a sector at 60 degrees it is 60 + 1800 = 1860, a turn of 1560
// degrees.
void LuckyTurnDialog::StartSpin() {
    currentLerpRotationTime = 0;
    currentIndex = GetRandomValue();
    finalAngle = _sectorsAngles[static_cast<size_t>(currentIndex)] + 360.0f * TurnNum;
    spinPending_ = true;
    eng::StartRoutine(*this, BeginAfterFrame());
}

eng::Routine LuckyTurnDialog::BeginAfterFrame() {
    co_await eng::EndOfFrame{};
    // Both flags change with no wait between them, so IsBusy() stays true across the handover.
    spinPending_ = false;
    isStarted = true;
}

void LuckyTurnDialog::Update() {
    if (!isStarted) return;
    currentLerpRotationTime += GetWorld().GetClock().UnscaledDeltaTime();
    if (currentLerpRotationTime > maxLerpRotationTime) {
        EndSpin();
        return;
    }
    if (goCircle) goCircle->SetRotationZ(SpinAngle(startAngle, finalAngle, currentLerpRotationTime));
}

void LuckyTurnDialog::EndSpin() {
    // Cleared before anything can return early, so Update cannot end the same spin twice.
    isStarted = false;
    // Keeps the facing but drops the full turns: 1860 becomes 60, from which the next spin starts.
    startAngle = std::fmod(finalAngle, 360.0f);
    LuckyTurnModule* wheel = Wheel();
    if (!wheel) return;
    if (const LuckyTurnItemData* prize = wheel->GetReward(currentIndex))
        ShowPrizeTip(*prize, wheel->UpgradeTimes());
    RefreshInfo();
}

// With no wheel to turn, the prize is drawn and claimed at once, provided Turn() accepts the spin.
void LuckyTurnDialog::SpinWithoutDialog() {
    LuckyTurnModule* wheel = Wheel();
    if (!wheel || !wheel->Turn()) return;
    if (const LuckyTurnItemData* prize = wheel->GetReward(GetRandomValue()))
        ShowPrizeTip(*prize, wheel->UpgradeTimes());
    if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
}

eng::Routine LuckyTurnDialog::Lamps() {
    lampStep_ = 0;
    for (;;) {
        for (size_t k = 0; k < goLight.size(); ++k) {
            eng::Node* lamp = goLight[k].Get();
            eng::Node* lit = lamp ? lamp->Child(0) : nullptr;
            // Even and odd lamps take turns: step 0 lights lamps 0, 2, 4 and step 1 lights 1, 3,
            // 5.
            if (lit) lit->SetActive(static_cast<int>(k % 2) == lampStep_ % 2);
        }
        // The pace is chosen anew after each step, so a spin that begins during an idle wait
        // quickens the lamps up to half a second later.
        co_await eng::RealSeconds{IsBusy() ? kLampStepSpinning : kLampStepIdle};
        ++lampStep_;
    }
}

void LuckyTurnDialog::BtnUpgradeLevel() {
    LuckyTurnUpgradeDialog::Show();
}

void LuckyTurnDialog::BtnCloseClick() {
    // The prize is paid from Update when the wheel stops, so the dialog has to stay up until then.
    if (IsBusy()) return;
    ScreenAds::hideBanner();
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

void LuckyTurnDialog::RefreshInfo() {
    // Comes before the module test, so the board's amounts are refreshed even without a wheel
    // module.
    if (MainBoard* board = MainBoard::Ins()) board->RefreshCoinDiamond();
    LuckyTurnModule* wheel = Wheel();
    if (!wheel) return;
    const int left = LuckyTurnModule::MAX_TURNTIMES - wheel->TodayTurnTimes();
    if (txtFreeTimes)
        KaloUI::SetText(*txtFreeTimes,
                        LocalizedUtil::T(LString::U_FREE, left, LuckyTurnModule::MAX_TURNTIMES));
    if (txtUpgradeTimes) KaloUI::SetText(*txtUpgradeTimes, "x" + OneDecimal(wheel->UpgradeTimes()));
}

}  // namespace GameClient
