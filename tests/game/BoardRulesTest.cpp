// Filling, red rows, chains, the ten-row clear, the miss row and the hit streak, on a headless board.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "game/AudioManager.h"
#include "support/BoardFixture.h"

namespace {

using GameClient::CommonDefine;
using GameClient::LineItemState;
using GameClient::LineItemType;

// The run is laid out but not started, so the board does not scroll while shots are fired. Shots
// land and rows clear in this state as well.
class BoardRules : public testsupport::BoardFixture {
  protected:
    void SetUp() override { NewRun(); }
};

TEST_F(BoardRules, FillingTheBottomGapClearsTheRowWithItsRewards) {
    SetRow(0, LineItemType::Normal, 2);
    SetRow(1, LineItemType::Normal, 0);
    const int rowsBefore = static_cast<int>(board->lineItems.size());
    // Kept as an address, because after the clear Row(0) must be this very object and not a new
    // row with the same look.
    GameClient::LineItem* second = &Row(1);
    Fire(2);
    EXPECT_EQ(&Row(0), second) << "the cleared row left, the next one is the bottom row now";
    EXPECT_EQ(static_cast<int>(board->lineItems.size()), rowsBefore) << "a new row came on top";
    EXPECT_EQ(score.scoreNumber, 1);
    EXPECT_EQ(energyEvents, 1);
    EXPECT_EQ(board->Score, 1);
    EXPECT_TRUE(board->isshortPause);
    // The cells are held twice, by row and by column. Both lists must drop the cleared row
    // together, or later shots would meet cells that are no longer on the board.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(board->columnItems[k].front(), Row(0).lineItems[k]);
}

TEST_F(BoardRules, AFilledRowAboveTheBottomWaitsAndThenClearsInTheSameShot) {
    SetRow(0, LineItemType::Normal, 3);
    SetRow(1, LineItemType::Normal, 3);
    SetRow(2, LineItemType::Normal, 0);
    Fire(3);  // climbs through both gaps, stops under row 2: fills row 1
    EXPECT_EQ(Row(1).lineItemState, LineItemState::Filled);
    EXPECT_EQ(score.scoreNumber, 0) << "a full row waits until every row below it is gone";
    // The second block finds row 1 closed and fills row 0. That frees the full row above it, so
    // one shot scores for both.
    Fire(3);
    EXPECT_EQ(score.scoreNumber, 2);
}

TEST_F(BoardRules, AChainOfThreePushesTheRedLineWhenThePassReachesTheFirstUnfilledRow) {
    SetRow(0, LineItemType::Normal, 3);
    SetRow(1, LineItemType::Normal, 3);
    SetRow(2, LineItemType::Normal, 3);
    SetRow(3, LineItemType::Normal, 0);
    // The first two shots fill row 2 and then row 1, and both wait. The third fills row 0 and sets
    // off a chain of three.
    Fire(3);
    Fire(3);
    ASSERT_EQ(score.scoreNumber, 0);
    scene.redLine->SetWorldPosition({0, board->redLineEndY, 0});
    int multyHitAtPush = 0;
    // multyHit is back at 0 by the time Fire returns, so the hook is used to read it in the middle
    // of the pass, when the first unfilled row is reached.
    board->hooks.applyDebuff = [&](GameClient::LineItem&) { multyHitAtPush = board->multyHit; };
    const int soundsBefore = scene.audio->SfxPlayer.RequestCount();
    Fire(3);
    EXPECT_EQ(score.scoreNumber, 3);
    EXPECT_EQ(multyHitAtPush, 3);
    // Three rows at once sound as one clear, not three stacked on each other.
    EXPECT_EQ(scene.audio->SfxPlayer.RequestCount() - soundsBefore, 1);
    EXPECT_EQ(scene.audio->SfxPlayer.LastRequested(), values.clearSound);
    EXPECT_EQ(board->multyHit, 0);
    Frames(40);
    const float bottom = board->BottomCellWorldY();
    // The line goes to the height of the bottom row, but no higher than limitYTop plus the margin
    // once that row stands at or above limitYTop.
    const float expected = bottom >= board->limitYTop ? board->limitYTop + values.redLinePushMargin : bottom;
    EXPECT_NEAR(scene.redLine->WorldPosition().y, expected, 0.3f);
}

TEST_F(BoardRules, ASingleClearDoesNotPushTheRedLine) {
    SetRow(0, LineItemType::Normal, 1);
    SetRow(1, LineItemType::Normal, 0);
    const float y = board->redLineEndY;
    scene.redLine->SetWorldPosition({0, y, 0});
    // Clears one row and stops at the unfilled row above it. A chain of one must leave the line
    // where it is.
    Fire(1);
    Fire(0);
    Frames(30);
    EXPECT_NEAR(scene.redLine->WorldPosition().y, y, 1e-4) << "the board is not running, so the line stands";
}

TEST_F(BoardRules, ARedRowFilledHigherUpReopensAtTheBottomAndTakesTwoHitsThere) {
    SetRow(0, LineItemType::Normal, 2);
    SetRow(1, LineItemType::Red, 2);
    SetRow(2, LineItemType::Normal, 0);
    Fire(2);  // fills the red row while it is row 1
    EXPECT_EQ(ShownCells(1), 4);
    EXPECT_EQ(Row(1).lineItemState, LineItemState::Unfilled) << "a red row cannot fill above the bottom";
    Fire(2);  // fills row 0, which clears; the repeated pass reopens the red gap and counts one hit
    ASSERT_EQ(score.scoreNumber, 1);
    ASSERT_EQ(Row(0).lineItemType, LineItemType::Red);
    // The block that closed this gap higher up did not count as a fill. At the bottom the gap
    // opens again with one of the two hits taken, so a single further shot clears the row.
    EXPECT_FALSE(Row(0).Cell(2).IsShown());
    EXPECT_EQ(Row(0).desCount, 1);
    Fire(2);
    EXPECT_EQ(score.scoreNumber, 2);
}

TEST_F(BoardRules, RedBottomRowGreysOnTheFirstHitAndFillsOnTheSecond) {
    SetRow(0, LineItemType::Red, 3);
    SetRow(1, LineItemType::Normal, 0);
    Fire(3);
    EXPECT_EQ(Row(0).lineItemType, LineItemType::Red);
    EXPECT_EQ(Row(0).desCount, 1);
    EXPECT_FALSE(Row(0).Cell(3).IsShown()) << "the first hit keeps the gap open";
    EXPECT_EQ(score.scoreNumber, 0);
    Fire(3);
    EXPECT_EQ(score.scoreNumber, 1) << "the second hit fills and clears it";
}

TEST_F(BoardRules, WithTheBlockSkillReadyARedRowFillsWithOneHitAnywhere) {
    // The skill has to be chosen and its energy full. The fixture's energy hooks are replaced to
    // report a full bar and to count how often it is spent.
    CommonDefine::SetSelectedSkillID(2);
    int resets = 0;
    board->hooks.isEnergyFull = [] { return true; };
    board->hooks.resetEnergy = [&] { ++resets; };
    SetRow(0, LineItemType::Normal, 2);
    SetRow(1, LineItemType::Red, 2);
    SetRow(2, LineItemType::Normal, 0);
    Fire(2);
    EXPECT_EQ(Row(1).lineItemState, LineItemState::Filled);
    // The red row filled above the bottom with one hit, and that costs the energy exactly once.
    EXPECT_EQ(resets, 1);
}

TEST_F(BoardRules, AMissAddsAOneCellRowAtTheBottomAndEndsTheStreak) {
    SetRow(0, LineItemType::Normal, 1);
    SetRow(1, LineItemType::Normal, 0);
    // The streak and its tip are given something to lose, otherwise the zeros checked below would
    // hold without the miss.
    board->comboHit = 3;
    scene.floatTip->Show({0, 0, 0});
    GameClient::LineItem* oldBottom = &Row(0);
    const size_t rows = board->lineItems.size();
    Fire(0);  // the bottom cell of column 0 is shown
    ASSERT_EQ(board->lineItems.size(), rows + 1);
    EXPECT_EQ(&Row(1), oldBottom);
    EXPECT_EQ(ShownCells(0), 1);
    EXPECT_TRUE(Row(0).Cell(0).IsShown());
    EXPECT_EQ(Row(0).Cell(0).itemType, GameClient::ItemState::Stand);
    // The new row goes one interval under the old bottom row, which stays in the list as row 1.
    EXPECT_NEAR(Row(1).GetNode().LocalPosition().y - Row(0).GetNode().LocalPosition().y, values.itemInterval,
                1e-3);
    EXPECT_EQ(board->comboHit, 0);
    EXPECT_EQ(scene.floatTip->hitIndex, 0);
    EXPECT_EQ(scene.audio->SfxPlayer.LastRequested(), values.missSound);
    // A row put in at the bottom moves every other row up by one place, so all the indices have to
    // be renumbered.
    for (int i = 0; i < static_cast<int>(board->lineItems.size()); ++i) EXPECT_EQ(Row(i).lineIndex, i);
}

TEST_F(BoardRules, TheTenRowClearFollowsTheConfiguredChainCountOnly) {
    struct Case {
        int clearScreenNum;
        int chainClears;
        int expectedScore;
    };
    // With the count at 5, the fifth clear of a chain takes ten more rows: 5 + 10 = 15. A count of
    // -1 turns this off, and a chain of 4 stays short of it. All of these rows score 1, as the
    // streak is below 31.
    for (const Case c : {Case{5, 5, 15}, Case{-1, 5, 5}, Case{5, 4, 4}}) {
        SCOPED_TRACE(c.clearScreenNum);
        NewRun();
        eng::Preferences::Main().SetInt(CommonDefine::kClearScreenNumKey, c.clearScreenNum);
        score.Reset();
        for (int i = 0; i < c.chainClears; ++i) board->RemoveBottomRow(true);
        EXPECT_EQ(score.scoreNumber, c.expectedScore);
        EXPECT_EQ(energyEvents, c.expectedScore) << "every cleared row gives its energy";
        // The counter runs on from case to case, so it is cleared here by hand.
        energyEvents = 0;
    }
}

TEST_F(BoardRules, StreakMultiplierBoundaries) {
    struct Case {
        int hits, times;
    };
    // Both sides of each step are tried: 30 and 31, 60 and 61, 100 and 101. Above 100 the
    // multiplier stays at 4.
    for (const Case c : {Case{0, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {100, 3}, {101, 4}, {500, 4}})
        EXPECT_EQ(GameClient::FloatTip::MultiplierFor(c.hits), c.times) << c.hits;
}

TEST_F(BoardRules, TheThirtyFirstRowOfAStreakIsTheFirstToScoreTwo) {
    // Thirty rows at 1 point make 30. The next row already counts with the multiplier it brings
    // about, so it adds 2 and the total is 32.
    for (int i = 0; i < 30; ++i) board->RemoveBottomRow(true);
    EXPECT_EQ(score.scoreNumber, 30);
    board->RemoveBottomRow(true);
    EXPECT_EQ(score.scoreNumber, 32);
    EXPECT_EQ(CommonDefine::ScoreTimes, 2);
    // The streak window: 0.3 s of shrinking and 0.4 s of the timer bar, then the multiplier drops.
    Frames(static_cast<int>(0.65f / kFrame));
    EXPECT_EQ(CommonDefine::ScoreTimes, 2);
    Frames(static_cast<int>(0.1f / kFrame));
    EXPECT_EQ(CommonDefine::ScoreTimes, 1);
    EXPECT_EQ(scene.floatTip->hitIndex, 0);
}

TEST_F(BoardRules, TheSameSkillScoresOnePerRowWhateverTheStreak) {
    CommonDefine::isSameType = true;
    for (int i = 0; i < 40; ++i) board->RemoveBottomRow(true);
    // With the streak multiplier the same 40 rows would make 30 * 1 + 10 * 2 = 50.
    EXPECT_EQ(score.scoreNumber, 40);
}

TEST_F(BoardRules, AShotAfterTheRunEndedChangesNothing) {
    SetRow(0, LineItemType::Normal, 1);
    StartRunning();
    // Needs the running board from the line above, since GameOver is refused in Start.
    board->GameOver();
    const size_t rows = board->lineItems.size();
    // The two shots would do different things in a live run: column 1 has the gap and would fill
    // the row, column 0 is closed and would add a miss row. Neither may happen now.
    Fire(1);
    Fire(0);
    EXPECT_EQ(board->lineItems.size(), rows);
    EXPECT_EQ(score.scoreNumber, 0);
    EXPECT_EQ(ShownCells(0), 3);
}

TEST_F(BoardRules, ClearedCoinsAreCreditedAtOnceAndFlyOff) {
    GameClient::LineItem& bottom = Row(0);
    SetRow(0, LineItemType::Normal, 2);
    // Put on by hand, because no coins are drawn at a score of 0. It hangs on cell 1, away from
    // the gap in column 2.
    eng::Node* coinNode = board->coinPool->Get();
    coinNode->SetParent(&bottom.Cell(1).GetNode(), false);
    bottom.coin = coinNode->GetBehaviour<GameClient::Coin>();
    bottom.coin->Init();
    CommonDefine::GainCoinExtra = 2;
    Fire(2);
    // One coin times the extra of 2. The credit is checked before any flight frame, so it does not
    // depend on the coin reaching its end.
    EXPECT_EQ(coinsCredited, 2);
    EXPECT_EQ(score.coinNumber, 2);
    // The coin moves from its cell to the shooter, because the cleared row leaves the board while
    // the coin still has to fly.
    EXPECT_EQ(coinNode->Parent(), &shooter->GetNode());
    const float y = coinNode->WorldPosition().y;
    Frames(12);
    EXPECT_GT(coinNode->WorldPosition().y, y);
    Frames(130);
    EXPECT_FALSE(coinNode->ActiveSelf()) << "back in the coin pool after its flight";
    EXPECT_EQ(coinNode->Parent(), board->coinPool->Holder());
}

}  // namespace
