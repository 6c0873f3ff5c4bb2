/*
 * Checks the weekly window in which adverts are hidden, written as [[first day, last day],[start
 * hour, end hour]] with 0 for Sunday. Each setting is parsed from text and then asked about a
 * given day and hour, or about the local clock under a fixed zone and time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "platform/ads/AdShowTime.h"
#include "support/TimeFixtures.h"

namespace {

using GameClient::AdShowTime;
using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JArrayPtr;

JArrayPtr Setting(const char* text) {
    return JArray::OptParse(text);
}

TEST(AdShowTime, WeekRangesRunMondayFirstAndMayWrapPastSunday) {
    struct Case {
        int start, end;
        std::vector<int> days;
    };
    AdShowTime window(nullptr);
    // The range 5 to 1 covers Friday, Saturday, Sunday and Monday, yet the list is ordered from
    // Monday, giving 1, 5, 6, 0.
    for (const Case& c : {Case{5, 1, {1, 5, 6, 0}}, Case{6, 0, {6, 0}}, Case{0, 5, {1, 2, 3, 4, 5, 0}},
                          Case{3, 3, {3}}, Case{1, 0, {1, 2, 3, 4, 5, 6, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        window.GetWeekDays(c.start, c.end);
        EXPECT_EQ(window.weekDays, c.days);
    }
}

TEST(AdShowTime, HiddenOnTheWindowsDaysFromStartHourUpToButNotIncludingEndHour) {
    AdShowTime window(Setting("[[1,5],[12,14]]"));
    ASSERT_TRUE(window.Valid());
    struct Case {
        int day, hour;
        bool shown;
    };
    for (const Case& c : {Case{1, 12, false}, Case{5, 13, false}, Case{3, 14, true}, Case{3, 11, true},
                          Case{6, 12, true}, Case{0, 13, true}}) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " hour " << c.hour);
        EXPECT_EQ(window.IsShowAt(c.day, c.hour), c.shown);
    }
}

TEST(AdShowTime, IsShowReadsTheLocalClock) {
    testsupport::ScopedTimeZone zone("UTC0");
    AdShowTime window(Setting("[[1,5],[12,14]]"));
    testsupport::ScopedUnixNow now(1700481600);  // Monday 20 November 2023, 12:00 UTC
    EXPECT_FALSE(window.IsShow());
    now.Set(1700481600 + 2 * 3600);  // 14:00
    EXPECT_TRUE(window.IsShow());
}

TEST(AdShowTime, ASettingOfTheWrongShapeHidesNothing) {
    // Days 7 and -1 lie outside 0 to 6 and void the whole setting, even beside valid hours. The
    // window then hides nothing and logs a line.
    for (const char* text : {"[]", "[[1,5]]", "[[1],[12,14]]", "[[1,\"x\"],[12,14]]", "[[7,1],[0,24]]",
                             "[[-1,3],[0,24]]", "[1,2]"}) {
        SCOPED_TRACE(text);
        eng::LogCapture log;
        AdShowTime window(Setting(text));
        EXPECT_FALSE(window.Valid());
        EXPECT_TRUE(window.IsShowAt(3, 12));
        EXPECT_TRUE(log.Contains("[AdModule]:AdHideTime"));
    }
    // Having no setting also leaves adverts shown.
    EXPECT_TRUE(AdShowTime(nullptr).IsShowAt(3, 12));
}

}  // namespace
