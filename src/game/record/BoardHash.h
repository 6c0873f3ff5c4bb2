// A 64-bit digest of what a run's board is now: its state, speed, clocks, skill and debuff timers, every
// row (kind, state, gaps, place) and the run's score, coins and energy. Two boards that hash alike play on
// alike; the record carries it every few seconds so a replay can show that it reached the same board.
// Places are read below the shaken parent, so the shake's own random jitter does not count.
#pragma once

#include <cstdint>

namespace GameClient {

class MoveBoardController;
class RunScore;
class EnergyBars;

uint64_t HashBoard(const MoveBoardController& board, const RunScore& score, const EnergyBars& energy);

}  // namespace GameClient
