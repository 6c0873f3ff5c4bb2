/*
 * Converts between calendar readings and second counts by way of a day number. FromUnix and Now
 * apply the device's zone through the C library, while the naive conversions give every day 86400
 * seconds. The day arithmetic starts its years in March, which puts the leap day at the very end
 * of a year.
 */
#include "util/LocalDateTime.h"

#include <ctime>

#include "engine/time/Clock.h"

namespace GameClient {
namespace {
constexpr int64_t kSecondsPerDay = 86400;

// Division in C++ rounds toward zero, so -1 / 400 is 0. Here it gives -1, which keeps the year or
// day within an era from going negative.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

// Howard Hinnant's days_from_civil / civil_from_days, with 400-year eras.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // January and February belong to the year that began the March before: 2024-02-29 counts as
    // the end of 2023.
    year -= month <= 2;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yoe = year - era * 400;
    const int64_t mp = (month + 9) % 12;
    // Days since 1 March: for 1 January mp is 10, and (153 * 10 + 2) / 5 gives 306.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the distance from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

LocalDateTime LocalDateTime::FromNaiveSeconds(int64_t seconds) {
    // Remainder first: days * 86400 would overflow at the very bottom of the range.
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // For -1 second the division gives day 0 and rest -1; this turns them into day -1 and 86399,
    // which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t LocalDateTime::NaiveSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromUnix(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // Outside what the C library can convert: read the time as UTC rather than fail.
        return FromNaiveSeconds(unixSeconds);
    }
    // The C library counts years from 1900 and months from 0.
    return {static_cast<int64_t>(local.tm_year) + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

LocalDateTime LocalDateTime::Now() {
    return FromUnix(eng::Clock::UnixNow());
}

}  // namespace GameClient
