// Touches, mouse drags, keys and the TV cursor fire the right columns, mirrored while the board is turned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/BoardFixture.h"

namespace {

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::LineItemType;

// Each test begins on a fresh board in the Start state, and those that need a running board call
// StartRunning themselves. The options reach the fixture through the constructor, so a derived
// suite can choose another scene.
class BoardInput : public testsupport::BoardFixture {
  protected:
    explicit BoardInput(GameClient::BoardSceneOptions options = {}) : BoardFixture(options) {}
    void SetUp() override { NewRun(); }
    // Rows 0..need-1 have their gap in `column`, row `need` does not: the column needs `need` blocks.
    void ShapeNeed(int column, int need) {
        for (int i = 0; i < need; ++i) SetRow(i, LineItemType::Normal, column);
        // The row that stops the shots has its gap one column further, wrapping round: for column
        // 3 it is in column 0. Without this row a random gap above could make the need larger than
        // asked.
        SetRow(need, LineItemType::Normal, (column + 1) % 4);
    }
};

TEST_F(BoardInput, QuartersMapToColumnsAndMirrorRightToLeft) {
    struct Case {
        float x;
        int plain, mirrored;
    };
    // Both sides of the borders at 270 and 540 are tried, and both ends of a screen 1080 wide. The
    // mirrored column is 3 minus the plain one.
    for (const Case c :
         {Case{0, 0, 3}, {269, 0, 3}, {270, 1, 2}, {539, 1, 2}, {540, 2, 1}, {810, 3, 0}, {1079, 3, 0}}) {
        CommonDefine::IsMirror = false;
        EXPECT_EQ(scene.touch->GetTouchDistrictIndex(c.x), c.plain) << c.x;
        CommonDefine::IsMirror = true;
        EXPECT_EQ(scene.touch->GetTouchDistrictIndex(c.x), c.mirrored) << c.x;
    }
}

// A window wider than 9:16 shows the board between bars: its quarters are the board's, and a tap on a
// bar counts for the column beside it. At 1920x1080 the board is 608 pixels wide from x = 656.
TEST_F(BoardInput, InAWideWindowTheQuartersAreTheBoardsNotTheWindows) {
    screen.OverrideSize(std::pair{1920, 1080});
    CommonDefine::IsMirror = false;
    // A quarter of the board is about 152 pixels here: 810 is 154 past its left edge and falls in
    // column 1, 1150 is 494 past it and falls in column 3. 100 and 1800 lie on the bars.
    struct Case {
        float x;
        int column;
    } cases[] = {{100, 0}, {700, 0}, {810, 1}, {960, 2}, {1150, 3}, {1800, 3}};
    for (const Case c : cases) EXPECT_EQ(scene.touch->GetTouchDistrictIndex(c.x), c.column) << c.x;
    EXPECT_FLOAT_EQ(board->CameraTopFor(1920, 1080), 9.6f) << "the board shows its whole height, as drawn";
    // The width shown stays the same and the height follows the window: 9.6 * 2340 / 1920 = 11.7.
    EXPECT_FLOAT_EQ(board->CameraTopFor(1080, 2340), 11.7f) << "a tall window shows more of it";
}

TEST_F(BoardInput, TheFirstTouchStartsTheRunAndAlsoFires) {
    int guides = 0;
    board->hooks.hideGuide = [&] { ++guides; };
    // A need of 1 lets the single block of this tap fill the bottom row, so the score proves that
    // the touch which started the run also fired.
    ShapeNeed(2, 1);
    Tap(2);
    EXPECT_EQ(board->curGameState, GameState::Running);
    EXPECT_EQ(guides, 1);
    Settle();
    EXPECT_EQ(score.scoreNumber, 1);
}

TEST_F(BoardInput, ATouchOverAButtonNeitherStartsNorFires) {
    // Counts everything right of 900 as a button, which covers the tap on the last column.
    board->hooks.isTouchButton = [](eng::Vec2 at) { return at.x > 900; };
    Tap(3);
    EXPECT_EQ(board->curGameState, GameState::Start);
    EXPECT_EQ(ShotsInFlight(), 0);
}

TEST_F(BoardInput, TapAndVerticalDragFireTheWholeNeedOfTheColumn) {
    StartRunning();
    ShapeNeed(1, 4);
    // 400 lies in the second quarter, 270 to 539, which is column 1. The press alone fires one
    // block and records the whole need of 4.
    MouseDown(400, 1500);
    Frame();
    EXPECT_EQ(scene.touch->curLineItemIndex, 4);
    // 100 pixels up or down against 2 sideways, so the move counts as a vertical slide and sends
    // the 3 blocks still needed.
    MouseMove(402, 1400);
    Frame();
    EXPECT_EQ(ShotsInFlight(), 4) << "1 + 3 blocks";
    MouseUp(402, 1400);
    Settle();
    EXPECT_EQ(score.scoreNumber, 4)
        << "each fills the next row down; the bottom clears and takes the rest along";
}

TEST_F(BoardInput, HorizontalDragsAndNeedsOfOneFireNothingMore) {
    StartRunning();
    ShapeNeed(0, 3);
    MouseDown(100, 1500);
    Frame();
    MouseMove(200, 1500);  // sideways only
    Frame();
    EXPECT_EQ(ShotsInFlight(), 1);
    MouseUp(200, 1500);
    Settle();
    ShapeNeed(3, 1);
    MouseDown(900, 1500);
    Frame();
    MouseMove(900, 1300);
    Frame();
    EXPECT_EQ(ShotsInFlight(), 1) << "a need of 1: the tap fills it, the slide adds nothing";
    MouseUp(900, 1300);
    Settle();
}

TEST_F(BoardInput, MirroredTapsFireTheColumnDrawnUnderTheFinger) {
    StartRunning();
    ShapeNeed(3, 1);
    // Input follows the flag and the drawing follows the turn, so both are set to match what a
    // player sees.
    CommonDefine::IsMirror = true;
    board->SetBoardTurned(true);
    // Column 3 is drawn at the left now; its launch point turned with the board.
    EXPECT_NEAR(Row(0).Cell(3).GetNode().WorldPosition().x, -4.05f, 1e-3);
    EXPECT_NEAR(shooter->parents[3]->WorldPosition().x, -4.05f, 1e-3);
    // The leftmost quarter maps to 3 - 0 = column 3, the one shaped above, so the shot clears the
    // bottom row.
    Tap(0);
    Settle();
    EXPECT_EQ(score.scoreNumber, 1);
}

TEST_F(BoardInput, TouchesAreIgnoredWhileTheBoardFiresByItself) {
    StartRunning();
    CommonDefine::curOperateType = GameClient::OperateType::Auto;
    Tap(1);
    EXPECT_EQ(ShotsInFlight(), 0);
    // Keys go the same way as touches: automatic fire has to shut out both.
    PressKey(SDLK_2);
    EXPECT_EQ(ShotsInFlight(), 0);
}

TEST_F(BoardInput, NumberAndLetterKeysFireTheFourQuartersMirroredLikeTouches) {
    StartRunning();
    struct Case {
        SDL_Keycode key;
        bool mirror;
        int column;
    };
    for (const Case c : {Case{SDLK_1, false, 0},
                         {SDLK_2, false, 1},
                         {SDLK_3, false, 2},
                         {SDLK_4, false, 3},
                         {SDLK_d, false, 0},
                         {SDLK_f, false, 1},
                         {SDLK_j, false, 2},
                         {SDLK_k, false, 3},
                         {SDLK_1, true, 3},
                         {SDLK_k, true, 0}}) {
        SCOPED_TRACE(c.key);
        // Only the flag is set, the board is not turned: the choice of column depends on the flag
        // alone.
        CommonDefine::IsMirror = c.mirror;
        ShapeNeed(c.column, 1);
        // The score runs on through all the cases, so each one is measured against its own start.
        const int before = score.scoreNumber;
        PressKey(c.key);
        Settle();
        EXPECT_EQ(score.scoreNumber, before + 1);
    }
}

TEST_F(BoardInput, ShiftWithAKeyFiresTheRestOfTheNeedAsASlideDoes) {
    StartRunning();
    ShapeNeed(2, 3);
    // One press does the work of a tap and a slide: 1 block plus the 2 that remain of a need of 3.
    PressKey(SDLK_j, true);
    EXPECT_EQ(ShotsInFlight(), 3);
    Settle();
    EXPECT_EQ(score.scoreNumber, 3);
}

TEST_F(BoardInput, TheFirstKeyStartsTheRunAndPauseGoesToTheScreen) {
    int pauses = 0;
    board->hooks.pause = [&] { ++pauses; };
    // Of these three presses two reach the pause hook, and none of them starts the run.
    PressKey(SDLK_SPACE);
    PressKey(SDLK_p);
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(board->curGameState, GameState::Start) << "pausing keys do not start the run";
    PressKey(SDLK_3);
    EXPECT_EQ(board->curGameState, GameState::Running);
}

// A hook the board needs but was not given fails by name where the board uses it; nothing stands in.
TEST_F(BoardInput, AHookNotGivenIsNamedWhereTheBoardUsesIt) {
    EXPECT_EQ(board->hooks.Missing(), std::vector<std::string>{}) << "the fixture gives every hook";
    // Emptied after the scene is built, so the hook is found missing both by the list and at the
    // moment a key needs it.
    board->hooks.pause = {};
    EXPECT_EQ(board->hooks.Missing(), std::vector<std::string>{"pause"});
    eng::LogCapture log;
    PressKey(SDLK_p);
    EXPECT_TRUE(log.Contains("BoardHooks::pause was never provided"));
}

class TvInput : public BoardInput {
  protected:
    // TV mode is a choice made when the scene is built, so it has to be passed to the constructor;
    // SetUp would be too late.
    TvInput() : BoardInput(GameClient::BoardSceneOptions{.tvMode = true}) {}
};

TEST_F(TvInput, TheCursorMovesOverTheQuartersAndOkAndDownFire) {
    StartRunning();
    GameClient::KeyGesture& keys = *scene.keys;
    EXPECT_TRUE(keys.cursor->ActiveSelf());
    PressKey(SDLK_LEFT);
    EXPECT_EQ(keys.cursorQuarter, 0) << "the cursor stops at the edge";
    PressKey(SDLK_RIGHT);
    PressKey(SDLK_RIGHT);
    EXPECT_EQ(keys.cursorQuarter, 2);
    EXPECT_NEAR(keys.cursor->WorldPosition().x, values.ColumnWorldX(2), 1e-4);
    ShapeNeed(2, 3);
    PressKey(SDLK_RETURN);
    // OK fires one block and Down the other two of the need of 3. No shot has landed between the
    // two presses, so the second count includes the first block.
    EXPECT_EQ(ShotsInFlight(), 1);
    PressKey(SDLK_DOWN);
    EXPECT_EQ(ShotsInFlight(), 3);
    Settle();
    EXPECT_EQ(score.scoreNumber, 3);
    PressKey(SDLK_DOWN);
    EXPECT_EQ(ShotsInFlight(), 0) << "Down fires the rest of one OK only once";
    // Mirrored: the cursor's quarter still fires the column drawn there.
    CommonDefine::IsMirror = true;
    // The cursor still stands on quarter 2, which is column 3 - 2 = 1 when mirrored, so that is
    // the column to shape.
    ShapeNeed(1, 1);
    PressKey(SDLK_RETURN);
    Settle();
    EXPECT_EQ(score.scoreNumber, 4);
}

}  // namespace
