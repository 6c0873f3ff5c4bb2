#include "server/RateLimiter.h"

namespace refserver {

namespace {
// Longer keys are told apart by their beginning only: made-up keys must not cost unbounded memory.
constexpr size_t kMaxKeyLength = 128;
}  // namespace

RateLimiter::RateLimiter(int limit, Clock::duration window) : limit_(limit), window_(window) {}

bool RateLimiter::Allow(std::string_view key) {
    if (limit_ < 1) return true;
    auto now = Clock::now();
    std::lock_guard lock(mutex_);
    ForgetOldWindows(now);
    Window& w = windows_[std::string(key.substr(0, kMaxKeyLength))];
    if (w.count == 0 || now - w.start >= window_) w = {now, 0};
    return ++w.count <= limit_;
}

void RateLimiter::ForgetOldWindows(Clock::time_point now) {
    if (now - lastSweep_ < window_) return;
    lastSweep_ = now;
    std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.start >= window_; });
}

}  // namespace refserver
