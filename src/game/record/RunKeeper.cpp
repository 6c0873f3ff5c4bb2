/*
 * Decides at set-up whether a run is recorded or replayed and drives the chosen side around each
 * board step. BeginRun comes first, then BeforeStep and AfterStep in pairs, then EndRun. While a
 * replay is unfinished it takes precedence; a resumed run that reaches its stop frame gets a
 * recorder and continues as a recorded run. EndRun also remembers the file that QueueWatch later
 * reads back.
 */
#include "game/record/RunKeeper.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/screen/Screen.h"
#include "engine/time/Clock.h"
#include "game/MoveBoardController.h"
#include "game/RunScore.h"
#include "game/record/BoardHash.h"
#include "game/record/PlayRandom.h"
#include "game/record/RunSettings.h"

namespace GameClient {

bool RunKeeper::BeginRun(const Setup& setup, GameState state, eng::Clock& clock) {
    // Closes a recording that is still open and drops a finished replay before either is replaced.
    EndRun(RunEnd::Left, 0);
    replayer_ = RunReplayer::TakeQueued();
    const eng::Screen& screen = eng::Screen::Main();
    if (replayer_) {
        const RunRecord& record = replayer_->Record();
        // The player's settings must be captured before the record's overwrite them. This is done
        // for watching alone; a resumed run keeps playing under its record's settings.
        if (replayer_->GetMode() == RunReplayer::Mode::Watch)
            settingsBefore_.settings = CaptureRunSettings({});
        std::string why;
        // Neither failed settings nor a different screen size stops the replay: both are just
        // logged.
        if (!ApplyRunSettings(record, why))
            eng::Log::Warning("replay: " + why + "; the settings now are used");
        const RunShape shape = RunShapeOf(record);
        if (shape.screenWidth != screen.Width() || shape.screenHeight != screen.Height())
            eng::Log::Warning("replay: the record's board was " + std::to_string(shape.screenWidth) + "x" +
                              std::to_string(shape.screenHeight) + " pixels, this one is " +
                              std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()));
        // Seed and lesson come from the record, not from `setup`, because the board must make the
        // same draws as it did then.
        PlayRandom::Seed(record.seed);
        eng::Log::Info("replay: a run of seed " + std::to_string(record.seed) + " to frame " +
                       std::to_string(replayer_->StopFrame()));
        return shape.lesson;
    }
    RunRecord header;
    header.seed = setup.seed;
    header.startedAt = eng::Clock::UnixNow();
    RunShape shape{setup.tvMode, setup.lessonDue, screen.Width(), screen.Height(), setup.skill};
    header.settings = CaptureRunSettings(shape);
    PlayRandom::Seed(header.seed);
    recorder_ = std::make_unique<RunRecorder>(RunRecordFolder(), header, state, clock.TimeScale());
    return setup.lessonDue;
}

void RunKeeper::BeforeStep(MoveBoardController& board, eng::Clock& clock) {
    if (Replaying())
        replayer_->EarlyStep(board, clock);
    else if (recorder_)
        recorder_->BeginFrame(board.curGameState, clock.TimeScale());
}

bool RunKeeper::AfterStep(const MoveBoardController& board, const RunScore& score, const EnergyBars& energy,
                          eng::Clock& clock, bool resultShown, const std::function<void()>& showResult) {
    if (Replaying()) {
        // Hashed on each replayed frame, unlike in recording, where the hash is taken at
        // intervals.
        const uint64_t hash = HashBoard(board, score, energy);
        replayer_->EndFrame(hash, score.scoreNumber, resultShown, showResult);
        if (!replayer_->Finished() || replayer_->GetMode() != RunReplayer::Mode::Resume) return false;
        const RunEvent* safePoint = replayer_->Record().LastHash();
        char line[160];
        std::snprintf(line, sizeof line,
                      "[Record] the run is back at frame %llu: board hash %016llx (recorded %016llx)",
                      static_cast<unsigned long long>(replayer_->StopFrame()),
                      static_cast<unsigned long long>(hash),
                      static_cast<unsigned long long>(safePoint ? safePoint->hash : 0));
        eng::Log::Info(line);
        // The run goes on from here, recorded in its own file again.
        recorder_ =
            std::make_unique<RunRecorder>(replayer_->File(), replayer_->UpToStop(),
                                          replayer_->StopFrame() + 1, board.curGameState, clock.TimeScale());
        return true;
    }
    if (recorder_) {
        // Hashing walks every row, so it is done once per kHashEvery frames and not before the run
        // has begun; other frames pass 0.
        const bool due = recorder_->Begun() && recorder_->Frame() % RunRecorder::kHashEvery == 0;
        recorder_->EndFrame(due ? HashBoard(board, score, energy) : 0, score.scoreNumber, board.curGameState,
                            clock.TimeScale());
    }
    return false;
}

void RunKeeper::EndRun(RunEnd how, int score) {
    if (recorder_ && !recorder_->Ended()) {
        recorder_->End(how, score);
        // A run left before it began clears the path, so QueueWatch then has nothing to offer. The
        // file must be read before the recorder is reset.
        lastEnded_ = recorder_->Begun() ? recorder_->File() : std::filesystem::path();
    }
    recorder_.reset();
    // An unfinished replay survives this call; StopReplay drops it.
    if (replayer_ && replayer_->Finished()) replayer_.reset();
}

bool RunKeeper::QueueWatch(bool halfSpeed) {
    if (lastEnded_.empty()) return false;
    RunRecordRead read = ReadRunRecordFile(lastEnded_.string());
    // The record must close with its End event. When it reads well but lacks one, the error text
    // is empty, hence the shorter warning.
    if (!read.record || !read.record->Ending()) {
        eng::Log::Warning("replay: the last run's record " + lastEnded_.filename().string() +
                          " cannot be watched" + (read.error.empty() ? "" : ": " + read.error));
        return false;
    }
    RunReplayer::Queue(std::move(*read.record), RunReplayer::Mode::Watch, lastEnded_, halfSpeed);
    return true;
}

void RunKeeper::StopReplay() {
    replayer_.reset();
    // Empty settings mean that nothing was saved. Clearing them after the restore keeps a second
    // call from applying them again.
    if (settingsBefore_.settings.empty()) return;
    std::string why;
    if (!ApplyRunSettings(settingsBefore_, why)) eng::Log::Warning("replay: " + why);
    settingsBefore_.settings.clear();
}

}  // namespace GameClient
