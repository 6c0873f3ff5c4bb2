// The run on a headless board: start, speed law, row kinds by score, game over, revive and result.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/AudioManager.h"
#include "support/BoardFixture.h"

namespace {

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::LineItemType;

// Adds nothing to the fixture, so a test here calls NewRun itself. That leaves room to set
// preferences or shared statics before the rows are laid.
class BoardFlow : public testsupport::BoardFixture {};

TEST_F(BoardFlow, ARunStartsWithSixteenPlainRowsTheBottomOneAtTwoFifthsOfTheScreen) {
    NewRun();
    ASSERT_EQ(board->lineItems.size(), 16u);
    // Three shown cells out of four means one gap per row, which is what a single block can fill.
    // lineIndex must equal the position in the list, counted from the bottom.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Row(i).lineItemType, LineItemType::Normal);
        EXPECT_EQ(ShownCells(i), 3);
        EXPECT_EQ(Row(i).lineIndex, i);
    }
    EXPECT_EQ(board->curGameState, GameState::Start);
    EXPECT_NEAR(board->camWorldPosY, 9.6f, 1e-4);
    // With the camera top at 9.6, the target is 2 * 9.6 / 5 = 3.84 world units. The same figure is
    // checked again after a revive.
    EXPECT_NEAR(board->BottomCellWorldY(), 2 * 9.6f / 5, 1e-3);
    EXPECT_NEAR(scene.redLine->WorldPosition().y, board->redLineOrginY, 1e-3);
    // Measured between two cells of the same column, so the difference is the row spacing alone,
    // wherever the board stands. Other tests use the same 1.53 to place the bottom row relative to
    // the shoot line.
    EXPECT_NEAR(Row(1).Cell(0).GetNode().WorldPosition().y - Row(0).Cell(0).GetNode().WorldPosition().y,
                1.53f, 1e-3);
    EXPECT_NEAR(Row(0).Cell(3).GetNode().WorldPosition().x, 4.05f, 1e-3);
    Frames(60);
    EXPECT_NEAR(board->BottomCellWorldY(), 2 * 9.6f / 5, 1e-3) << "nothing moves before the first touch";
}

TEST_F(BoardFlow, TheSpeedLawGrowsWithPlayAndTheOpeningEasesIn) {
    // The setting enters the law below as a factor of 1 - 0.25 = 0.75.
    eng::Preferences::Main().SetFloat(CommonDefine::kSpeedAddSlowKey, 0.25f);
    NewRun();
    StartRunning();
    const GameClient::BoardSceneValues& v = board->values;
    // Carried over from one check to the next, so the times in the table must rise: the second
    // check plays on from 0.5 s instead of starting a new run.
    float played = 0;
    // At the start the opening's share of the speed, the whole once the opening is over; in between
    // it rises.
    const struct {
        float at, openingLow, openingHigh;
    } checks[] = {{0.5f, v.openingSpeedShare, v.openingSpeedShare + 0.01f},
                  {v.openingRampSeconds / 2, v.openingSpeedShare + 0.1f, 0.9f},
                  {v.openingRampSeconds + 5, 1, 1}};
    for (const auto& check : checks) {
        // The small slack absorbs rounding in the summed float: 0.5 s should take 30 frames of
        // 1/60 s, and without it a sum just short of 0.5 would cost one frame more.
        while (played < check.at - 1e-4f) {
            Frame(1.0f / 60);
            played += 1.0f / 60;
            board->GetNode().SetLocalPosition({0, 0, 0});  // keep the rows away from the shooter
        }
        // Speed is compared for a run still in progress. Had a row reached the shoot line
        // meanwhile, the figures below would describe a stopped board, so the test ends here.
        ASSERT_EQ(board->curGameState, GameState::Running);
        // Despite its name, this part of the speed is expected to follow the seconds played: no
        // row is cleared in this test, yet it must equal speedGrowth times the time.
        EXPECT_NEAR(board->speedByScore, v.speedGrowth * played, 0.01f) << check.at;
        const float opening = board->OpeningFactor();
        EXPECT_GE(opening, check.openingLow) << check.at;
        EXPECT_LE(opening, check.openingHigh) << check.at;
        // Uses the board's own speedByScore and opening factor, so the looser tolerance on time
        // does not add up here. Once the opening is over the factor is 1, and the speed is 1.1 *
        // 0.75 = 0.825 of the base plus the growth.
        EXPECT_NEAR(board->realMoveSpeed, (v.baseMoveSpeed + board->speedByScore) * 1.1f * 0.75f * opening,
                    1e-4)
            << check.at;
    }
}

