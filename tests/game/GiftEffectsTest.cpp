// What the bought gifts do to a run, measured on the game screen as a player meets it: the run set up
// by the screen, started and played with the column keys, the revive taken and the replay pressed on the
// dialogs' buttons. Each gift's value goes in the way a bought level writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/FloatTip.h"
#include "game/LineItem.h"
#include "game/skills/PlaySkills.h"
#include "support/GameScreenFixture.h"
#include "support/SimulatedPlayer.h"

namespace {

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::LineItemType;

constexpr int kStartingSpeedGift = 0, kEnergyGift = 1, kComboGift = 6, kCalmColoursGift = 8,
              kReviveSlowGift = 12;

class GiftEffectsTest : public testsupport::GameScreenFixture {
  protected:
    GiftEffectsTest() {
        clearedListener = GameClient::Listener<GameClient::LineItem*>(
            [this](GameClient::LineItem* row) { ++cleared[row->lineItemType]; });
        events->OnGainEnergy.Append(clearedListener);
    }

    // A column key pressed for one frame: the screen quarter `quarter` from the left.
    void PressQuarter(int quarter) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_1 + quarter;
        queued.push_back(e);
        Frame();
        e.type = SDL_KEYUP;
        queued.push_back(e);
        Frame();
    }
    // The first key of a run (or of the life after a revive) goes into the bottom row's gap.
    void StartWithAShot() {
        const GameClient::LineItem& bottom = *Board().lineItems.front();
        int gap = 0;
        while (bottom.Cell(gap).IsShown()) ++gap;
        PressQuarter(gap);
        ASSERT_EQ(Board().curGameState, GameState::Running);
    }
    // Frames of play until a row reaches the shooter.
    int FramesUntilDeath() {
        int frames = 0;
        while (Board().curGameState == GameState::Running && frames < 60 * 120) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(Board().curGameState, GameState::Over);
        Seconds(1);  // the shake, then the revive dialog or the result
        return frames;
    }
    // A bought gift level, then a run that starts after it: the game screen opened, or else the run in
    // hand ended (left to run into the shooter), the revive declined and the result's replay pressed.
    void NextRunWithGift(int gift, float value) {
        CommonDefine::SetGiftParams(gift, value, 0);
        if (!GameClient::GamePanel::Ins()) {
            Open();
            return;
        }
        if (Board().curGameState == GameState::Running)
            FramesUntilDeath();
        else
            Seconds(1);  // a death just now: its shake, then the dialog
        if (GameClient::ResurrenceBoard::Ins()) {
            ASSERT_TRUE(ClickRevive("CancelButton"));
        }
        Seconds(1.2f);
        ASSERT_TRUE(ClickPanel("RestartBtn"));
        Frames(40);
        ASSERT_EQ(Board().curGameState, GameState::Start);
    }
    // Plays with the simulated player for `seconds` (or until the first death), every tap a key press.
    void PlayFor(float seconds, testsupport::SimulatedPlayer& player) {
        for (float played = 0; played < seconds && Board().curGameState != GameState::Over;) {
            const int quarter = player.Decide(Board(), kFrame);
            if (quarter >= 0) {
                PressQuarter(quarter);
                played += 2 * kFrame;
            } else {
                Frame();
                played += kFrame;
            }
        }
    }
    int ClearedRows() const {
        int rows = 0;
        for (const auto& [kind, count] : cleared) rows += count;
        return rows;
    }

    std::map<LineItemType, int> cleared;
    GameClient::Listener<GameClient::LineItem*> clearedListener;
};

TEST_F(GiftEffectsTest, TheStartingSpeedGiftSlowsTheStartByItsShareAndPutsTheFirstDeathOff) {
    std::map<float, float> startSpeed;
    std::map<float, int> deathFrame;
    for (float gift : {0.0f, 0.15f}) {
        NextRunWithGift(kStartingSpeedGift, gift);  // a gift counts from the next run on
        StartWithAShot();
        Frames(10);
        startSpeed[gift] = Board().realMoveSpeed;
        deathFrame[gift] = FramesUntilDeath() + 10;
    }
    EXPECT_NEAR(startSpeed[0.15f] / startSpeed[0.0f], 0.85f, 0.01f);
    // Play time adds the same to both, so the share shrinks as the run goes on; the death still comes
    // clearly later.
    EXPECT_GT(deathFrame[0.15f], deathFrame[0.0f] * 1.05) << deathFrame[0.0f];
}

