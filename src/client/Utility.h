// The client's timers: interval timers on real time (keep running while the game is paused), wall-clock
// timers due at a day stamp, and one-shot delays on game time (held while the time scale is 0).
//
// The host calls Update() once per frame. Delays are looked at every frame; the timers are checked at
// most once per `kCheckTime` second of real time, and only while the run gate (the client's
// "initialised" test, by default always true) says so. Callbacks are Listener handles: keep the handle
// you added to remove it again (see client/Listener.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "client/Listener.h"
#include "client/Singleton.h"
#include "engine/time/Clock.h"

namespace GameClient {

class Utility : public Singleton<Utility> {
  public:
    static constexpr double kCheckTime = 1.0;

    explicit Utility(eng::Clock& clock = eng::Clock::Main());

    // All callbacks of one period share its last firing time and fire together, in the order added.
    void AddUpdateTimer(float period, const Callback& callback);
    // Removes the last occurrence; a period left without callbacks is deleted.
    void RemoveUpdateTimer(float period, const Callback& callback);
    // Wall-clock timer due once the current stamp (SUtility::Stamp_NowDateTime) reaches `date`.
    void AddTimer(int64_t date, const Callback& callback);
    void RemoveTimer(int64_t date, const Callback& callback);

    // Calls `callback` once `seconds` of game time have passed, at the earliest on the next frame.
    // Pending delays die with this object.
    void Delay(std::function<void()> callback, float seconds);

    void SetRunGate(std::function<bool()> gate);
    void Update();

    size_t UpdateTimerCount() const { return updateTimers_.size(); }
    size_t TimerCount() const { return timers_.size(); }
    size_t PendingDelayCount() const { return delays_.size(); }

  protected:
    void OnDestroy() override;

  private:
    struct UpdateTimer {
        double lastUpdateTime = 0;
        CallbackChain func;
    };
    struct PendingDelay {
        double startTime;
        double seconds;
        uint64_t startFrame;
        std::function<void()> callback;
    };

    void RunDueDelays();
    void CheckTimers();
    void FireDueTimers();
    void FireUpdateTimers(double now);

    eng::Clock& clock_;
    std::function<bool()> gate_;
    std::map<int64_t, CallbackChain> timers_;    // listTimer
    std::map<float, UpdateTimer> updateTimers_;  // listUpdateTimer
    double lastUpdateTimer_ = 0;
    std::vector<PendingDelay> delays_;
};

}  // namespace GameClient
