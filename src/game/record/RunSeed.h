// Where a run's seed comes from. Every run starts from the seed this hands out: one chosen for it
// beforehand (today's board, say) or else a fresh draw from the process generator (so `--seed N` still
// makes a whole session repeatable). The seed is recorded with the run.
#pragma once

#include <cstdint>
#include <optional>

namespace GameClient {

class RunSeed {
  public:
    // The next run the game screen sets up starts from `seed` (once).
    static void ChooseNext(uint64_t seed) { chosen_ = seed; }
    // The seed of a run being set up now: the chosen one, else a fresh one.
    static uint64_t Take();

  private:
    static inline std::optional<uint64_t> chosen_;
};

}  // namespace GameClient
