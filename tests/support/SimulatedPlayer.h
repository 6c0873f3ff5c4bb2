// A deterministic stand-in for a player, for tests of whole runs: after each shot it waits its reaction
// time, then taps the screen quarter over the bottom row's first open cell (the quarter drawn over that
// column, so it follows a mirrored board). The board's speed grows with play time and the player's pace
// does not, so a run lasts a while and then ends.
#pragma once

#include "game/CommonDefine.h"
#include "game/GameState.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"

namespace testsupport {

class SimulatedPlayer {
  public:
    explicit SimulatedPlayer(float reactionSeconds) : reaction_(reactionSeconds) {}

    // The quarter to tap in this frame, or -1 to wait.
    int Decide(const GameClient::MoveBoardController& board, float dt) {
        wait_ -= dt;
        if (wait_ > 0 || board.lineItems.empty()) return -1;
        if (board.curGameState != GameClient::GameState::Running &&
            board.curGameState != GameClient::GameState::Start)
            return -1;
        const GameClient::LineItem& bottom = *board.lineItems.front();
        for (int column = 0; column < GameClient::LineItem::kCells; ++column) {
            if (bottom.Cell(column).IsShown()) continue;
            wait_ = reaction_;
            ++taps_;
            return GameClient::CommonDefine::IsMirror ? 3 - column : column;
        }
        return -1;
    }
    int Taps() const { return taps_; }

  private:
    float reaction_;
    float wait_ = 0;
    int taps_ = 0;
};

}  // namespace testsupport
