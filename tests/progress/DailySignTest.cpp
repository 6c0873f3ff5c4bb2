/*
 * Signs in on a clock the tests move by hand and checks the reward, the day number, the status and
 * the mark. Status compares the last sign time with the current day, so it follows SetNow at once,
 * while the mark is refreshed by start-up, by signing or by the day check in RunTimers. Sign pays
 * into the same world's GameModule, which is why rewards are read from the coin and diamond
 * balances. Saves made with SignSave place the module at a chosen day and time without playing
 * through the days before it.
 */
#include <gtest/gtest.h>

#include "support/ProgressWorld.h"
#include "util/SUtility.h"

namespace {

using namespace GameClient;
using testsupport::kDay;
using testsupport::kNoonMarch10;
using testsupport::ProgressWorld;

// 2024-03-10 23:59:59 and 2024-03-11 00:00:00 in UTC+8.
constexpr int64_t kLastSecondMarch10 = kNoonMarch10 + 12 * 3600 - 1;
constexpr int64_t kMidnightMarch11 = kNoonMarch10 + 12 * 3600;

// Holds the sign module's member alone; balances are absent, so coins and diamonds start at 0.
std::string SignSave(int64_t lastSignTime, int dayNum) {
    return R"({"ModDailySign":{"LastSignTime":)" + std::to_string(lastSignTime) + R"(,"DayNum":)" +
           std::to_string(dayNum) + "}}";
}

TEST(DailySign, FreshSaveSignsDayOneOncePerDay) {
    // Each round needs its own world because the day's single sign is used up. Day 1 pays 30
    // coins, and signing with a video doubles that to 60.
    for (bool withVideo : {false, true}) {
        ProgressWorld world;
        world.Start();
        DailySignModule& sign = world.Sign();
        EXPECT_EQ(sign.Status(), DailyStatus::CanGet);
        EXPECT_TRUE(sign.Mark().IsNotify());

        const SignItemData* reward = sign.Sign(withVideo);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->DayNum, 1);
        EXPECT_EQ(world.Game().Coin(), withVideo ? 60 : 30);
        EXPECT_EQ(sign.DayNum(), 1);
        EXPECT_EQ(sign.Status(), DailyStatus::AlreadyGet);
        EXPECT_FALSE(sign.IsCanSign());
        EXPECT_FALSE(sign.Mark().IsNotify());
        EXPECT_NE(world.Data().ReadFile("SaveData").find(R"("DayNum":1)"), std::string::npos)
            << "saved at once";

        // A second sign on the same day returns null and leaves both the coins and the day number
        // alone.
        EXPECT_EQ(sign.Sign(false), nullptr);
        EXPECT_EQ(world.Game().Coin(), withVideo ? 60 : 30);
        EXPECT_EQ(sign.DayNum(), 1);
    }
}

TEST(DailySign, StatusAroundMidnightAndAfterMissedDays) {
    ProgressWorld world;
    world.Start();
    // The cases are offsets from this midnight, so the edges between days can be hit to the
    // second.
    const int64_t today = SUtility::Stamp_Today_00_00_00();
    struct Case {
        const char* what;
        int64_t lastSign;
        DailyStatus status;
    };
    // The whole of yesterday, from today - kDay to today - 1, gives CanGet; one second earlier
    // gives Break. Today or later gives AlreadyGet. The offset of 80000 seconds is 22:13:20 today,
    // ahead of the noon clock but still the same day.
    const std::vector<Case> cases = {
        {"never signed", 0, DailyStatus::CanGet},
        {"today at midnight", today, DailyStatus::AlreadyGet},
        {"today just now", SUtility::Stamp_NowDateTime(), DailyStatus::AlreadyGet},
        {"later today (clock moved back)", today + 80000, DailyStatus::AlreadyGet},
        {"tomorrow (clock moved back)", today + kDay + 5, DailyStatus::AlreadyGet},
        {"yesterday 23:59:59", today - 1, DailyStatus::CanGet},
        {"yesterday 00:00:00", today - kDay, DailyStatus::CanGet},
        {"the day before yesterday 23:59:59", today - kDay - 1, DailyStatus::Break},
        {"a week ago", today - 7 * kDay, DailyStatus::Break},
    };
    for (const Case& c : cases) {
        world.Start(SignSave(c.lastSign, 2));
        EXPECT_EQ(world.Sign().Status(), c.status) << c.what;
        // Break lights the mark as well: after missed days there is still a reward to collect.
        EXPECT_EQ(world.Sign().Mark().IsNotify(), c.status != DailyStatus::AlreadyGet) << c.what;
    }
}

