// The lucky wheel dialog: six prize sectors on a wheel, lamps round the rim that chase slowly at rest
// and quickly while the wheel turns, today's free spins and prize multiplier, a spin button that plays
// a rewarded video first, and a button to the multiplier upgrade. A spin draws its sector by the prize
// weights, turns the wheel five full turns plus the sector's angle in four seconds of real time (so it
// also turns while the game's time scale is 0), then pays the prize times the multiplier in force when
// it stops. While the wheel turns, new spins and closing are refused.
//
// Binds by name: Circle (goCircle), Rewards/Item0..Item5 (TurnItem), Lamps (its children are the lamps,
// each lit by its first child), FreeTimes, UpgradeTimes, SpinBtn, UpgradeBtn, CloseBtn (a MenuBackBtn),
// Content (the pop-in).
#pragma once

#include <array>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "progress/wheel/LuckyTurnModule.h"
#include "ui/DialogAnimation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class TurnItem;

class LuckyTurnDialog : public KaloUI::SingleUiBehaviour<LuckyTurnDialog> {
  public:
    static constexpr const char* kTemplate = "UI/LuckyTurnDialog";
    static constexpr float maxLerpRotationTime = 4.0f;
    static constexpr int TurnNum = 5;
    static constexpr double kLampStepIdle = 0.5, kLampStepSpinning = 0.1;
    static constexpr std::array<float, 6> _sectorsAngles = LuckyTurnModule::kSectorAngles;

    eng::NodeRef goCircle;
    std::array<TurnItem*, 6> TurnItems{};
    std::vector<eng::NodeRef> goLight;
    eng::NodeRef txtFreeTimes, txtUpgradeTimes;
    bool isStarted = false;
    int currentIndex = 0;
    float startAngle = 0;
    float finalAngle = 0;
    float currentLerpRotationTime = 0;

    static KaloUI::UIGroupRef Show();
    // The sector the next spin lands on, drawn by the prize weights.
    static int GetRandomValue() { return LuckyTurnModule::GetRandomValue(); }
    // The wheel's angle `t` seconds into a spin from `from` to `to` (smootherstep ease).
    static float SpinAngle(float from, float to, float t);

    void Bind(const eng::ComponentData& data);
    void OnUIShow(const KaloUI::UIArgs& args) override;

    void BtnAds();
    void BtnUpgradeLevel();
    void BtnCloseClick();
    void RefreshInfo();

    // True while a spin has been asked for (the video is done) or the wheel is turning.
    bool IsBusy() const { return isStarted || spinPending_; }
    int LampStep() const { return lampStep_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void StartSpin();
    void EndSpin();
    eng::Routine BeginAfterFrame();
    eng::Routine Lamps();
    static void SpinWithoutDialog();

    bool spinPending_ = false;
    int lampStep_ = 0;
    eng::RoutineId lampRoutine_ = 0;
    FirstShowPopIn popIn_;
};

}  // namespace GameClient
