/*
 * Pins down the stamp, number and time formatting helpers by exact expected values. Stamp tests
 * fix the zone and the clock with scoped fixtures before the first call that depends on them, so
 * results do not vary with the machine or the moment of the run. Formatting tests mostly walk a
 * table of cases and stream the input into the failure message, which identifies the failing row.
 * The number format is shared state that a test must put back itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TimeFixtures.h"
#include "util/NumberFormat.h"
#include "util/SUtility.h"
#include "util/TimeUtil.h"

using GameClient::LocalDateTime;
using GameClient::NumberFormat;
using GameClient::SUtility;
using GameClient::TimeUtil;
using testsupport::ScopedTimeZone;
using testsupport::ScopedUnixNow;

namespace {
// 2024-03-05 17:30:00 UTC, a Tuesday.
constexpr int64_t kTuesdayEvening = 1709659800;
}  // namespace

TEST(Stamps, MeasureOnTheLocalClockFromTheLocalEpoch) {
    ScopedTimeZone zone("CST-8");
    // Stamp 0 is the local reading of the epoch, 08:00 here and not midnight, so the next line's
    // 08:00:01 a day later gives 86400 + 1.
    EXPECT_EQ(SUtility::Stamp_StampToTime(0), (LocalDateTime{1970, 1, 1, 8, 0, 0}));
    EXPECT_EQ(SUtility::Stamp_TimeToStamp({1970, 1, 2, 8, 0, 1}), 86401);
    // In UTC+8 the UTC evening is already the next local morning.
    ScopedUnixNow now(kTuesdayEvening);
    EXPECT_EQ(LocalDateTime::Now(), (LocalDateTime{2024, 3, 6, 1, 30, 0}));
    EXPECT_EQ(SUtility::Stamp_NowDateTime(), kTuesdayEvening);  // no clock change since the epoch
    EXPECT_EQ(SUtility::Stamp_StampToTime(SUtility::Stamp_Today_00_00_00()),
              (LocalDateTime{2024, 3, 6, 0, 0, 0}));
    EXPECT_EQ(SUtility::Stamp_Today_23_59_59() - SUtility::Stamp_Today_00_00_00(), 86399);
}

TEST(Stamps, StampIsTheDifferenceOfLocalReadingsAcrossClockChanges) {
    // New York: the epoch was read in standard time, the summer reading is one hour ahead of it.
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    const int64_t julyNoonUtc = 1720008000;  // 2024-07-03 12:00:00 UTC = 08:00 EDT
    ScopedUnixNow now(julyNoonUtc);
    // The epoch reads 19:00 EST on 1969-12-31 and now reads 08:00 EDT. Subtracting those readings
    // counts one hour more than really elapsed, hence the 3600.
    EXPECT_EQ(SUtility::Stamp_NowDateTime(), julyNoonUtc + 3600);
    EXPECT_EQ(SUtility::Stamp_StampToTime(SUtility::Stamp_NowDateTime()),
              (LocalDateTime{2024, 7, 3, 8, 0, 0}));
    // The day of the spring change (23 real hours) still spans 86399 stamp seconds.
    const LocalDateTime changeDay{2024, 3, 10, 12, 0, 0};
    EXPECT_EQ(SUtility::Stamp_Date_23_59_59(changeDay) - SUtility::Stamp_Date_00_00_00(changeDay), 86399);
}

TEST(Stamps, TodayFollowsThePinnedWallClockAcrossMidnight) {
    ScopedTimeZone zone("UTC0");
    ScopedUnixNow now(86400 * 100 - 1);  // 23:59:59 of day 99
    const int64_t endOfDay = SUtility::Stamp_Today_23_59_59();
    EXPECT_EQ(SUtility::Stamp_NowDateTime(), endOfDay);
    now.Set(86400 * 100);
    // Second 8640000 opens day 100, so one day's last stamp and the next day's first are adjacent,
    // with no gap or overlap.
    EXPECT_EQ(SUtility::Stamp_Today_00_00_00(), endOfDay + 1);
    EXPECT_GT(SUtility::Stamp_NowDateTime(), endOfDay);
}

TEST(Stamps, AbsurdStampsFromSavedFilesDoNotOverflow) {
    ScopedTimeZone zone("CST-8");
    const LocalDateTime late = SUtility::Stamp_StampToTime(std::numeric_limits<int64_t>::max());
    // Only the sign and rough size of the year are checked, since the extreme stamps have no
    // useful exact date.
    EXPECT_GT(late.year, 1000000000);
    const LocalDateTime early = SUtility::Stamp_StampToTime(std::numeric_limits<int64_t>::min());
    EXPECT_LT(early.year, -1000000000);
    EXPECT_EQ(SUtility::Stamp_StampToTime(-1), (LocalDateTime{1970, 1, 1, 7, 59, 59}));
}

TEST(FormatBigNum, SuffixesAndRounding) {
    struct Case {
        double num;
        int fixNum;
        const char* text;
    };
    // The suffix is picked from the unrounded value, so 999.5 becomes "1000" and not "1K". Below
    // 1000, negatives included, there is no suffix and fixNum is ignored. AE starts at 1e26, not
    // 1e27, so 5e25 is still 50AD while 1e27 is 10AE. Halves go to even after scaling (2500000
    // gives 2.5, then "2M") and trailing zeros are dropped: 9.99e26 rounds to 10.0 and prints
    // "10AE".
    const Case cases[] = {
        {1234, 1, "1.2K"},
        {999.5, 0, "1000"},
        {2500000, 0, "2M"},
        {5e25, 2, "50AD"},
        {1e26, 0, "1AE"},
        {9.99e26, 1, "10AE"},
        {1e27, 0, "10AE"},
        {1e3, 0, "1K"},
        {999.4, 2, "999"},
        {0, 3, "0"},
        {-1234567, 2, "-1234567"},
        {1.5e9, 0, "2B"},
        {2.5e12, 0, "2T"},
        {3.5e15, 0, "4AA"},
        {1.25e18, 1, "1.2AB"},
        {1.35e21, 1, "1.4AC"},
        {1.005e6, 2, "1M"},
        {123456, 3, "123.456K"},
        {7.77e5, 5, "777K"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {-2.5, 0, "-2"},
        {-0.4, 0, "0"},
        {1e40, 0, "100000000000000AE"},
        {1e41, 0, "1E+15AE"},
        {-1e20, 0, "-1E+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SUtility::Kit_FormatBigNum(c.num, c.fixNum), c.text) << c.num << " / " << c.fixNum;
}

TEST(FormatBigNum, HalvesGoToTheEvenNeighbourOfTheScaledValue) {
    struct Case {
        double value;
        int digits;
        double rounded;
    };
    // The value is scaled, rounded and scaled back: 0.125 becomes 12.5, then 12, then 0.12, while
    // 0.375 becomes 37.5 and goes up to 38.
    const Case cases[] = {
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {12.5, 0, 12},
        {13.5, 0, 14},
        {-13.5, 0, -14},
        {2.675, 2, 2.68},         // stored just below the half, but 2.675 * 100 is exactly
                                  // 267.5
        {1e16 + 2, 2, 1e16 + 2},  // too large to scale: unchanged
        {1.5, 40, 1.5},
        {1.5, -3, 2},  // digits clamp to 0..15
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SUtility::RoundHalfEven(c.value, c.digits), c.rounded)
            << c.value << " / " << c.digits;
    // NaN compares unequal even to itself, so it cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(SUtility::RoundHalfEven(std::nan(""), 2)));
}

TEST(FormatBigNum, UsesTheCurrentDecimalSeparatorAndOddValues) {
    NumberFormat::SetCurrent({",", "."});
    EXPECT_EQ(SUtility::Kit_FormatBigNum(1234, 1), "1,2K");
    EXPECT_EQ(SUtility::Kit_FormatBigNum(2.5e41, 2), "2,5E+15AE");
    EXPECT_EQ(SUtility::Kit_FormatBigNum(1.25e-3, 4), "0");
    // Nothing restores the format at the end of the scope, so without this line the comma could
    // reach later tests that expect a point. The EXPECT checks above do not stop the test when
    // they fail, so this still runs.
    NumberFormat::SetCurrent(NumberFormat::Invariant());
    EXPECT_EQ(SUtility::Kit_FormatBigNum(std::nan(""), 1), "NaN");
    EXPECT_EQ(SUtility::Kit_FormatBigNum(std::numeric_limits<double>::infinity(), 1), "InfinityAE");
}

// The exponent has at least two digits, and as many digits are printed as are needed to read the
// same double back, which is why 0.1 + 0.2 shows 17 of them.
TEST(FormatGeneral, ShortestTextSwitchesToExponentOutsideMinus5To14) {
    EXPECT_EQ(GameClient::FormatGeneral(123456789012345.0), "123456789012345");
    EXPECT_EQ(GameClient::FormatGeneral(1e15), "1E+15");
    EXPECT_EQ(GameClient::FormatGeneral(0.0001), "0.0001");
    EXPECT_EQ(GameClient::FormatGeneral(0.00001), "1E-05");
    EXPECT_EQ(GameClient::FormatGeneral(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(GameClient::FormatGeneral(-1.7976931348623157e308), "-1.7976931348623157E+308");
}

TEST(NumToTime, MinutesSecondsAndHours) {
    struct Case {
        float time;
        const char* text;
    };
    // Exactly zero gives an empty text, but 0.4 is cut to zero seconds and still prints "00:00".
    // Fractions are dropped, never rounded up, and hours appear from 3600 on. Infinity ends at
    // 2147483647 seconds, the largest 32-bit int: 596523 hours, 14 minutes and 7 seconds.
    const Case cases[] = {
        {0, ""},
        {65, "01:05"},
        {3661, "01:01:01"},
        {59.9f, "00:59"},
        {3599.5f, "59:59"},
        {3600, "01:00:00"},
        {0.4f, "00:00"},
        {360000, "100:00:00"},
        {-65, "-01:-05"},
        {std::numeric_limits<float>::infinity(), "596523:14:07"},
        {std::nanf(""), "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(SUtility::Kit_NumToTime(c.time), c.text) << c.time;
}

TEST(FormatTime, DefaultFormatAndSpecifiers) {
    EXPECT_EQ(TimeUtil::FormatTime(0), "1970-01-01 00:00:00");
    EXPECT_EQ(TimeUtil::FormatTime(0, ""), "1970-01-01 00:00:00");
    EXPECT_EQ(TimeUtil::FormatTime(kTuesdayEvening), "2024-03-05 17:30:00");
    EXPECT_EQ(TimeUtil::FormatTime(kTuesdayEvening, "yy/M/d h:mm tt"), "24/3/5 5:30 PM");
    EXPECT_EQ(TimeUtil::FormatTime(kTuesdayEvening, "ddd, dd MMM yyyy"), "Tue, 05 Mar 2024");
    EXPECT_EQ(TimeUtil::FormatTime(kTuesdayEvening, "dddd MMMM"), "Tuesday March");
    // Text in single or double quotes and the character after a backslash are copied as they are,
    // so only the bare yyyy and HH are replaced.
    EXPECT_EQ(TimeUtil::FormatTime(kTuesdayEvening, "'yyyy:' yyyy \\H HH\"!s\""), "yyyy: 2024 H 17!s");
    EXPECT_EQ(TimeUtil::FormatTime(-1), "1969-12-31 23:59:59");
    EXPECT_EQ(TimeUtil::FormatTime(253402300800), "10000-01-01 00:00:00");
}

TEST(FormatTime, IsUtcWhateverTheLocalZone) {
    ScopedTimeZone zone("CST-8");
    ScopedUnixNow now(kTuesdayEvening);
    EXPECT_EQ(TimeUtil::Timestamp(), kTuesdayEvening);
    // The local clock in this zone already reads 01:30 on March 6, so a local conversion would
    // show up as a different day.
    EXPECT_EQ(TimeUtil::FormatTime(TimeUtil::Timestamp()), "2024-03-05 17:30:00");
}
