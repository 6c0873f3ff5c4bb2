// Test helpers that pin the things a day stamp depends on: the wall clock and the local time zone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/time/Clock.h"

namespace testsupport {

// Sets TZ (a POSIX zone such as "CST-8" needs no zone files) for its lifetime.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> previous_;
};

// Pins eng::Clock::UnixNow for its lifetime.
class ScopedUnixNow {
  public:
    explicit ScopedUnixNow(int64_t unixSeconds) { eng::Clock::PinUnixNow(unixSeconds); }
    ~ScopedUnixNow() { eng::Clock::PinUnixNow(std::nullopt); }
    void Set(int64_t unixSeconds) { eng::Clock::PinUnixNow(unixSeconds); }
    ScopedUnixNow(const ScopedUnixNow&) = delete;
    ScopedUnixNow& operator=(const ScopedUnixNow&) = delete;
};

}  // namespace testsupport