TEST(DailySign, SigningJustBeforeMidnightAllowsTheNextDayAndLightsTheMarkAgain) {
    // The world starts with its clock at 23:59:59, so one second is enough to reach the next day.
    ProgressWorld world(testsupport::ShippedTables(), kLastSecondMarch10);
    world.Start();
    ASSERT_NE(world.Sign().Sign(false), nullptr);
    EXPECT_FALSE(world.Sign().Mark().IsNotify());

    world.SetNow(kMidnightMarch11);
    // No timer has run yet: the status is worked out from the clock when asked, but the mark waits
    // for the day check.
    EXPECT_EQ(world.Sign().Status(), DailyStatus::CanGet);
    world.RunTimers(2);  // the day check announces the new day
    EXPECT_TRUE(world.Sign().Mark().IsNotify());
    const SignItemData* second = world.Sign().Sign(false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DayNum, 2);
    // Two days' rewards, 30 and then 40, paid one second apart.
    EXPECT_EQ(world.Game().Coin(), 30 + 40);
}

TEST(DailySign, SevenDayCycleThenStartsAgain) {
    ProgressWorld world;
    world.Start();
    struct Paid {
        int coin, diamond;
    };
    // Rewards for days 1 to 7 in order; days 3 and 7 pay diamonds, the others coins.
    const std::vector<Paid> calendar = {{30, 0}, {40, 0}, {0, 15}, {66, 0}, {77, 0}, {88, 0}, {0, 30}};
    for (int day = 0; day < 7; ++day) {
        // The clock jumps a day without RunTimers, so Sign has to notice the new day by itself.
        world.SetNow(kNoonMarch10 + day * kDay);
        // Balances add up over the week, so each day's reward is taken as the difference across
        // the call.
        const int coin = world.Game().Coin();
        const int diamond = world.Game().Diamond();
        const SignItemData* reward = world.Sign().Sign(false);
        ASSERT_NE(reward, nullptr) << day;
        EXPECT_EQ(reward->DayNum, day + 1);
        EXPECT_EQ(world.Game().Coin() - coin, calendar[day].coin) << "day " << day + 1;
        EXPECT_EQ(world.Game().Diamond() - diamond, calendar[day].diamond) << "day " << day + 1;
    }
    EXPECT_EQ(world.Sign().DayNum(), 7);
    // The same day after a restart: the finished cycle is kept until tomorrow.
    world.Restart();
    EXPECT_EQ(world.Sign().DayNum(), 7);
    EXPECT_EQ(world.Sign().Status(), DailyStatus::AlreadyGet);

    // The next day the first look starts a new cycle with nothing ticked.
    world.SetNow(kNoonMarch10 + 7 * kDay);
    world.Restart();
    EXPECT_EQ(world.Sign().DayNum(), 0);
    const SignItemData* reward = world.Sign().Sign(true);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->DayNum, 1);
    // Count stays at the table's 30 although the video doubles the payment; a caller showing the
    // amount paid must do the doubling itself.
    EXPECT_EQ(reward->Count, 30);
}

