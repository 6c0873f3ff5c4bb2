/*
 * Replays one recorded run through the real game screen and turns the comparison into an exit
 * code. Load must succeed first, since it queues the record that the game screen will play; Step
 * then waits for the menu, starts the game once and polls RunReplayer for an outcome.
 */
#include "app/ReplayCheck.h"

#include <cstdio>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "game/record/RunReplayer.h"
#include "ui/menu/MainBoard.h"

namespace GameApp {

using GameClient::RunReplayer;

bool ReplayCheck::Load(const std::string& file) {
    GameClient::RunRecordRead read = GameClient::ReadRunRecordFile(file);
    if (!read.record) {
        eng::Log::Warning("replay: the record " + file + " is refused: " + read.error);
        std::fprintf(stderr, "gaprush: the record %s is refused: %s\n", file.c_str(), read.error.c_str());
        return false;
    }
    // A torn tail is not a refusal: the blocks before it are still replayed.
    if (read.tornTail)
        eng::Log::Info("replay: the record " + file + " ends in a block cut short; it is left out");
    RunReplayer::Queue(std::move(*read.record), RunReplayer::Mode::Check, file);
    return true;
}

void ReplayCheck::Step(eng::App& app) {
    if (!opened_) {
        // The menu settles for a few frames before the start button would answer a player.
        const GameClient::MainBoard* menu = GameClient::MainBoard::Ins();
        // Counts frames in a row: a missing or inactive menu resets it to 0, and the third active
        // frame passes.
        menuFrames_ = menu && menu->GetNode().ActiveInHierarchy() ? menuFrames_ + 1 : 0;
        if (menuFrames_ < 3) return;
        opened_ = true;
        GameClient::MainBoard::onStart();
        return;
    }
    const auto outcome = RunReplayer::LastOutcome();
    // Once quitting is requested, later frames stop here, so the result is printed once.
    if (!outcome || app.QuitRequested()) return;
    const bool same = outcome->hashesDiffering == 0 && outcome->score == outcome->recordedScore;
    exitCode_ = same ? 0 : 3;
    std::printf("replay: %d hashes checked, %d differ (first at frame %llu); score %d, recorded %d%s\n",
                outcome->hashesChecked, outcome->hashesDiffering,
                static_cast<unsigned long long>(outcome->firstDifferingFrame), outcome->score,
                outcome->recordedScore, outcome->ended ? "" : " (the run had not ended)");
    std::fflush(stdout);
    app.RequestQuit();
}

}  // namespace GameApp
