// Day stamps and number texts shared by the meta-game screens.
// A stamp counts whole seconds on the device's local clock from the local reading of the Unix epoch:
// it is the difference of two local clock readings, so "today 23:59:59" minus "today 00:00:00" is
// always 86399 and a new local day starts at a new multiple of the day. Sign-in, the wheel, the day
// roll of the currencies and the wall-clock timers all compare such stamps.
#pragma once

#include <cstdint>
#include <string>

#include "util/LocalDateTime.h"

namespace GameClient {

class SUtility {
  public:
    // Example with TZ=CST-8 (UTC+8): the epoch reads 1970-01-01 08:00:00, so
    // Stamp_TimeToStamp({1970, 1, 2, 8, 0, 0}) is 86400 and Stamp_StampToTime(86400) gives it back.
    static int64_t Stamp_TimeToStamp(const LocalDateTime& dateTime);
    static LocalDateTime Stamp_StampToTime(int64_t timeStamp);
    static int64_t Stamp_NowDateTime();
    static int64_t Stamp_Today_00_00_00();
    static int64_t Stamp_Today_23_59_59();
    static int64_t Stamp_Date_00_00_00(const LocalDateTime& now);
    static int64_t Stamp_Date_23_59_59(const LocalDateTime& now);

    // Large numbers with a suffix: 1234 -> "1.2K" (fixNum 1), 2500000 -> "2M" (halves go to the even
    // neighbour), 5e25 -> "50AD", 1e26 -> "1AE"; below 1000 (negative numbers too) the whole number
    // without suffix: 999.5 -> "1000". Written with NumberFormat::Current(). fixNum is clamped to 0..15.
    static std::string Kit_FormatBigNum(double num, int fixNum);

    // Durations in seconds: 65 -> "01:05", 3661 -> "01:01:01", exactly 0 -> "". Each field has at least
    // two digits; hours are not limited. Times beyond the 32-bit range of seconds are clamped to it.
    static std::string Kit_NumToTime(float time);

    // Rounds to `digits` decimal places, halves to the even neighbour, the way the game's numbers
    // always rounded: the value is scaled by 10^digits, rounded and scaled back (values of 1e16 and
    // more are returned unchanged).
    static double RoundHalfEven(double value, int digits);
};

}  // namespace GameClient
