// A deterministic stand-in for a player, for tests of whole runs: after each shot it waits its reaction
// time, then taps the screen quarter over the bottom row's first open cell (the quarter drawn over that
// column, so it follows a mirrored board), or now and then, at its own seeded odds, a wrong quarter. The
// board's speed grows with play time and the player's pace does not, so a run lasts a while and then ends.
// In the guided first run it taps where the finger points.
#pragma once

#include <random>

#include "game/GameState.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "progress/common/CommonDefine.h"

namespace testsupport {

class SimulatedPlayer {
  public:
    explicit SimulatedPlayer(float reactionSeconds, float wrongColumnChance = 0, unsigned seed = 1)
        : reaction_(reactionSeconds), wrongChance_(wrongColumnChance), odds_(seed) {}

    // The quarter to tap in this frame, or -1 to wait.
    int Decide(const GameClient::MoveBoardController& board, float dt) {
        wait_ -= dt;
        if (wait_ > 0 || board.lineItems.empty()) return -1;
        if (board.curGameState != GameClient::GameState::Running &&
            board.curGameState != GameClient::GameState::Start)
            return -1;
        const GameClient::LineItem& bottom = *board.lineItems.front();
        const int guided = board.lesson.GuidedColumn(board);
        for (int column = 0; column < GameClient::LineItem::kCells; ++column) {
            if (guided >= 0 ? column != guided : bottom.Cell(column).IsShown()) continue;
            wait_ = reaction_;
            ++taps_;
            if (wrongChance_ > 0 && std::uniform_real_distribution<float>(0, 1)(odds_) < wrongChance_) {
                column = (column + 1 + static_cast<int>(odds_() % 3)) % GameClient::LineItem::kCells;
                ++wrongTaps_;
            }
            return GameClient::CommonDefine::IsMirror ? 3 - column : column;
        }
        return -1;
    }
    int Taps() const { return taps_; }
    int WrongTaps() const { return wrongTaps_; }

  private:
    float reaction_;
    float wrongChance_;
    std::minstd_rand odds_;
    int wrongTaps_ = 0;
    float wait_ = 0;
    int taps_ = 0;
};

}  // namespace testsupport
