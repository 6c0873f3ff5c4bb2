// Turns the first touch (a finger, or the mouse: press and vertical drag) into shots. The screen is cut
// into four vertical quarters, one per column, read right to left while the input is mirrored, so the
// quarter under the finger always fires the column drawn there. A tap fires one block; a vertical slide
// begun with that tap fires, at once, the rest of what the column needed when the tap began. The first
// touch of a run starts it and also fires. Touches over on-screen buttons are left to the buttons.
#pragma once

#include "engine/input/Input.h"
#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/screen/Screen.h"

namespace GameClient {

class ShooterController;

class TouchGesture : public eng::Behaviour {
  public:
    explicit TouchGesture(eng::Input& input = eng::Input::Main(), eng::Screen& screen = eng::Screen::Main())
        : input_(input), screen_(screen) {}

    eng::Vec2 lastFingerPosition;
    bool isSlide = false;
    bool isMoved = false;
    int curLineItemIndex = 0;

    // The board column of a window x (quarters by whole-number division of the screen width).
    int GetTouchDistrictIndex(float positionX) const;
    bool isTouchButton(float x, float y) const;
    std::pair<int, int> ScreenSize() const;

  protected:
    void Update() override;

  private:
    eng::Input& input_;
    eng::Screen& screen_;
};

// Starts the run on its first touch or key: the game screen's finger guide goes and the board runs.
// True when the board is running afterwards.
bool BeginRunOnFirstInput();
// The player's shots, recorded with the run: one block up `column`, or `count` of them at once.
void FireColumn(ShooterController& shooter, int column);
void FireRest(ShooterController& shooter, int count, int column);

}  // namespace GameClient
