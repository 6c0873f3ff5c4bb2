/*
 * Checks when the daily reminder is scheduled and withdrawn, and how a NotificationTime turns into
 * a moment. Zone and clock are pinned, so the expected times are exact numbers. The scheduling
 * tests start a client, send the app to the background or call the module directly, and then read
 * the recorded localNotification calls.
 */
#include <gtest/gtest.h>

#include "NativeFixture.h"
#include "localization/LocalizedUtil.h"
#include "platform/notification/NotificationModule.h"
#include "progress/common/CommonDefine.h"
#include "support/TimeFixtures.h"

using GameClient::CommonDefine;
using GameClient::NotificationModule;
using GameClient::NotificationTime;

namespace {

// 2023-11-14 21:00:00 in UTC+8 ("CST-8" in POSIX notation); that day's 20:30 is 1699965000.
constexpr int64_t kNineInTheEvening = 1699966800;
constexpr int64_t kTodayAt2030 = 1699965000;

class NotificationTest : public platform_test::NativeFixture {
  protected:
    // As members, the zone and the clock are in force before SetUp and until after TearDown, so
    // client start-up runs under them too.
    testsupport::ScopedTimeZone zone{"CST-8"};
    testsupport::ScopedUnixNow clock{kNineInTheEvening};

    NotificationModule& Module() { return *GameClient::Client::Ins()->Notification; }
    std::vector<testsupport::RecordedCall> Scheduled() const {
        std::vector<testsupport::RecordedCall> calls;
        for (const auto& call : plugin->Calls())
            if (call.method == "localNotification") calls.push_back(call);
        return calls;
    }
    // The settings board applying the reminder switch.
    void ApplySwitch(bool on) {
        CommonDefine::SetPush_On(on);
        // Clean runs for either setting and Ready only for on, so switching on twice in a row must
        // still leave one reminder.
        Module().Clean();
        if (on) Module().Ready();
    }
};

TEST_F(NotificationTest, BackgroundAtNineSchedulesTodaysHalfPastEightDaily) {
    StartClient();
    EXPECT_EQ(plugin->Count("cleanNotification"), 1u);  // the module's start cancels everything
    GameClient::Client::Ins()->OnApplicationPause(true);
    auto calls = Scheduled();
    ASSERT_EQ(calls.size(), 1u);
    using KaloPlugin::Localization::LocalizedUtil;
    EXPECT_EQ(calls[0].Text(0), LocalizedUtil::T("U_PUSH_TITLE"));
    EXPECT_EQ(calls[0].Text(1), LocalizedUtil::T("U_PUSH"));
    // At 21:00 the 20:30 slot has passed, yet today's is sent and not tomorrow's; the repeat flag
    // carries it on to later days. The plug-in takes milliseconds, here 1699965000000.
    EXPECT_EQ(calls[0].Long(2), kTodayAt2030 * 1000);
    EXPECT_TRUE(calls[0].Bool(3));

    GameClient::Client::Ins()->OnApplicationPause(false);
    // One clean came from start-up and the second from returning to the foreground.
    EXPECT_EQ(plugin->Count("cleanNotification"), 2u);
}

TEST_F(NotificationTest, SwitchingOffAndOnKeepsOneReminder) {
    StartClient();
    for (int i = 0; i < 3; ++i) {
        ApplySwitch(false);
        ApplySwitch(true);
    }
    ApplySwitch(true);
    ApplySwitch(true);
    EXPECT_EQ(Module().RepeatDayMessage().size(), 1u);
    GameClient::Client::Ins()->OnApplicationPause(true);
    EXPECT_EQ(Scheduled().size(), 1u);
}

TEST_F(NotificationTest, RemindersOffScheduleNothing) {
    // Set before the client exists, so start-up itself has to leave the list empty.
    CommonDefine::SetPush_On(false);
    StartClient();
    EXPECT_TRUE(Module().RepeatDayMessage().empty());
    GameClient::Client::Ins()->OnApplicationPause(true);
    ApplySwitch(true);
    ApplySwitch(false);
    GameClient::Client::Ins()->OnApplicationPause(true);
    EXPECT_TRUE(Scheduled().empty());
    // The switch is set by a static call and is independent of the client, so the test turns it
    // back on itself.
    CommonDefine::SetPush_On(true);
}

TEST_F(NotificationTest, TimeRules) {
    NotificationTime later{.AddSecond = 3600};
    EXPECT_EQ(later.ToDateTime(), kNineInTheEvening + 3600);
    EXPECT_EQ(later.ToTimeMillis(), (kNineInTheEvening + 3600) * 1000);

    NotificationTime defaults;
    EXPECT_EQ(defaults.ToDateTime(), kNineInTheEvening);  // 21:00:00 today
    EXPECT_EQ(defaults.Hour, 21);
    EXPECT_EQ(defaults.Minute, 0);
    EXPECT_EQ(defaults.Second, 0);

    clock.Set(kNineInTheEvening + 25 * 60 + 7);  // 21:25:07: minutes and seconds are dropped
    NotificationTime thisHour;
    EXPECT_EQ(thisHour.ToDateTime(), kNineInTheEvening);

    // Worked out from 21:00:00: back 14 hours to 07:00:00, then forward 5 minutes and 9 seconds.
    NotificationTime morning{.Hour = 7, .Minute = 5, .Second = 9};
    EXPECT_EQ(morning.ToDateTime(),
              kNineInTheEvening - 14 * 3600 + 5 * 60 + 9);  // earlier today, not tomorrow
}

TEST_F(NotificationTest, OneOffNotificationIsNotRepeated) {
    StartClient();
    // No repeat flag is given, so the fourth argument goes out as false.
    Module().Send({"t", "m", NotificationTime{.AddSecond = 60}});
    auto calls = Scheduled();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Long(2), (kNineInTheEvening + 60) * 1000);
    EXPECT_FALSE(calls[0].Bool(3));
}

}  // namespace
