// One day cell of the sign-in calendar: the day's label (from the layout), its reward picture and amount,
// a blue background and a plain frame normally, a gold background and a glowing frame for the day to be
// signed, and a tick over the days already signed.
//
// Binds its parts by child name: Signed (with Tick), NoSigned (with Currency and Count), SlideBlue,
// SlideYellow, ImgNormal, ImgToday, DayText; layout settings of the same names (paths) override them.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ComponentData.h"
#include "progress/sign/DailySignModule.h"

namespace GameClient {

class SignItem : public eng::Behaviour {
  public:
    static constexpr float kTickPop = 0.3f;
    static constexpr float kTickStartScale = 1.5f;

    SignItemData Data;
    eng::NodeRef goSigned, goNoSigned, slideBlue, slideyellow, imgNormal, imgToday, imgTick, imgCurrency,
        txtDayNum, txtCount;

    void Bind(const eng::ComponentData& data);
    // Shows the day: its picture and amount, ticked when the module has signed that far.
    void SetData(const SignItemData& data);
    void SetOrigin();
    void SetToday(bool show);
    void SetTick();

    bool IsToday() const;
    bool IsTicked() const;

  protected:
    void Awake() override;

  private:
    eng::Vec3 tickScale_{1, 1, 1};
    eng::Tween tickPop_;
};

}  // namespace GameClient
