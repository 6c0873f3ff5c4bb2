// How long simulated players last in a whole first run on the real game screen: the screen opened as the
// start button opens it, every shot a mouse tap at the quarter the player chose, the revive taken on the
// revive dialog's video button. A new player (0.45 s to react, one tap in twelve in a wrong column) should
// last long enough to learn the board and want another go; a good one (0.25 s, one in fifty) for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/record/PlayRandom.h"
#include "support/GameScreenFixture.h"
#include "support/SimulatedPlayer.h"

namespace {

using GameClient::GameState;

class PlayerBands : public testsupport::GameScreenFixture {
  protected:
    struct Player {
        float reaction;
        float wrongColumns;
    };

    // Seconds of moving play in a first run (both lives), up to `limit`.
    float PlayFirstRun(Player who, unsigned seed, float limit) {
        eng::Random::Seed(200 + seed);
        GameClient::PlayRandom::Seed(200 + seed);
        // Each seed is a new player's very first run: the lesson again, today's free revive unused.
        GameClient::CommonDefine::SetFirstRunTaught(false);
        GameClient::CommonDefine::SetMaxScore(0);
        GameClient::CommonDefine::SetReviveTimeOneDay(0);
        if (GameClient::GamePanel::Ins() && !Panel().IsResultShown()) Panel().RestartGame();
        if (!GameClient::GamePanel::Ins()) Open();
        for (int wait = 0; wait < 600 && Panel().IsResultShown(); ++wait) {
            ClickPanel("RestartBtn");
            Frame();
        }
        Frames(30);
        testsupport::SimulatedPlayer player(who.reaction, who.wrongColumns, seed);
        float played = 0;
        bool down = false;
        EXPECT_TRUE(Board().lesson.HoldsBoard()) << "a first run begins with the lesson";
        while (played < limit && !Panel().IsResultShown()) {
            if (GameClient::ResurrenceBoard::Ins()) {
                ClickRevive("VideoButton");
                Frames(40);
                continue;
            }
            if (down) {
                Mouse(SDL_MOUSEBUTTONUP, lastX_);
                down = false;
            } else if (const int quarter = player.Decide(Board(), kFrame); quarter >= 0) {
                lastX_ = 1080.0f * (static_cast<float>(quarter) + 0.5f) / 4;
                Mouse(SDL_MOUSEBUTTONDOWN, lastX_);
                down = true;
            }
            Frame();
            if (Board().curGameState == GameState::Running && !Board().lesson.HoldsBoard()) played += kFrame;
        }
        EXPECT_TRUE(GameClient::CommonDefine::FirstRunTaught()) << "the lesson was played to its end";
        return played;
    }
    void Mouse(Uint32 type, float x) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = 1000;
        queued.push_back(e);
    }
    static float Median(std::vector<float> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    float lastX_ = 0;
};

TEST_F(PlayerBands, ANewPlayerLastsAboutAMinuteAndAGoodPlayerOverThreeMinutes) {
    const struct {
        const char* name;
        Player who;
        float low, high;
    } cases[] = {{"novice", {0.45f, 0.08f}, 40, 90}, {"good", {0.25f, 0.02f}, 180, 1e9f}};
    for (const auto& c : cases) {
        std::vector<float> lengths;
        for (unsigned seed = 1; seed <= 5; ++seed) {
            lengths.push_back(PlayFirstRun(c.who, seed, std::min(c.high, 200.0f) + 10));
            std::printf("%s seed %u: %.1f s, score %d\n", c.name, seed, lengths.back(), Panel().scoreNumber);
        }
        const float median = Median(lengths);
        RecordProperty(std::string(c.name) + "_median_seconds", std::to_string(median));
        EXPECT_GE(median, c.low) << c.name;
        EXPECT_LE(median, c.high) << c.name;
    }
}

}  // namespace
