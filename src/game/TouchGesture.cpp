/*
 * Reads the first touch every frame and turns it into calls on the shooter. A press fires one
 * block and stores the column's need and the finger's position; a later move compares against that
 * stored press and fires the rest once. Board and shooter are reached through their static
 * instances, and without either of them a touch does nothing.
 */
#include "game/TouchGesture.h"

#include <cmath>

#include "game/CommonDefine.h"
#include "game/MoveBoardController.h"
#include "game/ShooterController.h"

namespace GameClient {

bool BeginRunOnFirstInput() {
    MoveBoardController* board = MoveBoardController::instance;
    if (!board) return false;
    // Only the Start state is moved on, so a paused or finished board stays as it is and the
    // answer is false.
    if (board->curGameState == GameState::Start) {
        if (board->hooks.hideGuide) board->hooks.hideGuide();
        board->curGameState = GameState::Running;
    }
    return board->curGameState == GameState::Running;
}

int TouchGesture::ScreenWidth() const {
    const int width = screen_.Width();
    if (width > 0) return width;
    const MoveBoardController* board = MoveBoardController::instance;
    return board ? board->values.fallbackScreenWidth : 1080;
}

int TouchGesture::GetTouchDistrictIndex(float positionX) const {
    const int w = ScreenWidth();
    int column = 3;
    // For a width of 1080 the borders are 270, 540 and 810, and a border belongs to the column on
    // its right: x 270 is column 1. Positions off the screen fall into column 0 or 3.
    if (positionX < static_cast<float>(w / 4))
        column = 0;
    else if (positionX < static_cast<float>(w / 2))
        column = 1;
    else if (positionX < static_cast<float>(3 * w / 4))
        column = 2;
    // Mirrored, column 0 becomes 3 and 1 becomes 2.
    return CommonDefine::IsMirror ? 3 - column : column;
}

bool TouchGesture::isTouchButton(float x, float y) const {
    const MoveBoardController* board = MoveBoardController::instance;
    return board && board->hooks.isTouchButton && board->hooks.isTouchButton({x, y});
}

void TouchGesture::Update() {
    if (CommonDefine::curOperateType == OperateType::Auto) return;
    const eng::Touch& touch = input_.FirstTouch();
    if (!touch.Active()) return;
    if (isTouchButton(touch.window.x, touch.window.y)) return;
    MoveBoardController* board = MoveBoardController::instance;
    ShooterController* shooter = ShooterController::instance;
    if (!board || !shooter) return;
    const bool began = touch.phase == eng::TouchPhase::Began;
    if (board->curGameState == GameState::Start && began) BeginRunOnFirstInput();
    if (board->curGameState != GameState::Running) return;
    if (began) {
        const int column = GetTouchDistrictIndex(touch.window.x);
        // Read before the shot, so the number still includes the block that the tap itself is
        // about to fire.
        curLineItemIndex = board->GetFirstElementIndex(column);
        shooter->Shoot(column);
        lastFingerPosition = touch.window;
        isMoved = true;
        isSlide = true;
        return;
    }
    if (touch.phase == eng::TouchPhase::Moved && isSlide) {
        // Measured from the press and not from the last frame, so a slow slide adds up. Up and
        // down both count.
        const float dy = touch.window.y - lastFingerPosition.y;
        if (std::fabs(dy) > 1) {
            isMoved = false;
            // If the column needed 4 at the press, the tap fired 1 and the slide fires 3. The
            // column comes from where the press began, even if the finger has drifted sideways.
            if (curLineItemIndex > 1)
                shooter->ShootMulty(curLineItemIndex - 1, GetTouchDistrictIndex(lastFingerPosition.x));
            // Ends the gesture: further movement of this touch fires nothing until a new press.
            isSlide = false;
            curLineItemIndex = 0;
        }
    }
}

}  // namespace GameClient
