// A back button: a click on it, or the Back key (Escape, the Android Back key, on its down edge), goes
// back one screen on the menu's UI stack, destroying the screen that is left unless `destroy` is false.
// A screen that must do more when it closes (take its banner down, refuse while busy) sets onBack, which
// then runs in place of the plain going back.
//
// The key is taken only by the back button of the topmost screen, and only once per press: two dialogs
// stacked one over the other close one at a time.
//
// Layout settings: destroy (bool, default true).
#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/ui/ComponentData.h"

namespace GameClient {

class MenuBackBtn : public eng::Behaviour {
  public:
    bool destroy = true;
    std::function<void()> onBack;

    void Bind(const eng::ComponentData& data);
    // What a click or the key does.
    void GoBack();

    // True when `node` belongs to the last group of the menu stack's top page.
    static bool IsOnTopScreen(const eng::Node& node);

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Cleared when a press has been used, set again by any frame without a press: a button that only
    // comes to the top because of this press does not take it as well.
    static inline bool armed_ = true;
};

}  // namespace GameClient
