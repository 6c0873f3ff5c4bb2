// At most so many events per key (a device) in each window of time. A key's count starts afresh with
// its first event after its window has passed; keys are forgotten once their window is over, so the
// table holds only the keys of the last window however many an attacker makes up.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace refserver {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // A limit below 1 lets everything through.
    explicit RateLimiter(int limit, Clock::duration window = std::chrono::minutes(1));

    // Counts one event of `key`; false when that is more than the window allows.
    bool Allow(std::string_view key);

  private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    void ForgetOldWindows(Clock::time_point now);

    int limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    Clock::time_point lastSweep_ = Clock::now();
};

}  // namespace refserver
