// Whole runs played by the simulated player on a headless board.
#include <gtest/gtest.h>

#include "support/BoardFixture.h"
#include "support/SimulatedPlayer.h"

namespace {

using GameClient::GameState;

class SimulatedRun : public testsupport::BoardFixture {
  protected:
    // Plays until the first death (or the time limit); returns the seconds of play.
    float Play(float reaction, float limitSeconds) {
        NewRun();
        testsupport::SimulatedPlayer player(reaction);
        const float dt = 1.0f / 60;
        float played = 0;
        while (played < limitSeconds && board->curGameState != GameState::Over) {
            const int quarter = player.Decide(*board, dt);
            if (quarter >= 0) {
                Tap(quarter);
                played += 2 * kFrame;
            } else {
                Frame(dt);
                played += dt;
            }
        }
        taps = player.Taps();
        return played;
    }
    int taps = 0;
};

TEST_F(SimulatedRun, AQuickPlayerLastsAWhileAndTheRisingSpeedEndsTheRun) {
    const float played = Play(0.25f, 600);
    RecordProperty("played_seconds", std::to_string(played));
    RecordProperty("score", std::to_string(score.scoreNumber));
    EXPECT_EQ(board->curGameState, GameState::Over);
    EXPECT_GT(played, 20) << "the run ended too soon";
    EXPECT_LT(played, 600);
    EXPECT_GT(score.scoreNumber, 40);
    EXPECT_GT(taps, score.scoreNumber / 2);
    Frames(40);
    EXPECT_EQ(revives, 1) << "the first death offers the revive";
}

TEST_F(SimulatedRun, ASlowerPlayerDiesSoonerAndTheSameSeedReplaysTheSameRun) {
    const float quick = Play(0.25f, 600);
    const int quickScore = score.scoreNumber;
    score.Reset();
    const float slow = Play(0.6f, 600);
    EXPECT_LT(slow, quick);
    EXPECT_LT(score.scoreNumber, quickScore);

    eng::Random::Seed(99);
    score.Reset();
    const float first = Play(0.3f, 600);
    const int firstScore = score.scoreNumber;
    eng::Random::Seed(99);
    score.Reset();
    const float second = Play(0.3f, 600);
    EXPECT_FLOAT_EQ(first, second);
    EXPECT_EQ(score.scoreNumber, firstScore);
}

}  // namespace
