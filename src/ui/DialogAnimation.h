// The pop-in of the dialogs (shop, exchange, daily sign-in, wheel, wheel upgrade, redeem code): the
// content starts one screen height away at (0, screen height, 0), moves to (0, -100, 0) in 0.3 s and
// settles at (0, 0, 0) in 0.1 s, each step out-quad, on real time so that it also plays while the
// game's time scale is 0.
#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace GameClient {

// Starts at the screen height in pixels of eng::Screen::Main(), or at the height of the content's canvas
// when that is larger (a desktop window smaller than the layout), so it always starts out of view. Returns
// the sequence (inactive when the content's world has no tween manager; the content is then put straight at
// its rest position).
eng::Sequence UI_DialogAnimation_1(eng::Node& content);
eng::Sequence UI_DialogAnimation_1(eng::Node& content, float screenHeight);

// The pop-in of a screen's "Content" child the first time the screen shows (a screen kept in the pool
// and shown again appears at once).
class FirstShowPopIn {
  public:
    void OnShow(eng::Node& screen);

  private:
    bool shown_ = false;
};

}  // namespace GameClient
