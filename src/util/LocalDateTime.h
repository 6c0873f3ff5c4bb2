// A calendar date and time of day without a time zone, as the device's clock shows it.
// The day stamps of the meta-game are measured between such readings, so the type only knows the
// proleptic Gregorian calendar; turning a Unix time into a local reading goes through the C library's
// local time (TZ), which tests set with setenv("TZ", ...) + tzset().
#pragma once

#include <cstdint>

namespace GameClient {

struct LocalDateTime {
    int64_t year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The local reading of a Unix time (seconds, UTC).
    static LocalDateTime FromUnix(int64_t unixSeconds);
    // The local reading of the wall clock (eng::Clock::UnixNow, which tests pin).
    static LocalDateTime Now();
    // The reading `seconds` after 1970-01-01 00:00:00 of the naive calendar (no zone, no clock changes).
    static LocalDateTime FromNaiveSeconds(int64_t seconds);

    // Seconds from 1970-01-01 00:00:00 of the naive calendar to this reading.
    // Example: {1970, 1, 2, 0, 0, 1} gives 86401. The fields must form a valid date.
    int64_t NaiveSeconds() const;
    // The same date at 00:00:00.
    LocalDateTime Date() const { return {year, month, day, 0, 0, 0}; }

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Days from 1970-01-01 to the given civil date, and back (any 64-bit range, proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int month, int day);
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);

}  // namespace GameClient
