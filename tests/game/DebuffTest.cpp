// The debuffs of cleared coloured rows on a headless board: the swapped bottom gaps, the wave, the turned
// and mirrored board, their ends, immunity and the Block skill against them, and the Resist gift.
#include <gtest/gtest.h>

#include "support/PlaySkillsFixture.h"

namespace {

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::LineItemState;
using GameClient::LineItemType;
using GameClient::SkillType;

class Debuffs : public testsupport::PlaySkillsFixture {
  protected:
    void SetUp() override { NewRun(); }

    // Bottom row of `kind` with its gap at 1 over rows with gaps 2 and 3; one shot clears it.
    void ClearColouredRow(LineItemType kind) {
        // Index 0 is the bottom row. The shot at column 1 completes it, and once it is gone the
        // two plain rows stand at indices 0 and 1 with gaps 2 and 3. Later checks rest on this: a
        // bottom gap of 2 means nothing was swapped, 3 means the swap took place.
        SetRow(0, kind, 1);
        SetRow(1, LineItemType::Normal, 2);
        SetRow(2, LineItemType::Normal, 3);
        Fire(1);
    }
};

TEST_F(Debuffs, AnOrangeRowSwapsTheGapsOfTheTwoBottomRows) {
    ClearColouredRow(LineItemType::Orange);
    EXPECT_EQ(Row(0).tempValue, 3);
    EXPECT_EQ(Row(1).tempValue, 2);
    // The cells are checked as well as tempValue, because the stored gap and the drawn blocks
    // could disagree after a swap.
    EXPECT_FALSE(Row(0).Cell(3).IsShown());
    EXPECT_TRUE(Row(0).Cell(2).IsShown());
    EXPECT_FALSE(Row(1).Cell(2).IsShown());
    EXPECT_FALSE(board->isActiveSpecial) << "no timer";
}

TEST_F(Debuffs, ARowWaitingFullShowsItsSwappedGapAndIsNoLongerFull) {
    SetRow(0, LineItemType::Orange, 1);
    SetRow(1, LineItemType::Normal, 1);
    // Rows 0 and 1 both have their gap at column 1, so the first shot passes through the bottom
    // row and stops under this one, which is solid there.
    SetRow(2, LineItemType::Normal, 3);
    SetRow(3, LineItemType::Normal, 0);
    Fire(1);  // fills row 1, which waits above the bottom row
    ASSERT_EQ(Row(1).lineItemState, LineItemState::Filled);
    Fire(1);  // clears the orange row; the swap gives the waiting row a gap again
    // One point for the orange row alone: the waiting row took over gap 3 from the row above it,
    // so it is no longer complete and does not score.
    EXPECT_EQ(score.scoreNumber, 1);
    EXPECT_EQ(Row(0).lineItemState, LineItemState::Unfilled);
    EXPECT_FALSE(Row(0).IsFull());
    EXPECT_FALSE(Row(0).Cell(3).IsShown());
}

TEST_F(Debuffs, AGreenRowStartsTheWaveForItsShortenedTimeAndItEnds) {
    CommonDefine::SetGiftParams(10, 0.5f, 0);
    ClearColouredRow(LineItemType::Green);
    ASSERT_TRUE(board->isActiveSpecial);
    EXPECT_TRUE(play.curTwist.Enabled());
    EXPECT_EQ(board->lastLineItemType, LineItemType::Green);
    EXPECT_FLOAT_EQ(board->specialDuration, 4) << "8 s halved by Resist";
    EXPECT_EQ(specialMarkers, 1);
    const GameClient::WaveSceneValues& v = play.waveValues;
    // Aim, frequency and speed must all come from the same setting. A mix of the two makes both
    // flags false, and the inequality below then fails.
    const bool wave = play.curTwist._aim == v.waveAim && play.curTwist._frequency == v.waveFrequency &&
                      play.curTwist._speed == v.waveSpeed;
    const bool swing = play.curTwist._aim == v.swinAim && play.curTwist._frequency == v.swinFrequency &&
                       play.curTwist._speed == v.swinSpeed;
    EXPECT_TRUE(wave != swing) << "one of the two scene settings";
    board->isRandomDisturb = true;
    // The wave lasts 4 s, so it must still be on at 3.9 s and gone at 4.1 s. The run has to be
    // still going in between, since a game over switches the wave off too.
    RunFor(3.9f);
    ASSERT_EQ(board->curGameState, GameState::Running);
    EXPECT_TRUE(play.curTwist.Enabled());
    RunFor(0.2f);
    EXPECT_FALSE(board->isActiveSpecial);
    EXPECT_FALSE(play.curTwist.Enabled());
    EXPECT_FALSE(board->isRandomDisturb) << "green rows may come again";
}

TEST_F(Debuffs, BothWaveSettingsAreChosen) {
    int swings = 0;
    // If both settings are equally likely, twenty equal results in a row come up about twice in a
    // million runs. Ending the debuff each round lets the next green row start a new one.
    for (int i = 0; i < 20; ++i) {
        ClearColouredRow(LineItemType::Green);
        swings += play.curTwist._aim == play.waveValues.swinAim ? 1 : 0;
        board->EndSpecial();
    }
    EXPECT_GT(swings, 0);
    EXPECT_LT(swings, 20);
}

TEST_F(Debuffs, ABlueRowTurnsTheBoardAndMirrorsTheInputUntilItEnds) {
    ClearColouredRow(LineItemType::Blue);
    ASSERT_TRUE(board->isActiveSpecial);
    EXPECT_TRUE(CommonDefine::IsMirror);
    EXPECT_EQ(board->GetNode().RotationY(), 180);
    EXPECT_EQ(shooter->GetNode().RotationY(), 180);
    EXPECT_FLOAT_EQ(board->specialDuration, 6);
    // The left quarter of the screen now fires column 3, drawn there.
    SetRow(0, LineItemType::Normal, 3);
    // Column 0 is solid in the bottom row and open here, so an unmirrored tap on the left quarter
    // would miss instead of scoring.
    SetRow(1, LineItemType::Normal, 0);
    // Clearing the blue row has already scored, so the tap is measured against the score at this
    // point.
    const int before = score.scoreNumber;
    Tap(0);
    Settle();
    EXPECT_EQ(score.scoreNumber, before + 1);
    board->alreadyMirror = true;
    // The remaining time is cut short so that the debuff runs out by itself, through its timer,
    // without six seconds of play.
    board->specialDuration = 0.1f;
    RunFor(0.2f);
    EXPECT_FALSE(board->isActiveSpecial);
    EXPECT_FALSE(CommonDefine::IsMirror);
    EXPECT_EQ(board->GetNode().RotationY(), 0);
    EXPECT_EQ(shooter->GetNode().RotationY(), 0);
    EXPECT_FALSE(board->alreadyMirror);
}

TEST_F(Debuffs, ANewDebuffOfTheOtherKindTakesOver) {
    ClearColouredRow(LineItemType::Green);
    // Set by hand to stand for a green row that was drawn. The debuff taking over must clear the
    // flag of the one it replaces as well as its effect.
    board->isRandomDisturb = true;
    ClearColouredRow(LineItemType::Blue);
    EXPECT_FALSE(play.curTwist.Enabled());
    EXPECT_FALSE(board->isRandomDisturb);
    EXPECT_TRUE(CommonDefine::IsMirror);
    EXPECT_EQ(board->lastLineItemType, LineItemType::Blue);
    board->alreadyMirror = true;
    ClearColouredRow(LineItemType::Green);
    EXPECT_TRUE(play.curTwist.Enabled());
    EXPECT_FALSE(CommonDefine::IsMirror);
    EXPECT_EQ(board->GetNode().RotationY(), 0);
    EXPECT_FALSE(board->alreadyMirror);
    // The green debuff gets its own full 8 s, not what was left of the blue one.
    EXPECT_FLOAT_EQ(board->specialDuration, 8);
}

TEST_F(Debuffs, ImmunityStopsEveryDebuffAndKeepsRedRowsClosed) {
    Select(SkillType::Immune, 30);
    SetEnergy(100);
    // A skill goes off on a clear with the energy at 100, so a plain row is spent first and the
    // coloured rows then meet immunity already running.
    ClearBottomRow();  // fires immunity
    ASSERT_TRUE(CommonDefine::isImmune);
    for (LineItemType kind : {LineItemType::Green, LineItemType::Blue, LineItemType::Orange}) {
        ClearColouredRow(kind);
        EXPECT_FALSE(board->isActiveSpecial);
        EXPECT_FALSE(play.curTwist.Enabled());
        EXPECT_FALSE(CommonDefine::IsMirror);
    }
    // Orange is last in the list, so the rows standing here are the ones its clear left behind.
    // With another kind last this check would say nothing about the swap.
    EXPECT_EQ(Row(0).tempValue, 2) << "no swap";
    // A red bottom row whose gap was filled keeps it when the next shot comes.
    SetRow(0, LineItemType::Red, 1);
    Row(0).Cell(1).SetShown(true);
    Fire(3);  // a miss
    // A miss adds a new row at the bottom, which moves the red row from index 0 to 1.
    ASSERT_EQ(Row(1).lineItemType, LineItemType::Red);
    EXPECT_TRUE(Row(1).Cell(1).IsShown());
}

TEST_F(Debuffs, BlockAbsorbsAColouredRowAndEmptiesTheBar) {
    for (LineItemType kind : {LineItemType::Orange, LineItemType::Green, LineItemType::Blue}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each kind needs a fresh run with a full bar, since the Block before it emptied the
        // energy.
        NewRun();
        Select(SkillType::Block);
        SetEnergy(100);
        ClearColouredRow(kind);
        EXPECT_EQ(Energy(), 0);
        // This tells something for orange, which would have made it 3. Green and blue leave the
        // gaps alone in either case.
        EXPECT_EQ(Row(0).tempValue, 2) << "gaps unchanged";
        EXPECT_FALSE(board->isActiveSpecial);
        EXPECT_FALSE(CommonDefine::IsMirror);
    }
}

TEST_F(Debuffs, AGreenOrBlueRowWhoseDebuffNeverStartsLetsTheNextOneBeDrawn) {
    // The draw holds a new disturbance back while one's row is on its way; a row stopped by immunity or
    // the Block skill must not hold it back for the rest of the run.
    for (SkillType skill : {SkillType::Immune, SkillType::Block}) {
        for (LineItemType kind : {LineItemType::Green, LineItemType::Blue}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(skill) << "/" << static_cast<int>(kind));
            NewRun();
            Select(skill, 30);
            SetEnergy(100);
            // Immunity has to be running before the coloured row goes, while Block is set off by
            // the clear of the coloured row itself.
            if (skill == SkillType::Immune) ClearBottomRow();  // fires immunity
            (kind == LineItemType::Blue ? board->alreadyMirror : board->isRandomDisturb) = true;
            ClearColouredRow(kind);
            ASSERT_FALSE(board->isActiveSpecial);
            EXPECT_FALSE(board->isRandomDisturb);
            EXPECT_FALSE(board->alreadyMirror);
        }
    }
}

