// A back button: a click on it, or the Back key (Escape, the Android Back key, on its down edge) while
// its screen is on top, goes back one screen on the menu's UI stack, destroying the screen that is left
// unless `destroy` is false. A screen that must do more when it closes (take its banner down, refuse
// while busy) sets onBack, which then runs in place of the plain going back.
//
// The key reaches it through the UI's navigation, which hands each press to one handler of the topmost
// screen only: two dialogs stacked one over the other close one at a time.
//
// Layout settings: destroy (bool, default true).
#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UINavigation.h"

namespace GameClient {

class MenuBackBtn : public eng::Behaviour, public eng::IBackHandler {
  public:
    bool destroy = true;
    std::function<void()> onBack;

    void Bind(const eng::ComponentData& data);
    // What a click or the key does.
    void GoBack();
    // Makes `button` close its screen through `close`: as the back button's onBack when it is one (so
    // the Back key does the same), else as its click.
    static void BindClose(eng::Node& button, std::function<void()> close);

    bool OnBackPressed() override;

  protected:
    void Awake() override;
};

}  // namespace GameClient
