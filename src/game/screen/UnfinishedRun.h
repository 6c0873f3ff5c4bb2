// A run the app did not see to its end (the system ended the app, it was killed, or it quit in the middle
// of play): the newest record in runs/ that began, carries a safe point and has no end. The main menu
// offers to continue it; continuing replays its record headless to the last safe point and leaves it
// paused on the pause card; declining (or starting a new run) ends it as a game over, counted in today's
// runs and the analytics as any other.
#pragma once

#include <filesystem>
#include <optional>

#include "game/record/RunRecord.h"

namespace GameClient {

struct UnfinishedRun {
    std::filesystem::path file;
    RunRecord record;
    int score = 0;  // at its last safe point

    // The newest record, when it is an unfinished run. A record that does not read is logged once and
    // left where it is.
    static std::optional<UnfinishedRun> Find();
    // The game screen's next run is this one, brought back.
    void Continue() const;
    // Ends it as a game over: the record's end written, today's run count and the analytics told.
    void Decline() const;
};

}  // namespace GameClient