TEST_F(BoardFlow, TheBoardScrollsAndTheRedLineOutrunsItAboveTheMiddleThenSettles) {
    NewRun();
    StartRunning();
    const float boardY = board->GetNode().WorldPosition().y;
    const float lineY = scene.redLine->WorldPosition().y;
    Frame(0.1f);
    // Start minus end, so a positive step means a move down.
    const float boardStep = boardY - board->GetNode().WorldPosition().y;
    const float lineStep = lineY - scene.redLine->WorldPosition().y;
    EXPECT_NEAR(boardStep, board->realMoveSpeed * 0.1f, 1e-3);
    // The line covers 15 percent more than the board in the same frame: a board step of 0.20 gives
    // a line step of 0.23. This holds while the line is above its end height.
    EXPECT_NEAR(lineStep, 1.15f * boardStep, 1e-3);
    // Places the line half a unit below its end height by hand, so the next frame shows the change
    // of direction without waiting for the descent.
    scene.redLine->SetWorldPosition({0, board->redLineEndY - 0.5f, 0});
    Frame(0.1f);
    EXPECT_GT(scene.redLine->WorldPosition().y, board->redLineEndY - 0.5f)
        << "below its end the line rises back";
}

TEST_F(BoardFlow, ReachingTheShootLineEndsTheRunFirstWithAReviveThenWithTheResult) {
    NewRun();
    // The bottom row a little above the line: the scroll brings it there.
    board->GetNode().SetLocalPosition({0, values.shootLineY + 1 - 1.53f, 0});
    StartRunning();
    // The frame limit makes a run that does not end fail the check below instead of looping
    // forever. Stopping at the very frame of the death matters too, because the next check needs
    // the shake still going.
    for (int i = 0; i < 240 && board->curGameState == GameState::Running; ++i) Frame();
    EXPECT_EQ(board->curGameState, GameState::Over);
    EXPECT_EQ(scene.audio->SfxPlayer.LastRequested(), values.overSound);
    EXPECT_EQ(revives, 0) << "the revive screen opens when the shake ends";
    Frames(40);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(results, 0);

    // Called directly, in place of an answer on the revive screen. The run goes back to Start and
    // not to Running, with the bottom row at its opening height of 3.84 again, so it needs
    // StartRunning once more.
    board->Revive();
    Frames(70);
    EXPECT_EQ(board->curGameState, GameState::Start);
    EXPECT_NEAR(board->BottomCellWorldY(), 2 * 9.6f / 5, 1e-3);

    StartRunning();
    // Ten times the earlier limit, because the board now has to scroll the whole way from its
    // opening height. The revive is used up, so this death must lead to the result while the
    // revive count stays at 1.
    for (int i = 0; i < 2400 && board->curGameState == GameState::Running; ++i) Frame();
    Frames(40);
    EXPECT_EQ(board->curGameState, GameState::Over);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(results, 1);
}

TEST_F(BoardFlow, TouchingTheLineWhilePausedDoesNotEndTheRun) {
    NewRun();
    StartRunning();
    board->PauseRun();
    // One unit lower than in the test of the ending run: the bottom row is exactly at the line,
    // where a running board would end the run.
    board->GetNode().SetLocalPosition({0, values.shootLineY - 1.53f, 0});
    Frames(10);
    EXPECT_EQ(board->curGameState, GameState::Pause);
    EXPECT_EQ(revives + results, 0);
}

