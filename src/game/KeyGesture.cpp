/*
 * Turns key presses into board and shooter calls. On each frame pause is handled first, then the
 * TV cursor, then the firing keys. A tap reads how many rows are open in its column, stores that
 * need with the column and fires one block; a slide fires what is left of the stored need and then
 * forgets it, so a slide without a tap before it fires nothing. Both stop when
 * BeginRunOnFirstInput returns false.
 */
#include "game/KeyGesture.h"

#include "game/MoveBoardController.h"
#include "game/ShooterController.h"
#include "game/TouchGesture.h"
#include "game/record/RunRecorder.h"
#include "game/record/RunReplayer.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

int KeyGesture::ColumnOfQuarter(int quarter) {
    // Mirrored, quarter 0 gives column 3 and quarter 1 gives column 2.
    return CommonDefine::IsMirror ? 3 - quarter : quarter;
}

void KeyGesture::Update() {
    MoveBoardController* board = MoveBoardController::instance;
    // A replay's shots go in through the touch handler; the keys are the player's, who is not playing.
    if (!board || RunReplayer::Active()) return;
    // A new run forgets the need measured in the last one: Down before the first shot fires nothing.
    if (board->curGameState == GameState::Start) pendingColumn_ = -1;
    if (input_.KeyDown(SDLK_SPACE) || input_.KeyDown(SDLK_p)) {
        const GameState before = board->curGameState;
        board->hooks.pause();
        // The hook may leave the state as it was, and then there is no change to record.
        if (board->curGameState != before)
            RunRecorder::NoteActive(RunEventKind::KeyState, static_cast<int>(board->curGameState));
    }
    if (tvMode) {
        const int before = cursorQuarter;
        if (input_.KeyDown(SDLK_LEFT) && cursorQuarter > 0) --cursorQuarter;
        if (input_.KeyDown(SDLK_RIGHT) && cursorQuarter < 3) ++cursorQuarter;
        if (before != cursorQuarter) PlaceCursor();
    }
    if (CommonDefine::curOperateType == OperateType::Auto) return;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const size_t k = static_cast<size_t>(quarter);
        if (!input_.KeyDown(kDigitKeys[k]) && !input_.KeyDown(kLetterKeys[k])) continue;
        if (input_.ShiftHeld())
            TapAndSlide(quarter);
        else
            Tap(quarter);
    }
    if (tvMode) {
        if (input_.KeyDown(SDLK_RETURN) || input_.KeyDown(SDLK_KP_ENTER)) Tap(cursorQuarter);
        if (input_.KeyDown(SDLK_DOWN)) SlideRest();
    }
}

void KeyGesture::Tap(int quarter) {
    MoveBoardController* board = MoveBoardController::instance;
    ShooterController* shooter = ShooterController::instance;
    if (!board || !shooter || !BeginRunOnFirstInput()) return;
    const int column = ColumnOfQuarter(quarter);
    // Read before the shot, while the new block is not yet in the column: a first shown cell in
    // row 3 means rows 0 to 2 are open, a need of 3.
    pendingNeed_ = board->GetFirstElementIndex(column);
    pendingColumn_ = column;
    FireColumn(*shooter, column);
}

void KeyGesture::TapAndSlide(int quarter) {
    Tap(quarter);
    SlideRest();
}

void KeyGesture::SlideRest() {
    ShooterController* shooter = ShooterController::instance;
    if (!shooter || pendingColumn_ < 0 || !BeginRunOnFirstInput()) return;
    // The tap has already fired one block: a need of 3 leaves 2, a need of 1 or 0 leaves none.
    if (pendingNeed_ > 1) FireRest(*shooter, pendingNeed_ - 1, pendingColumn_);
    // Forgotten even when nothing was left to fire, so Down pressed twice slides once.
    pendingColumn_ = -1;
    pendingNeed_ = 0;
}

void KeyGesture::PlaceCursor() {
    eng::Node* marker = cursor.Get();
    const MoveBoardController* board = MoveBoardController::instance;
    if (!marker) return;
    marker->SetActive(tvMode);
    if (!board) return;
    eng::Vec3 at = marker->WorldPosition();
    at.x = board->values.ColumnWorldX(cursorQuarter);
    marker->SetWorldPosition(at);
}

}  // namespace GameClient
