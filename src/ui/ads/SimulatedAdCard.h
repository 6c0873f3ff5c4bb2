// The behaviour at the root of a drawn advert's layout: it binds the countdown label, the progress bar
// (a node stretched over its track, which the card narrows to the time gone) and the close button named
// by the layout, shows the seconds left through a localized format text, and tells its owner when the
// player asks to close the card. A card with a close button covers the game: while it shows it is the
// remote's whole scope (its close button takes the focus) and Back closes it as the button does. Every
// setting is optional (a banner has none of them):
//   {"type": "SimulatedAdCard", "countdown": "Panel/Timer/Text",
//    "countdownKey": "SimulatedAd_Video_Countdown", "progress": "Panel/Progress/Fill",
//    "close": "Panel/CloseBtn"}
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UINavigation.h"

namespace eng {
class UIText;
}  // namespace eng

namespace KaloUI {

class SimulatedAdCard : public eng::Behaviour, public eng::IBackHandler {
  public:
    static constexpr const char* kType = "SimulatedAdCard";
    // Makes the type known to layouts (registering again is harmless).
    static void Register();

    void Bind(const eng::ComponentData& data);

    // Called when the close button is clicked.
    std::function<void()> onClose;

    // Shows `secondsLeft` (rounded up to whole seconds) and `progress` (0..1) of the card's time.
    void ShowTime(double secondsLeft, double progress);
    // The countdown label's text ("" without a label).
    std::string CountdownText() const;
    bool HasCloseButton() const { return static_cast<bool>(close_); }
    // Clicks the close button as a tap would; false without one.
    bool ClickClose();

    // Back closes a card that has a close button; a banner lets the press pass.
    bool OnBackPressed() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CoverTheGame(bool covering);

    eng::Handle<eng::UIText> countdown_;
    std::string countdownKey_;
    static void ShowProgress(eng::Node& bar, float progress);

    eng::NodeRef progress_;
    eng::NodeRef close_;
    int shownSeconds_ = -1;
};

}  // namespace KaloUI
