// Plays a run's record again on the game screen's board: the events go in at their frames, at the point
// of the frame where they happened (a pause, a revive or the clock before the board's step; shots where
// the input handlers fire), and the board's hash is compared wherever the record carries one. Live input
// does not reach the board meanwhile.
//
// Three uses: Check plays a record to its end and says whether every hash and the score matched
// (`gaprush --replay FILE`); Resume brings a killed run back to its last safe point, then the run goes on
// recorded in the same file; Watch draws the last ten seconds of a finished run again (the result
// screen), up to its end and without ending it a second time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "game/record/RunRecord.h"

namespace eng {
class Clock;
}

namespace GameClient {

class MoveBoardController;
class ShooterController;

class RunReplayer {
  public:
    enum class Mode { Check, Resume, Watch };
    // What the result screen's replay shows: the last ten seconds of play.
    static constexpr uint64_t kWatchFrames = 600;

    struct Outcome {
        int hashesChecked = 0;
        int hashesDiffering = 0;
        uint64_t firstDifferingFrame = 0;
        bool ended = false;      // the record's end was reached
        int recordedScore = -1;  // at the record's end (or its last hash, for a run that did not end)
        int score = -1;          // the replay's, at the same frame
    };

    // The replay the next run of the game screen plays instead of a new run.
    static void Queue(RunRecord record, Mode mode, std::filesystem::path file = {}, bool halfSpeed = false);
    static std::unique_ptr<RunReplayer> TakeQueued();
    static RunReplayer* Active() { return active_; }
    // What the last replay found (the app reports it and quits after a check).
    static std::optional<Outcome> LastOutcome() { return lastOutcome_; }

    RunReplayer(RunRecord record, Mode mode, std::filesystem::path file);
    ~RunReplayer();
    RunReplayer(const RunReplayer&) = delete;
    RunReplayer& operator=(const RunReplayer&) = delete;

    const RunRecord& Record() const { return record_; }
    Mode GetMode() const { return mode_; }
    const std::filesystem::path& File() const { return file_; }
    // The frame the replay stops after: the record's end for a check, its last safe point to resume.
    uint64_t StopFrame() const { return stopFrame_; }
    // The frames up to this one step at once, undrawn (all of them, but for a watched replay, whose last
    // ten seconds are drawn).
    uint64_t FastUntil() const {
        return mode_ == Mode::Watch && stopFrame_ > kWatchFrames ? stopFrame_ - kWatchFrames
               : mode_ == Mode::Watch                            ? 0
                                                                 : stopFrame_;
    }
    // A watched replay at half speed: the frame loop steps the scene every other frame.
    bool HalfSpeed() const { return halfSpeed_; }
    uint64_t Frame() const { return frame_; }
    bool Finished() const { return finished_; }

    void EarlyStep(MoveBoardController& board, eng::Clock& clock);
    void GestureStep(ShooterController& shooter);
    // After the board's step. `showResult` ends a run whose record ends here and whose board did not.
    void EndFrame(uint64_t hash, int score, bool resultShown, const std::function<void()>& showResult);
    // The record up to the stop frame (what a resumed run's file holds again).
    RunRecord UpToStop() const;
    const Outcome& Result() const { return outcome_; }

  private:
    template <typename Apply>
    void ApplyAt(bool (*phase)(RunEventKind), Apply&& apply);
    void Finish();

    static inline RunReplayer* active_ = nullptr;
    static inline std::unique_ptr<RunReplayer> queued_;
    static inline std::optional<Outcome> lastOutcome_;
    RunRecord record_;
    Mode mode_;
    std::filesystem::path file_;
    uint64_t stopFrame_ = 0;
    uint64_t frame_ = 1;
    size_t next_ = 0;
    bool finished_ = false;
    bool halfSpeed_ = false;
    Outcome outcome_;
};

}  // namespace GameClient
