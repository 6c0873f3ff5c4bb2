// A label that shows one of the random gameplay tips in the player's language each time it comes into
// view (the main menu carries one under the start button; the game and share screens can carry one too).
// With no tips to show the label hides itself.
#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace GameClient {

class RandomTipText : public eng::Behaviour {
  public:
    // A tip from the tip module, or "" when there is no module or no tip.
    static std::string PickTip();
    // Puts a new tip on the label now.
    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace GameClient
