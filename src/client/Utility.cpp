/*
 * Runs three kinds of callback from one per-frame Update(): delays first, then, when the gate and
 * the one-second throttle allow, day-stamp timers and interval timers. Callbacks may add or remove
 * timers, or destroy this object, while they run. Each pass therefore works from a copied list,
 * looks entries up again and tests IsDestroyed() after a callback.
 */
#include "client/Utility.h"

#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "util/SUtility.h"

namespace GameClient {
namespace {
template <class F>
void LoggingErrors(const char* context, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        eng::Log::Exception(context, e);
    } catch (...) {
        eng::Log::Error(std::string(context) + ": unknown error");
    }
}
}  // namespace

Utility::Utility(eng::Clock& clock) : clock_(clock), gate_([] { return true; }) {}

void Utility::SetRunGate(std::function<bool()> gate) {
    // Calling an empty std::function throws, so an empty gate is replaced by one that is always
    // open.
    gate_ = gate ? std::move(gate) : std::function<bool()>([] { return true; });
}

void Utility::AddUpdateTimer(float period, const Callback& callback) {
    // NaN has no place in the ordering std::map needs for its keys, so it must not become one.
    if (std::isnan(period)) {
        eng::Log::Warning("[Utility] AddUpdateTimer: the period is not a number");
        return;
    }
    // A new period starts with lastUpdateTime 0: a 5 second timer added at real time 100 is due at
    // the next check.
    updateTimers_[period].func.Append(callback);
}

void Utility::RemoveUpdateTimer(float period, const Callback& callback) {
    const auto it = updateTimers_.find(period);
    if (it == updateTimers_.end()) return;
    it->second.func.RemoveLast(callback);
    if (it->second.func.Empty()) updateTimers_.erase(it);
}

void Utility::AddTimer(int64_t date, const Callback& callback) {
    timers_[date].Append(callback);
}

void Utility::RemoveTimer(int64_t date, const Callback& callback) {
    const auto it = timers_.find(date);
    if (it == timers_.end()) return;
    it->second.RemoveLast(callback);
    if (it->second.Empty()) timers_.erase(it);
}

void Utility::Delay(std::function<void()> callback, float seconds) {
    // No comparison with NaN is true, so such a delay would stay pending for good; it runs on the
    // next frame instead.
    const double wait = std::isnan(seconds) ? 0.0 : seconds;
    delays_.push_back({clock_.Time(), wait, clock_.FrameCount(), std::move(callback)});
}

void Utility::OnDestroy() {
    delays_.clear();
    timers_.clear();
    updateTimers_.clear();
}

void Utility::Update() {
    if (IsDestroyed()) return;
    RunDueDelays();
    if (!IsDestroyed() && gate_()) CheckTimers();
}

void Utility::RunDueDelays() {
    // Due callbacks leave delays_ before any of them runs, because a callback may call Delay() and
    // reallocate the vector.
    std::vector<std::function<void()>> due;
    for (auto it = delays_.begin(); it != delays_.end();) {
        const bool ready =
            clock_.FrameCount() > it->startFrame && clock_.Time() - it->startTime >= it->seconds;
        if (!ready) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->callback));
        it = delays_.erase(it);
    }
    for (auto& callback : due) {
        if (IsDestroyed()) return;
        if (callback) LoggingErrors("[Utility] Delay", callback);
    }
}

void Utility::CheckTimers() {
    const double now = clock_.RealTime();
    if (!(now - lastUpdateTimer_ > kCheckTime)) return;
    lastUpdateTimer_ = now;
    // An error ends this check; whatever was not reached waits for the next one.
    LoggingErrors("[Utility] timer", [&] {
        FireDueTimers();
        if (!IsDestroyed()) FireUpdateTimers(now);
    });
}

void Utility::FireDueTimers() {
    const int64_t nowStamp = SUtility::Stamp_NowDateTime();
    std::vector<int64_t> due;
    for (const auto& [stamp, chain] : timers_) {
        // The map is sorted by stamp, so the first future one ends the scan.
        if (stamp > nowStamp) break;
        due.push_back(stamp);
    }
    // Timers added by a callback wait for the next check; one removed by an earlier callback is gone.
    for (int64_t stamp : due) {
        const auto it = timers_.find(stamp);
        if (it == timers_.end()) continue;
        // Taken out before the raise, so a callback can add the same date again without losing it
        // to the erase.
        const CallbackChain chain = std::move(it->second);
        timers_.erase(it);
        chain.Raise();
        if (IsDestroyed()) return;
    }
}

void Utility::FireUpdateTimers(double now) {
    std::vector<float> periods;
    periods.reserve(updateTimers_.size());
    for (const auto& entry : updateTimers_) periods.push_back(entry.first);
    for (float period : periods) {
        const auto it = updateTimers_.find(period);
        if (it == updateTimers_.end()) continue;
        if (it->second.func.Empty()) {
            updateTimers_.erase(it);
            continue;
        }
        // With checks slightly over 1 second apart, a 2.5 second period fires on every third
        // check.
        if (period < now - it->second.lastUpdateTime) {
            // Set before the raise, so a callback that throws still waits a full period before its
            // next turn.
            it->second.lastUpdateTime = now;
            // The copy keeps the chain alive if a callback removes the period's last listener and
            // erases the entry.
            const CallbackChain chain = it->second.func;
            chain.Raise();
            if (IsDestroyed()) return;
        }
    }
}

}  // namespace GameClient
