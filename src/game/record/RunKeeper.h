// The game screen's side of the run record: at a run's set-up it either starts recording the run (a new
// seed and the settings now) or takes the replay queued for it (the record's seed and settings back in
// place); around the board's step each frame it hands the recorder or the replayer what it needs. The
// game screen calls it at four points: set-up, before the board's step, after it, and the run's end.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "game/record/RunRecorder.h"
#include "game/record/RunReplayer.h"

namespace eng {
class Clock;
}

namespace GameClient {

class MoveBoardController;
class RunScore;
class EnergyBars;
struct Skill;

class RunKeeper {
  public:
    struct Setup {
        bool tvMode = false;
        bool lessonDue = false;
        const Skill* skill = nullptr;
        uint64_t seed = 0;  // the run's seed (NextRunSeed); a replay takes its record's instead
    };

    // Before the board sets its run up (a run still recorded is left first). Returns whether the run is
    // the guided first run.
    bool BeginRun(const Setup& setup, GameState state, eng::Clock& clock);
    // Before the board's step: the replay's events of this frame, or the recorder's look at what changed.
    void BeforeStep(MoveBoardController& board, eng::Clock& clock);
    // After it. Returns true on the frame a resumed run reached its last safe point (the screen pauses it).
    bool AfterStep(const MoveBoardController& board, const RunScore& score, const EnergyBars& energy,
                   eng::Clock& clock, bool resultShown, const std::function<void()>& showResult);
    void EndRun(RunEnd how, int score);

    // The last run that ended here, to be watched again: its record's file, if it was recorded.
    const std::filesystem::path& LastEndedFile() const { return lastEnded_; }
    // Queues the last ten seconds of the last ended run for the next BeginRun; false when there is none.
    bool QueueWatch(bool halfSpeed);
    // A replay stops where it is (the player skipped it).
    void StopReplay();

    bool Replaying() const { return replayer_ && !replayer_->Finished(); }
    RunRecorder* Recorder() const { return recorder_.get(); }

  private:
    std::unique_ptr<RunRecorder> recorder_;
    std::unique_ptr<RunReplayer> replayer_;
    std::filesystem::path lastEnded_;
    // The settings before a watched replay put its record's in place; back when it stops.
    RunRecord settingsBefore_;
};

}  // namespace GameClient
