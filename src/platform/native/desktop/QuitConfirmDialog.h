// The desktop plug-in's answer to "quit" (Back on the main menu): a question before the game closes, so a
// stray Escape never ends it. "Keep playing" (focused first, also Back) closes the question; "Leave"
// quits through the path given to Show, which saves as every quit does. A phone's plug-in leaves as its
// platform does; a window's close button quits without asking. Layout "UI/QuitConfirmDialog" over
// "UI/AlphaBlack".
//
// Layout settings of the "QuitConfirmDialog" component: stay and leave (buttons; a MenuBackBtn on stay
// also takes the Back key).
#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class QuitConfirmDialog : public KaloUI::SingleUiBehaviour<QuitConfirmDialog>, public eng::IFocusArea {
  public:
    static constexpr const char* kType = "QuitConfirmDialog";
    static constexpr const char* kTemplate = "UI/QuitConfirmDialog";
    static constexpr const char* kBackdrop = "UI/AlphaBlack";

    // Asks; `leave` runs when the player chooses to leave. Without a menu stack it leaves at once.
    static void Show(std::function<void()> leave);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;

    std::vector<eng::Node*> FocusRoots() override { return {&GetNode()}; }
    eng::Node* DefaultFocus() override { return stay_.Get(); }

  private:
    void OnLeaveClick();

    eng::NodeRef stay_, leave_;
    std::function<void()> onLeave_;
};

}  // namespace GameClient
