/*
 * Sums frame lengths into real and scaled time, and answers Unix seconds from the system clock or
 * from a pin that lives outside any Clock object.
 */
#include "engine/time/Clock.h"

#include <chrono>

namespace eng {
namespace {
std::optional<int64_t>& PinnedNow() {
    static std::optional<int64_t> pinned;
    return pinned;
}
}  // namespace

void Clock::Advance(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDelta_ = static_cast<float>(realDelta);
    delta_ = static_cast<float>(realDelta * timeScale_);
    realTime_ += realDelta;
    time_ += realDelta * timeScale_;
    ++frameCount_;
}

// The time scale returns to 1 too; a pinned wall clock stays, as it is no member.
void Clock::Reset() {
    *this = Clock();
}

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

int64_t Clock::UnixNow() {
    if (PinnedNow()) return *PinnedNow();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::PinUnixNow(std::optional<int64_t> unixSeconds) {
    PinnedNow() = unixSeconds;
}

}  // namespace eng