// A transition asked for in a state that does not allow it (a stray key, a script at the wrong moment)
// leaves the run as it was, does none of its work, and is named in the log once, however often it comes.
TEST_F(BoardFlow, ATransitionTheStateDoesNotAllowChangesNothingAndIsLoggedOnce) {
    using Board = GameClient::MoveBoardController;
    // One refused request: the state the run is brought to, the call made in it, and the text the
    // log must then contain. The text names both the request and the state, which tells the cases
    // apart.
    struct Case {
        GameState from;
        std::function<void(Board&)> ask;
        const char* line;
    };
    const Case cases[] = {
        {GameState::Running, [](Board& b) { b.ResumeRun(); },
         "[Board] resume refused: the run is in Running"},
        {GameState::Start, [](Board& b) { b.ResumeRun(); }, "[Board] resume refused: the run is in Start"},
        {GameState::Running, [](Board& b) { b.Revive(); }, "[Board] revive refused: the run is in Running"},
        {GameState::Running, [](Board& b) { b.DeclineRevive(); },
         "[Board] result refused: the run is in Running"},
        {GameState::Start, [](Board& b) { b.GameOver(); }, "[Board] game over refused: the run is in Start"},
        {GameState::Pause, [](Board& b) { b.GameOver(); }, "[Board] game over refused: the run is in Pause"},
        {GameState::Over, [](Board& b) { b.PauseRun(); }, "[Board] pause refused: the run is in Over"},
        {GameState::Pause, [](Board& b) { b.BeginRun(); }, "[Board] begin refused: the run is in Pause"},
        {GameState::Running, [](Board& b) { b.BeginLesson(); },
         "[Board] lesson refused: the run is in Running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NewRun();
        // Pause and Over are both reached through Running, since pausing or ending a run needs one
        // in progress. The table itself lists GameOver from Start and from Pause among the refused
        // calls.
        if (c.from != GameState::Start) StartRunning();
        if (c.from == GameState::Pause) board->PauseRun();
        if (c.from == GameState::Over) board->GameOver();
        Frames(40);  // the game over's shake ends and the revive dialog opens
        ASSERT_EQ(board->curGameState, c.from);
        const int revivesBefore = revives, resultsBefore = results;
        // Compared with its own earlier value and not with a fixed name: in the Over case the over
        // sound has already been played by the setup.
        const std::string soundBefore = scene.audio->SfxPlayer.LastRequested();
        // Opened after the setup, so it holds just the lines that come from the two requests and
        // the frames after them.
        eng::LogCapture log;
        // Asked twice on purpose: the second request must be refused as well, but without a second
        // line in the log.
        c.ask(*board);
        c.ask(*board);
        Frames(40);
        EXPECT_EQ(board->curGameState, c.from);
        // Matters most for the lesson case: a refused lesson must not take hold of the board even
        // though the state is unchanged.
        EXPECT_FALSE(board->lesson.HoldsBoard());
        EXPECT_EQ(revives, revivesBefore);
        EXPECT_EQ(results, resultsBefore);
        EXPECT_EQ(scene.audio->SfxPlayer.LastRequested(), soundBefore) << "no over sound";
        int named = 0;
        // The comparison is evaluated before the addition, so each matching line adds 1 and the
        // others add 0.
        for (const std::string& line : log.Lines()) named += line.find(c.line) != std::string::npos;
        EXPECT_EQ(named, 1);
    }
}

TEST_F(BoardFlow, EverySecondResultShowsAnInterstitial) {
    // Set once, outside the loop, because the four runs must be counted together. The totals
    // expected after them are run / 2 in whole numbers: 0, 1, 1, 2.
    CommonDefine::ResultADTime = 0;
    for (int run = 1; run <= 4; ++run) {
        NewRun();
        board->isRevived = true;  // the revive was declined: the next death shows the result
        // Half a unit above the shoot line, so the 80 frames below cover the short scroll, the
        // shake and the opening of the result.
        board->GetNode().SetLocalPosition({0, values.shootLineY + 0.5f - 1.53f, 0});
        StartRunning();
        Frames(80);
        ASSERT_EQ(results, run);
        EXPECT_EQ(interstitials, run / 2) << run;
    }
}

TEST_F(BoardFlow, DeathEndsATimedSkillAndADebuff) {
    NewRun();
    // The skill and the debuff are written straight into the board and the shared statics. Auto
    // fire and a score factor of 3 stand for the skill, the mirror flag and the turned board for
    // the debuff, so the checks at the end can tell which of the two was not undone.
    board->isActiveSkill = true;
    board->duraTime = 5;
    CommonDefine::curOperateType = GameClient::OperateType::Auto;
    CommonDefine::GainScoreExtra = 3;
    board->isActiveSpecial = true;
    CommonDefine::IsMirror = true;
    // The flag and the turn are separate: IsMirror changes how input maps to columns, this call
    // turns the nodes. Death has to undo both, on the board and on the shooter.
    board->SetBoardTurned(true);
    board->GetNode().SetLocalPosition({0, values.shootLineY + 0.5f - 1.53f, 0});
    StartRunning();
    for (int i = 0; i < 120 && board->curGameState == GameState::Running; ++i) Frame();
    ASSERT_EQ(board->curGameState, GameState::Over);
    EXPECT_FALSE(board->isActiveSkill);
    EXPECT_EQ(CommonDefine::curOperateType, GameClient::OperateType::Manual);
    EXPECT_EQ(CommonDefine::GainScoreExtra, 1);
    EXPECT_FALSE(board->isActiveSpecial);
    EXPECT_FALSE(CommonDefine::IsMirror);
    EXPECT_EQ(board->GetNode().RotationY(), 0);
    EXPECT_EQ(shooter->GetNode().RotationY(), 0);
}

TEST_F(BoardFlow, RowKindsFollowTheScore) {
    NewRun();
    // Kinds of the rows AddLine draws (an orange row's two plain companions are not counted).
    auto kindsAt = [&](int score, int draws) {
        std::map<LineItemType, int> counts;
        for (int i = 0; i < draws; ++i) {
            // Set before every draw, because the kind depends on the score and a NewRun further
            // down may have replaced it.
            board->Score = score;
            // A green or blue row holds back later ones through these flags. Clearing them before
            // each draw keeps the draws independent, which the shares expected below rely on.
            board->isRandomDisturb = false;
            board->alreadyMirror = false;
            // The index the drawn row will get. An orange row brings two plain rows after it, so
            // back() would count a companion instead of the row that was drawn.
            const size_t drawn = board->lineItems.size();
            board->AddLine();
            ++counts[board->lineItems[drawn]->lineItemType];
            // Keeps the list short over thousands of draws. Nothing is lost, since the counts live
            // in the map and the loop sets the score and flags again.
            if (board->lineItems.size() > 60) NewRun();
        }
        return counts;
    };
    // Scores at which no special row may come. They are not one low range: 85, tested below, gives
    // special rows, while 75 and 100 on either side of it do not.
    for (int s : {0, 20, 75, 100, 180}) {
        auto counts = kindsAt(s, 60);
        // Must come before the lookup below, because operator[] on a map inserts a missing key and
        // would change the size.
        EXPECT_EQ(counts.size(), 1u) << s;
        EXPECT_EQ(counts[LineItemType::Normal], 60) << s;
    }
    struct Case {
        int score;
        float calmGift;
        double special, red, orange, green, blue;  // expected shares of all draws
    };
    // The four colours add up to the special share: at 250, 0.0875 + 0.075 + 0.05 + 0.0375 = 0.25.
    // A calm gift of 0.2 scales each share by 0.8, so at 400 the special share falls from 0.35 to
    // 0.28 and red from 0.1575 to 0.126.
    for (const Case c :
         {Case{85, 0, 0.25, 0.125, 0, 0.125, 0}, Case{250, 0, 0.25, 0.0875, 0.075, 0.05, 0.0375},
          Case{400, 0, 0.35, 0.1575, 0.105, 0.035, 0.0525},
          Case{400, 0.2f, 0.28, 0.126, 0.084, 0.028, 0.042}}) {
        SCOPED_TRACE(testing::Message() << c.score << " with the calm-colours gift at " << c.calmGift);
        CommonDefine::SetGiftParams(8, c.calmGift, 0);
        auto counts = kindsAt(c.score, 3000);
        // A kind that was not drawn is inserted with a count of 0, so orange at a score of 85
        // reads as a share of 0.
        const auto share = [&](LineItemType kind) { return counts[kind] / 3000.0; };
        // With 3000 draws a share near 0.35 has a standard deviation of about 0.009, so 0.03
        // leaves a little over three of them. Fewer draws would need wider limits.
        EXPECT_NEAR(1 - share(LineItemType::Normal), c.special, 0.03);
        EXPECT_NEAR(share(LineItemType::Red), c.red, 0.025);
        EXPECT_NEAR(share(LineItemType::Orange), c.orange, 0.025);
        EXPECT_NEAR(share(LineItemType::Green), c.green, 0.02);
        EXPECT_NEAR(share(LineItemType::Blue), c.blue, 0.02);
    }
}

TEST_F(BoardFlow, TheEarlyGreenRowComesOnlyAtItsExactScore) {
    NewRun();
    board->Score = board->firstGreenValue;
    board->AddLine();
    EXPECT_EQ(board->lineItems.back()->lineItemType, LineItemType::Green);
    EXPECT_TRUE(board->isRandomDisturb);
    // Picks a neighbouring score that does not pass 29: a first value of 10 gives 11, a first
    // value of 29 gives 28.
    board->Score = board->firstGreenValue + 1 > 29 ? board->firstGreenValue - 1 : board->firstGreenValue + 1;
    board->AddLine();
    EXPECT_EQ(board->lineItems.back()->lineItemType, LineItemType::Normal);
}

TEST_F(BoardFlow, NoGreenWhileDisturbedOrDuringADebuffAndOnlyPlainRowsWithTheSameSkill) {
    NewRun();
    board->Score = 250;
    // Set by hand, as if a green row had already come, so the loop checks the hold on green rows
    // from its first draw.
    board->isRandomDisturb = true;
    for (int i = 0; i < 300; ++i) {
        board->AddLine();
        // Looking at the last row is enough here: the plain companions that may hide a drawn row
        // come with orange rows, not with green ones.
        EXPECT_NE(board->lineItems.back()->lineItemType, LineItemType::Green);
        // NewRun starts over with fresh rows, so the score and the flag have to be set again or
        // the later draws would test something else.
        if (board->lineItems.size() > 100) {
            NewRun();
            board->Score = 250;
            board->isRandomDisturb = true;
        }
    }
    NewRun();
    // A score at which roughly a third of the rows would be special, so 200 plain rows in a row
    // can be put down to the skill.
    board->Score = 400;
    CommonDefine::isSameType = true;
    for (int i = 0; i < 200; ++i) {
        board->AddLine();
        EXPECT_EQ(board->lineItems.back()->lineItemType, LineItemType::Normal);
        EXPECT_FALSE(board->lineItems.back()->coin) << "no coins while the Same skill runs";
    }
    // No green or blue row came, so none holds the draw back once the skill is over.
    EXPECT_FALSE(board->isRandomDisturb);
    EXPECT_FALSE(board->alreadyMirror);
}

TEST_F(BoardFlow, AnOrangeRowBringsTwoPlainRowsWithGapsUnlikeTheRowBelow) {
    NewRun();
    board->Score = 400;
    int oranges = 0;
    // About one draw in ten is orange at this score, so 400 draws give some 40 and the wanted 20
    // are reached well before the limit. The final check catches a loop that ran out.
    for (int i = 0; i < 400 && oranges < 20; ++i) {
        const size_t before = board->lineItems.size();
        board->AddLine();
        if (board->lineItems[before]->lineItemType != LineItemType::Orange) continue;
        ++oranges;
        // Stops the test on a wrong size, because the loop below reads the two rows after the
        // orange one.
        ASSERT_EQ(board->lineItems.size(), before + 3);
        for (size_t k = before + 1; k < before + 3; ++k) {
            EXPECT_EQ(board->lineItems[k]->lineItemType, LineItemType::Normal);
            // tempValue is the column of the gap. The first companion is compared with the orange
            // row and the second with the first companion, so no two neighbours of the three share
            // a gap.
            EXPECT_NE(board->lineItems[k]->tempValue, board->lineItems[k - 1]->tempValue);
        }
    }
    EXPECT_EQ(oranges, 20);
}

TEST_F(BoardFlow, CoinsAppearOnlyAboveTwentyNeverOnTheGap) {
    NewRun();
    int coins = 0;
    // 20 and 21 are the two sides of the limit. 21 must stay last, because the rate after the loop
    // is taken from the count the last score leaves behind.
    for (int score : {0, 20, 21}) {
        board->Score = score;
        coins = 0;
        for (int i = 0; i < 400; ++i) {
            board->Score = score;  // rows of a high score would add extra rows
            board->AddLine();
            GameClient::LineItem& row = *board->lineItems.back();
            if (!row.coin) continue;
            ++coins;
            // A coin hangs on one of the cells of its row, so its parent node tells which; it must
            // not be the cell of the gap.
            EXPECT_NE(row.coin->GetNode().Parent(), &row.Cell(row.tempValue).GetNode());
        }
        if (score <= 20) {
            EXPECT_EQ(coins, 0);
        }
        NewRun();
    }
    // One row in five: 80 coins are expected from 400 rows, and 60 to 100 pass.
    EXPECT_NEAR(coins / 400.0, 0.2, 0.05);
}

TEST_F(BoardFlow, ReplayDiscardsEveryRowAndLeavingHidesTheBoard) {
    NewRun();
    board->PlayAgain();
    // PlayAgain leaves the board empty: the rows of the next run come with NewRun, called below so
    // that leaving also has rows to drop.
    EXPECT_TRUE(board->lineItems.empty());
    EXPECT_EQ(board->curGameState, GameState::Start);
    EXPECT_EQ(score.scoreNumber, 0) << "discarded rows pay nothing";
    NewRun();
    board->BackToMain();
    EXPECT_EQ(board->curGameState, GameState::None);
    EXPECT_FALSE(scene.redLine->ActiveSelf());
    // The cells are also listed by column, apart from the rows. A list that is not emptied would
    // keep entries of rows that have gone.
    for (const auto& column : board->columnItems) EXPECT_TRUE(column.empty());
}

}  // namespace
