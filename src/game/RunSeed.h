// The one choice of a run's seed, made as each run begins.
#pragma once

#include <cstdint>
#include <optional>

#include "util/BoardDay.h"

namespace GameClient {

struct RunSeed {
    uint64_t seed = 0;
    std::optional<BoardDay> day;  // the day's board the run plays; none for a fresh board
};

// The seed of the next run: the chosen day's board (today's, picked on the main menu, or the board the
// game was started with) when there is one, else a fresh draw of the game's generator, so that a run
// started with --seed repeats.
RunSeed NextRunSeed();

}  // namespace GameClient
