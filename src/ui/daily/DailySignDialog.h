// The daily sign-in dialog: the seven days of the calendar, today's cell highlighted, the days signed
// ticked, and two ways to take today's reward, plainly or doubled after a rewarded video. Once today is
// signed the buttons go and a note until tomorrow takes the place of the description above them, clear
// of the reward's floating tip where the buttons were. Shown over the current screen with the dimming
// backdrop; the main board opens it by itself when a reward waits.
//
// Binds by name: Days/Item1..Item7 (SignItem cells), Buttons (goSignBtn) with SignBtn and DoubleSign,
// SignedTip (goSigntip), Desc (goDesc), CloseBtn (a MenuBackBtn: click or Back key), Content (the pop-in).
#pragma once

#include <array>

#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "progress/sign/DailySignModule.h"
#include "ui/DialogAnimation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class SignItem;

class DailySignDialog : public KaloUI::SingleUiBehaviour<DailySignDialog> {
  public:
    static constexpr const char* kTemplate = "UI/DailySignDialog";

    std::array<SignItem*, DailySignModule::kCycleDays> SignItems{};
    eng::NodeRef goSignBtn, goSigntip, goDesc;
    SignItem* todayItem = nullptr;
    bool isSignAD = false;

    static KaloUI::UIGroupRef Show();

    void Bind(const eng::ComponentData& data);
    void OnUIShow(const KaloUI::UIArgs& args) override;

    void BtnSign();
    void BtnAdsSign();
    void OnCloseClick();
    // The buttons while today's reward waits; the signed note in place of the description once taken.
    void ShowSigned(bool signedToday);

  protected:
    void Awake() override;

  private:
    void Sign(bool isAdsSign);
    // The reward of a video that ended after the dialog had gone is still paid.
    static void SignWithoutDialog();

    FirstShowPopIn popIn_;
};

}  // namespace GameClient
