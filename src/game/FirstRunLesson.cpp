/*
 * Steps the guided first run through its stages and answers which column to point at and which may
 * fire. Both answers are worked out afresh from the board's front row, so they follow its cells as
 * they change. Row clears and misses move the stage on; an event that does not fit the current
 * stage is ignored.
 */
#include "game/FirstRunLesson.h"

#include "engine/log/Log.h"
#include "game/Item.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

namespace {

// Whether the bottom row's cell in `column` is open (a block up the column fills a gap).
bool BottomOpen(const MoveBoardController& board, int column) {
    // front() needs at least one row, so both public queries test for an empty board first.
    return !board.lineItems.front()->Cell(column).IsShown();
}

int FirstColumn(const MoveBoardController& board, bool open) {
    for (int column = 0; column < LineItem::kCells; ++column)
        if (BottomOpen(board, column) == open) return column;
    return -1;
}

}  // namespace

bool FirstRunLesson::Due() {
    return !CommonDefine::FirstRunTaught() && CommonDefine::MaxScore() == 0;
}

int FirstRunLesson::GuidedColumn(const MoveBoardController& board) const {
    if (step_ == Step::Off || board.lineItems.empty()) return -1;
    if (step_ != Step::TryAMiss) return FirstColumn(board, true);
    // The solid cell beside the gap: the finger moves only a little from where it pointed before.
    const int gap = FirstColumn(board, true);
    for (int step = 1; step < LineItem::kCells; ++step) {
        // Wraps past the end: a gap in the last column tries column 0 first, as does no gap at all
        // (-1).
        const int column = (gap + step) % LineItem::kCells;
        if (!BottomOpen(board, column)) return column;
    }
    return -1;
}

bool FirstRunLesson::AllowsShot(const MoveBoardController& board, int column) const {
    if (step_ == Step::Off) return true;
    if (board.lineItems.empty() || column < 0 || column >= LineItem::kCells) return false;
    // In TryAMiss the right side is false, so solid cells pass; otherwise open ones do.
    return BottomOpen(board, column) == (step_ != Step::TryAMiss);
}

void FirstRunLesson::OnRowCleared() {
    if (step_ == Step::FillTheGap) {
        step_ = Step::TryAMiss;
        eng::Log::Info("[Lesson] the gap was filled; now a miss");
    } else if (step_ == Step::ClearTheStray) {
        step_ = Step::Off;
        CommonDefine::SetFirstRunTaught(true);
        eng::Log::Info("[Lesson] the stray row was cleared; the rows start moving");
    }
}

void FirstRunLesson::OnMiss() {
    if (step_ != Step::TryAMiss) return;
    step_ = Step::ClearTheStray;
    eng::Log::Info("[Lesson] a miss left a stray row");
}

}  // namespace GameClient
