/*
 * Feeds a record's events back into the board and compares the hashes on the way. Each frame runs
 * EarlyStep, GestureStep and EndFrame on the same frame_; the first two only look at the events
 * from next_ on, and EndFrame alone moves next_ and frame_ forward. A replay is handed over
 * through Queue and TakeQueued, and Finish leaves its outcome in a static that outlives it.
 */
#include "game/record/RunReplayer.h"

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "game/MoveBoardController.h"
#include "game/ShooterController.h"
#include "game/TouchGesture.h"

namespace GameClient {

namespace {

// Hash and End belong to neither this phase nor the gesture phase; EndFrame deals with them after
// the step.
bool IsEarly(RunEventKind kind) {
    return kind == RunEventKind::State || kind == RunEventKind::Revive || kind == RunEventKind::TimeScale;
}

bool IsGesture(RunEventKind kind) {
    return kind == RunEventKind::Fire || kind == RunEventKind::FireRest || kind == RunEventKind::Begin ||
           kind == RunEventKind::KeyState;
}

}  // namespace

void RunReplayer::Queue(RunRecord record, Mode mode, std::filesystem::path file, bool halfSpeed) {
    // A replay still waiting is replaced, so the last one queued is the one taken.
    queued_ = std::make_unique<RunReplayer>(std::move(record), mode, std::move(file));
    queued_->halfSpeed_ = halfSpeed;
}

std::unique_ptr<RunReplayer> RunReplayer::TakeQueued() {
    // The pointer is read before the move empties queued_. A second call returns null and leaves
    // active_ as it was.
    if (queued_) active_ = queued_.get();
    return std::move(queued_);
}

RunReplayer::RunReplayer(RunRecord record, Mode mode, std::filesystem::path file)
    : record_(std::move(record)), mode_(mode), file_(std::move(file)) {
    // Resume passes over the run's end and stops at the last hash. With hashes up to frame 480 and
    // the end at 530, Check and Watch stop at 530 and Resume at 480. With neither event the stop
    // is 0, and the replay finishes in its first EndFrame.
    const RunEvent* stop = mode_ != Mode::Resume ? record_.Ending() : nullptr;
    if (!stop) stop = record_.LastHash();
    stopFrame_ = stop ? stop->frame : 0;
    if (const RunEvent* ending = record_.Ending())
        outcome_.recordedScore = static_cast<int>(ending->a);
    else if (const RunEvent* hash = record_.LastHash())
        outcome_.recordedScore = static_cast<int>(hash->a);
}

RunReplayer::~RunReplayer() {
    if (active_ == this) active_ = nullptr;
}

// Leaves next_ alone, since both phases and EndFrame go over the same events. If frame 120 holds
// Fire, TimeScale and Hash, EarlyStep applies the TimeScale, GestureStep the Fire, and EndFrame
// checks the Hash. The scan stops at the first later frame, so it relies on events being in frame
// order.
template <typename Apply>
void RunReplayer::ApplyAt(bool (*phase)(RunEventKind), Apply&& apply) {
    // Events of one frame keep their recorded order within each phase.
    for (size_t i = next_; i < record_.events.size() && record_.events[i].frame <= frame_; ++i) {
        const RunEvent& e = record_.events[i];
        if (e.frame == frame_ && phase(e.kind)) apply(e);
    }
}

void RunReplayer::EarlyStep(MoveBoardController& board, eng::Clock& clock) {
    if (finished_) return;
    active_ = this;
    ApplyAt(&IsEarly, [&](const RunEvent& e) {
        switch (e.kind) {
            case RunEventKind::State:
                board.ReplayState(static_cast<GameState>(e.a));
                break;
            case RunEventKind::Revive:
                board.Revive();
                break;
            case RunEventKind::TimeScale:
                clock.SetTimeScale(static_cast<float>(e.a) / 1000);
                break;
            default:
                break;
        }
    });
}

void RunReplayer::GestureStep(ShooterController& shooter) {
    if (finished_) return;
    ApplyAt(&IsGesture, [&](const RunEvent& e) {
        MoveBoardController* board = MoveBoardController::instance;
        switch (e.kind) {
            case RunEventKind::Begin:
                BeginRunOnFirstInput();
                break;
            case RunEventKind::Fire:
                shooter.Shoot(static_cast<int>(e.a));
                break;
            case RunEventKind::FireRest:
                // The event holds the column in a and the blocks in b, while ShootMulty takes the
                // blocks first.
                shooter.ShootMulty(static_cast<int>(e.b), static_cast<int>(e.a));
                break;
            case RunEventKind::KeyState:
                if (board) board->ReplayState(static_cast<GameState>(e.a));
                break;
            default:
                break;
        }
    });
}

void RunReplayer::EndFrame(uint64_t hash, int score, bool resultShown,
                           const std::function<void()>& showResult) {
    if (finished_) return;
    // Still the score of the frame before, needed below for a run that was left.
    const int scoreBefore = outcome_.score;
    for (; next_ < record_.events.size() && record_.events[next_].frame <= frame_; ++next_) {
        const RunEvent& e = record_.events[next_];
        if (e.frame != frame_) continue;
        if (e.kind == RunEventKind::Hash) {
            ++outcome_.hashesChecked;
            if (e.hash != hash || e.a != score) {
                // Only the first difference is logged with its frame; later ones are just counted,
                // as a board that has drifted tends to differ at each hash after it.
                if (outcome_.hashesDiffering++ == 0) {
                    outcome_.firstDifferingFrame = frame_;
                    eng::Log::Warning("replay: the board differs from the record at frame " +
                                      std::to_string(frame_) + " (score " + std::to_string(score) +
                                      ", recorded " + std::to_string(e.a) + ")");
                }
            }
        } else if (e.kind == RunEventKind::End) {
            outcome_.ended = true;
            // A run left is noted as the next frame begins: the board it left is the one of the frame before.
            if (e.b == static_cast<int64_t>(RunEnd::Left)) {
                outcome_.score = scoreBefore;
                Finish();
                return;
            }
            // Only a check brings up the result here; a watched replay must not end the run again.
            if (!resultShown && showResult && mode_ == Mode::Check) showResult();
        }
    }
    outcome_.score = score;
    if (frame_ >= stopFrame_) Finish();
    // Counts on after Finish too: when the replay stops at 480, Frame() gives 481, the first frame
    // not replayed.
    ++frame_;
}

void RunReplayer::Finish() {
    finished_ = true;
    lastOutcome_ = outcome_;
    eng::Log::Info("replay: " + std::to_string(outcome_.hashesChecked) + " hashes checked, " +
                   std::to_string(outcome_.hashesDiffering) + " differ; score " +
                   std::to_string(outcome_.score) + ", recorded " + std::to_string(outcome_.recordedScore) +
                   " (frame " + std::to_string(frame_) + ")");
    if (active_ == this) active_ = nullptr;
}

// Copies the whole record to keep its seed, start and settings, then refills the events. Those of
// the stop frame itself stay, its hash among them; the End goes, so that new events can follow.
RunRecord RunReplayer::UpToStop() const {
    RunRecord kept = record_;
    kept.events.clear();
    for (const RunEvent& e : record_.events)
        if (e.frame <= stopFrame_ && e.kind != RunEventKind::End) kept.events.push_back(e);
    return kept;
}

}  // namespace GameClient
