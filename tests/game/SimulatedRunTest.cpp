// Whole runs played by the simulated player on a headless board.
#include <gtest/gtest.h>

#include "game/record/PlayRandom.h"
#include "support/BoardFixture.h"
#include "support/SimulatedPlayer.h"

namespace {

using GameClient::GameState;

class SimulatedRun : public testsupport::BoardFixture {
  protected:
    // Plays until the first death (or the time limit); returns the seconds of play.
    float Play(float reaction, float limitSeconds, float wrongColumns = 0, unsigned playerSeed = 1) {
        NewRun();
        testsupport::SimulatedPlayer player(reaction, wrongColumns, playerSeed);
        const float played = PlayOn(player, limitSeconds);
        taps = player.Taps();
        return played;
    }
    // A whole first run as a new player meets it: the first life, the revive the first death offers
    // (free on a player's first day), and the second life. Returns the seconds of play.
    float PlayWithRevive(float reaction, float wrongColumns, unsigned playerSeed) {
        float played = Play(reaction, 600, wrongColumns, playerSeed);
        if (board->curGameState != GameState::Over) return played;
        Frames(120);  // the shake, then the revive dialog
        board->Revive();
        Frames(80);
        testsupport::SimulatedPlayer again(reaction, wrongColumns, playerSeed + 50);
        played += PlayOn(again, 600);
        return played;
    }
    float PlayOn(testsupport::SimulatedPlayer& player, float limitSeconds) {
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
        return played;
    }
    int taps = 0;
};

// A new player: slow to react (0.45 s) and in the wrong column one tap in twelve. Their first run,
// revive included, should last about a minute: long enough to learn the board, short enough to want
// another go. A good player (0.25 s, one wrong tap in fifty) lasts minutes.
TEST_F(SimulatedRun, ANewPlayersFirstRunLastsAboutAMinuteAndAGoodPlayersSeveral) {
    float novice = 0, good = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SeedRun(100 + seed);
        score.Reset();
        const float played = PlayWithRevive(0.45f, 0.08f, seed);
        EXPECT_GT(played, 40) << "seed " << seed << ": over before the player found their feet";
        EXPECT_LT(played, 120) << "seed " << seed << ": a beginner's run should not drag on";
        novice += played;
        SeedRun(100 + seed);
        score.Reset();
        good += PlayWithRevive(0.25f, 0.02f, seed);
    }
    RecordProperty("novice_mean_seconds", std::to_string(novice / 3));
    RecordProperty("good_mean_seconds", std::to_string(good / 3));
    EXPECT_GT(good / 3, 140) << "a good player should last minutes";
}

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

    SeedRun(99);
    score.Reset();
    const float first = Play(0.3f, 600);
    const int firstScore = score.scoreNumber;
    SeedRun(99);
    score.Reset();
    const float second = Play(0.3f, 600);
    EXPECT_FLOAT_EQ(first, second);
    EXPECT_EQ(score.scoreNumber, firstScore);
}

}  // namespace