TEST_F(Debuffs, ADebuffEndingSwitchesOffImmunityAndTheScoreSkill) {
    ClearColouredRow(LineItemType::Green);
    // Both values are set directly, without their skills, so that the end of the debuff is the
    // sole thing that can reset them.
    CommonDefine::isImmune = true;
    CommonDefine::GainScoreExtra = 2;
    board->specialDuration = 0.05f;
    RunFor(0.1f);
    EXPECT_FALSE(CommonDefine::isImmune);
    EXPECT_EQ(CommonDefine::GainScoreExtra, 1);
}

TEST_F(Debuffs, GameOverAndLeavingSwitchTheWaveOff) {
    ClearColouredRow(LineItemType::Green);
    ASSERT_TRUE(play.curTwist.Enabled());
    StartRunning();
    board->GameOver();
    EXPECT_FALSE(play.curTwist.Enabled());
    EXPECT_FALSE(board->isActiveSpecial);

    // The first half ended its wave through the game over, so leaving for the menu needs a run and
    // a wave of its own.
    NewRun();
    ClearColouredRow(LineItemType::Green);
    ASSERT_TRUE(play.curTwist.Enabled());
    board->BackToMain();
    EXPECT_FALSE(play.curTwist.Enabled());
}

TEST_F(Debuffs, AMissingDebuffRecordEndsTheDebuffAtOnce) {
    debuffs.clear();
    ClearColouredRow(LineItemType::Blue);
    EXPECT_EQ(board->specialDuration, 0);
    // With no record the duration is 0, so the debuff does start but the first bit of play time
    // ends it, and the mirror goes with it.
    RunFor(0.05f);
    EXPECT_FALSE(board->isActiveSpecial);
    EXPECT_FALSE(CommonDefine::IsMirror);
}

}  // namespace