TEST_F(GiftEffectsTest, TheReviveGiftKeepsTheSecondLifeSlowerForItsHoldThenEasesBack) {
    // Revives for free (the day's first), waits a while on the way (the dialog's time takes nothing off
    // the hold) and resumes with a shot.
    auto reviveAndResume = [this] {
        ASSERT_TRUE(ClickRevive("GoldButton"));
        Seconds(3);
        ASSERT_EQ(Board().curGameState, GameState::Start);
        StartWithAShot();
    };
    std::map<float, float> resumeSpeed;
    std::map<float, int> secondLife;
    for (float gift : {0.0f, 0.3f}) {
        CommonDefine::SetReviveTimeOneDay(0);  // the day's first revive is free
        NextRunWithGift(kReviveSlowGift, gift);
        StartWithAShot();
        FramesUntilDeath();
        reviveAndResume();
        Frames(30);
        // Without the opening ramp, which the two runs meet at slightly different points.
        resumeSpeed[gift] = Board().realMoveSpeed / Board().OpeningFactor();
        secondLife[gift] = FramesUntilDeath() + 30;
    }
    EXPECT_NEAR(resumeSpeed[0.3f] / resumeSpeed[0.0f], 0.7f, 0.02f);
    EXPECT_GT(secondLife[0.3f], secondLife[0.0f] * 1.15) << secondLife[0.0f];

    // A player who keeps the second life going is back on the plain speed law once the hold is over.
    CommonDefine::SetReviveTimeOneDay(0);
    NextRunWithGift(kReviveSlowGift, 0.3f);
    StartWithAShot();
    FramesUntilDeath();
    reviveAndResume();
    testsupport::SimulatedPlayer player(0.25f);
    const float hold = GameClient::MoveBoardController::kReviveSlowHold;
    PlayFor(hold - 1, player);
    ASSERT_EQ(Board().curGameState, GameState::Running);
    const auto plainLaw = [this] {
        return (Board().moveSpeed + Board().speedByScore) * 1.1f * Board().OpeningFactor();
    };
    EXPECT_NEAR(Board().realMoveSpeed / plainLaw(), 0.7f, 0.02f) << "still held";
    PlayFor(GameClient::MoveBoardController::kReviveSlowEase + 2, player);
    ASSERT_EQ(Board().curGameState, GameState::Running);
    EXPECT_NEAR(Board().realMoveSpeed / plainLaw(), 1.0f, 0.02f) << "eased back";
}

TEST_F(GiftEffectsTest, TheEnergyGiftRaisesTheEnergyOfEveryClear) {
    std::map<float, float> perRow;
    for (float gift : {0.0f, 0.25f}) {
        NextRunWithGift(kEnergyGift, gift);
        cleared.clear();
        testsupport::SimulatedPlayer player(0.3f);
        PlayFor(20, player);
        ASSERT_GT(ClearedRows(), 20);
        perRow[gift] = Panel().Skills()->energy.bottomLeft.CurrentHP() / static_cast<float>(ClearedRows());
    }
    EXPECT_NEAR(perRow[0.0f], 2.5f, 1e-3);
    EXPECT_NEAR(perRow[0.25f], 2.5f * 1.25f, 1e-3);
}

TEST_F(GiftEffectsTest, TheComboGiftKeepsTheStreakOfAnUnhurriedPlayerGoing) {
    std::map<float, int> longest;
    for (float gift : {0.0f, 2.0f}) {
        NextRunWithGift(kComboGift, gift);
        // A clear about every second (now and then a shot goes to waste and it takes two): longer than
        // the plain window of 0.7 s, well within the 2.7 s of the gift's second level.
        testsupport::SimulatedPlayer player(0.9f);
        for (int frame = 0; frame < 30 * 60 && Board().curGameState != GameState::Over; ++frame) {
            PlayFor(kFrame, player);
            longest[gift] = std::max(longest[gift], GameClient::FloatTip::instance->hitIndex);
        }
    }
    EXPECT_LE(longest[0.0f], 5);
    EXPECT_GE(longest[2.0f], 20);
}

TEST_F(GiftEffectsTest, TheCalmColoursGiftThinsOutTheColouredRowsOfHighScores) {
    // Runs of a good player that start at a high score, so every new row comes from the same share of
    // the draw; counted once the run's first rows (plain, made at its start) are gone.
    constexpr int kHighScore = 301, kFirstRows = 30;
    int runRows = 0, counted = 0, coloured = 0;
    GameClient::Listener<GameClient::LineItem*> counter([&](GameClient::LineItem* row) {
        if (++runRows <= kFirstRows) return;
        ++counted;
        coloured += row->lineItemType != LineItemType::Normal ? 1 : 0;
    });
    events->OnGainEnergy.Append(counter);
    std::map<float, double> share;
    for (float gift : {0.0f, 0.2f}) {
        counted = coloured = 0;
        for (unsigned run = 1; run <= 40 && counted < 8000; ++run) {
            NextRunWithGift(kCalmColoursGift, gift);
            runRows = 0;
            Panel().Score().scoreNumber = Board().Score = kHighScore;
            testsupport::SimulatedPlayer player(0.22f, 0.01f, run);
            PlayFor(900, player);
        }
        ASSERT_GE(counted, 8000);
        share[gift] = coloured / static_cast<double>(counted);
    }
    EXPECT_GT(share[0.0f], 0.2) << "a fair share of coloured rows without the gift";
    // The draw's coloured share is a fifth lower. On the board it comes to a little less, as the green
    // and blue rows are held back anyway while another disturbance is on its way.
    EXPECT_LT(share[0.2f] / share[0.0f], 0.93);
    EXPECT_GT(share[0.2f] / share[0.0f], 0.72);
}

}  // namespace
