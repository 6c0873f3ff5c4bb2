/*
 * Reads the first touch each frame and turns it into shots, starting the run when the board still
 * waits. Update lets a touch through a row of guards; a press fires one block and remembers the
 * column's need, and a later vertical move fires the remainder once. Shots and the run's start are
 * noted with the recorder, while an active replay takes over Update entirely.
 */
#include "game/TouchGesture.h"

#include <algorithm>
#include <cmath>

#include "game/MoveBoardController.h"
#include "game/ShooterController.h"
#include "game/record/RunRecorder.h"
#include "game/record/RunReplayer.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

bool BeginRunOnFirstInput() {
    MoveBoardController* board = MoveBoardController::instance;
    if (!board) return false;
    if (board->curGameState == GameState::Start) {
        board->BeginRun();
        // BeginRun may leave the board in another state, so the start is noted after checking that
        // it runs.
        if (board->curGameState == GameState::Running) RunRecorder::NoteActive(RunEventKind::Begin);
    }
    return board->curGameState == GameState::Running;
}

void FireColumn(ShooterController& shooter, int column) {
    // Noted before the shot, so the request is recorded even when the lesson or an empty pool
    // stops the block.
    RunRecorder::NoteActive(RunEventKind::Fire, column);
    shooter.Shoot(column);
}

void FireRest(ShooterController& shooter, int count, int column) {
    RunRecorder::NoteActive(RunEventKind::FireRest, column, count);
    shooter.ShootMulty(count, column);
}

std::pair<int, int> TouchGesture::ScreenSize() const {
    // A screen without a size would give a zero-width board, so the scene's fallback size stands
    // in for it.
    if (screen_.Width() > 0 && screen_.Height() > 0) return {screen_.Width(), screen_.Height()};
    const MoveBoardController* board = MoveBoardController::instance;
    return board ? std::pair{board->values.fallbackScreenWidth, board->values.fallbackScreenHeight}
                 : std::pair{1080, 1920};
}

// The quarters of the board as drawn: in a window wider than 9:16 the board stands between bars, and a
// tap on a bar counts for the column beside it.
int TouchGesture::GetTouchDistrictIndex(float positionX) const {
    const auto [w, h] = ScreenSize();
    static const BoardSceneValues kDefaults;
    const BoardSceneValues& values =
        MoveBoardController::instance ? MoveBoardController::instance->values : kDefaults;
    const auto [left, width] = values.BoardSpanPixels(w, h);
    // Floor comes before the cast because a cast alone rounds towards zero. With left 100 and
    // width 400, x 350 gives 2.5 and column 2, while x 50 gives -1, clamped to 0. Mirrored, column
    // 2 becomes 1.
    const int column = std::clamp(static_cast<int>(std::floor((positionX - left) / (width / 4))), 0, 3);
    return CommonDefine::IsMirror ? 3 - column : column;
}

bool TouchGesture::isTouchButton(float x, float y) const {
    const MoveBoardController* board = MoveBoardController::instance;
    return board && board->hooks.isTouchButton({x, y});
}

void TouchGesture::Update() {
    // A replay fires what its record fired, here, where the player's shots go in.
    if (RunReplayer* replay = RunReplayer::Active()) {
        if (ShooterController* shooter = ShooterController::instance) replay->GestureStep(*shooter);
        return;
    }
    if (CommonDefine::curOperateType == OperateType::Auto) return;
    const eng::Touch& touch = input_.FirstTouch();
    if (!touch.Active()) return;
    // Checked before the run can start, so pressing a button neither starts the run nor fires.
    if (isTouchButton(touch.window.x, touch.window.y)) return;
    MoveBoardController* board = MoveBoardController::instance;
    ShooterController* shooter = ShooterController::instance;
    if (!board || !shooter) return;
    const bool began = touch.phase == eng::TouchPhase::Began;
    // There is no return after starting: the same press goes on to fire.
    if (board->curGameState == GameState::Start && began) BeginRunOnFirstInput();
    if (board->curGameState != GameState::Running) return;
    if (began) {
        const int column = GetTouchDistrictIndex(touch.window.x);
        // Must be read before firing, since it is the need at the moment of the tap.
        curLineItemIndex = board->GetFirstElementIndex(column);
        FireColumn(*shooter, column);
        lastFingerPosition = touch.window;
        isMoved = true;
        isSlide = true;
        return;
    }
    if (touch.phase == eng::TouchPhase::Moved && isSlide) {
        // Measured from where the tap landed, not from the previous frame, so a slow drag adds up:
        // at half a unit per frame it passes 1 on the third move. Up and down both count.
        const float dy = touch.window.y - lastFingerPosition.y;
        if (std::fabs(dy) > 1) {
            isMoved = false;
            // The tap already fired one: a need of 4 leaves 3, and a need of 1 leaves nothing. The
            // column is that of the tap, so drifting sideways does not change it.
            if (curLineItemIndex > 1)
                FireRest(*shooter, curLineItemIndex - 1, GetTouchDistrictIndex(lastFingerPosition.x));
            // Ends the slide, so one tap gives at most one volley.
            isSlide = false;
            curLineItemIndex = 0;
        }
    }
}

}  // namespace GameClient