TEST(DailySign, CycleFinishedWhileTheGameRunsRestartsAtTheNextSign) {
    ProgressWorld world;
    // 100 seconds before midnight is yesterday at 23:58:20, with all seven days ticked.
    world.Start(SignSave(SUtility::Stamp_Today_00_00_00() - 100, 7));
    // Start-up already looked: a new day after a full cycle means day 1.
    EXPECT_EQ(world.Sign().DayNum(), 0);

    // Signed today, so start-up keeps the 7. The wrap to day 1 then has to happen inside Sign, as
    // neither a restart nor a timer run comes between.
    world.Start(SignSave(SUtility::Stamp_NowDateTime(), 7));
    world.SetNow(kNoonMarch10 + kDay);  // midnight passes while the game runs
    const SignItemData* reward = world.Sign().Sign(false);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->DayNum, 1);
}

TEST(DailySign, MissedDaysDoNotResetTheCycle) {
    ProgressWorld world;
    // March 7 at 00:01:40, with three days ticked. Break is reported, yet the next sign continues
    // with day 4 and its 66 coins.
    world.Start(SignSave(SUtility::Stamp_Today_00_00_00() - 3 * kDay + 100, 3));
    EXPECT_EQ(world.Sign().Status(), DailyStatus::Break);
    const SignItemData* reward = world.Sign().Sign(false);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->DayNum, 4);
    EXPECT_EQ(world.Game().Coin(), 66);
}

TEST(DailySign, ClockMovedBackNeverPaysTwice) {
    ProgressWorld world;
    world.Start();
    ASSERT_NE(world.Sign().Sign(false), nullptr);
    // The list needs one element type, hence int64_t{3600} beside kDay. The steps reach back an
    // hour, a day and five days.
    for (int64_t back : {int64_t{3600}, kDay, 5 * kDay}) {
        world.SetNow(kNoonMarch10 - back);
        // The day check runs with the clock in the past as well, and must not make the day
        // signable again.
        world.RunTimers(2);
        EXPECT_EQ(world.Sign().Status(), DailyStatus::AlreadyGet);
        EXPECT_EQ(world.Sign().Sign(true), nullptr);
    }
    world.SetNow(kNoonMarch10 + 3600);
    EXPECT_EQ(world.Sign().Sign(false), nullptr);
    EXPECT_EQ(world.Game().Coin(), 30);
    // Once the clock passes the signed day, the next day can be signed.
    world.SetNow(kNoonMarch10 + kDay);
    EXPECT_NE(world.Sign().Sign(false), nullptr);
    // 30 for day 1 plus 40 for day 2; the refused signs in between added nothing.
    EXPECT_EQ(world.Game().Coin(), 70);
}

TEST(DailySign, SaveRoundTripAndBreakSign) {
    ProgressWorld world;
    world.Start();
    world.Sign().Sign(false);
    const int64_t stamp = world.Sign().LastSignTime();
    // The full time of signing is stored, not the midnight of its day.
    EXPECT_EQ(stamp, SUtility::Stamp_NowDateTime());
    EXPECT_NE(world.SaveText().find(R"("ModDailySign":{"LastSignTime":)" + std::to_string(stamp) +
                                    R"(,"DayNum":1})"),
              std::string::npos);
    world.Restart();
    EXPECT_EQ(world.Sign().LastSignTime(), stamp);
    EXPECT_EQ(world.Sign().DayNum(), 1);

    world.Sign().BreakSign();
    EXPECT_EQ(world.Sign().DayNum(), 0);
    // BreakSign writes the file at once, so the cleared day number doesn't depend on a later save.
    EXPECT_NE(world.Data().ReadFile("SaveData").find(R"("DayNum":0)"), std::string::npos);
}

TEST(DailySign, CalendarDays) {
    ProgressWorld world;
    world.Start();
    // Days count from 1, so 0 and 8 are the nearest numbers outside the calendar and give null.
    EXPECT_EQ(world.Sign().GetDayReward(0), nullptr);
    EXPECT_EQ(world.Sign().GetDayReward(8), nullptr);
    const SignItemData* seventh = world.Sign().GetDayReward(7);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->ItemType, SignItemType::Diamond);
    EXPECT_EQ(seventh->CurrencyType, CurrencyType::Diamond);
    EXPECT_EQ(seventh->ImgPath, "i_diamond");
    EXPECT_EQ(world.Sign().GetDayReward(3)->Count, 15);
}

}  // namespace
