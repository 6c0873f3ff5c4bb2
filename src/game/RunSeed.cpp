/*
 * Picks a run's seed: a chosen day's board gives its own seed and day, otherwise the shared
 * generator is advanced by one draw.
 */
#include "game/RunSeed.h"

#include "client/Client.h"
#include "engine/random/Random.h"
#include "progress/today/TodayBoardModule.h"

namespace GameClient {

RunSeed NextRunSeed() {
    const Client* client = Client::Ins();
    const TodayBoardModule* today = client ? client->TodayBoard : nullptr;
    if (today)
        if (const std::optional<BoardDay> day = today->ChosenBoard()) return {day->Seed(), day};
    return {eng::Random::Engine()(), std::nullopt};
}

}  // namespace GameClient
