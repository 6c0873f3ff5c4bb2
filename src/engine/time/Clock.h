// The one clock of the process. The frame loop advances it once per frame; tests advance it by hand.
// Real time is unscaled and keeps running while the game's time scale is 0 (pause, adverts); game time
// is the sum of scaled frame deltas. The wall clock (Unix seconds) can be pinned for tests of day logic.
#pragma once

#include <cstdint>
#include <optional>

namespace eng {

class Clock {
  public:
    // Seconds since start, unscaled.
    double RealTime() const { return realTime_; }
    // Seconds of game time (scaled).
    double Time() const { return time_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float DeltaTime() const { return delta_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return frameCount_; }

    // One frame of `realDelta` seconds: real time grows by it, game time by it times the time scale.
    void Advance(double realDelta);
    void Reset();

    // The process clock that the frame loop drives and the game reads.
    static Clock& Main();

    // Current Unix time in whole seconds (UTC), or the pinned value.
    static int64_t UnixNow();
    // Pins the wall clock (tests); std::nullopt returns to the system clock.
    static void PinUnixNow(std::optional<int64_t> unixSeconds);

  private:
    double realTime_ = 0;
    double time_ = 0;
    float unscaledDelta_ = 0;
    float delta_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
};

}  // namespace eng
