/*
 * Turns local readings into second stamps and back, and writes large numbers and durations as
 * short texts. A stamp is the naive seconds of a reading minus those of the Unix epoch read in the
 * same zone, so both directions need the same zone setting to return the same date. The texts are
 * rounded or cut to whole units before they are put together.
 */
#include "util/SUtility.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "util/NumberFormat.h"

namespace GameClient {
namespace {
// Naive seconds of the local reading of the Unix epoch (28800 at UTC+8).
int64_t LocalEpochNaiveSeconds() {
    return LocalDateTime::FromUnix(0).NaiveSeconds();
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // Converting a float outside the range of int is undefined, so the limits are tested before
    // the cast. INT_MAX itself has no exact float, hence the comparison with the next value up.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// At least two digits, sign in front: 5 -> "05", 123 -> "123", -1 -> "-01".
std::string TwoDigits(int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return negative ? "-" + digits : digits;
}

// Must stay ordered from largest to smallest, because Kit_FormatBigNum takes the first step that
// the number reaches.
constexpr std::array<std::pair<double, const char*>, 9> kBigNumSteps{{
    {1e26, "AE"},
    {1e24, "AD"},
    {1e21, "AC"},
    {1e18, "AB"},
    {1e15, "AA"},
    {1e12, "T"},
    {1e9, "B"},
    {1e6, "M"},
    {1e3, "K"},
}};
}  // namespace

int64_t SUtility::Stamp_TimeToStamp(const LocalDateTime& dateTime) {
    // At UTC+8 the epoch reads 08:00, so 1970-01-02 00:00:00 gives 86400 - 28800 = 57600.
    return dateTime.NaiveSeconds() - LocalEpochNaiveSeconds();
}

LocalDateTime SUtility::Stamp_StampToTime(int64_t timeStamp) {
    // Stamps come back from saved files: an absurd one saturates instead of overflowing.
    return LocalDateTime::FromNaiveSeconds(SaturatingAdd(timeStamp, LocalEpochNaiveSeconds()));
}

int64_t SUtility::Stamp_NowDateTime() {
    return Stamp_TimeToStamp(LocalDateTime::Now());
}
int64_t SUtility::Stamp_Today_00_00_00() {
    return Stamp_Date_00_00_00(LocalDateTime::Now());
}
int64_t SUtility::Stamp_Today_23_59_59() {
    return Stamp_Date_23_59_59(LocalDateTime::Now());
}

int64_t SUtility::Stamp_Date_00_00_00(const LocalDateTime& now) {
    return Stamp_TimeToStamp(now.Date());
}

int64_t SUtility::Stamp_Date_23_59_59(const LocalDateTime& now) {
    LocalDateTime end = now.Date();
    end.hour = 23;
    end.minute = 59;
    end.second = 59;
    return Stamp_TimeToStamp(end);
}

double SUtility::RoundHalfEven(double value, int digits) {
    static constexpr double kRoundLimit = 1e16;
    static constexpr std::array<double, 16> kPowers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    digits = std::clamp(digits, 0, 15);
    // Doubles this large have no fraction left to round. The negated comparison also returns NaN
    // unchanged.
    if (!(std::fabs(value) < kRoundLimit)) return value;
    const double power = kPowers[static_cast<size_t>(digits)];
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(value * power) / power;
}

std::string SUtility::Kit_FormatBigNum(double num, int fixNum) {
    for (const auto& [threshold, suffix] : kBigNumSteps) {
        // 1234567 with fixNum 2 stops at the "M" step and gives "1.23M".
        if (num >= threshold) return FormatGeneral(RoundHalfEven(num / threshold, fixNum)) + suffix;
    }
    // Numbers below 1000 end here, and so do negative ones of any size; they are rounded to a
    // whole number, 12.5 to "12".
    return FormatGeneral(RoundHalfEven(num, 0));
}

std::string SUtility::Kit_NumToTime(float time) {
    // Only zero gives an empty text; half a second already reads "00:00".
    if (time == 0) return "";
    const int t = TruncateToInt(time);
    // Out of range (or not a number): carry on with the clamped whole seconds.
    if (!(std::fabs(time) < 2147483648.0f)) time = static_cast<float>(t);
    const int hours = t / 3600;
    // For 3725.5 seconds one hour is taken off, the 125.5 left give 2 minutes, and the text is
    // "01:02:05".
    const int minutes = TruncateToInt(time - static_cast<float>(hours * 3600)) / 60;
    const int seconds = t % 60;
    // The hours appear from 3600 on: 3599 reads "59:59" and 3600 reads "01:00:00".
    if (t < 3600) return TwoDigits(minutes) + ":" + TwoDigits(seconds);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace GameClient
