/*
 * Drives the lucky wheel through a ProgressWorld: daily spins, the notification mark, prizes, paid
 * upgrades of the multiplier, and saving. Drawing a sector, counting a spin and paying a prize are
 * separate calls (GetRandomValue, Turn and GetReward), so the tests exercise each by itself. Day
 * changes and the video check show up through timers, which is why tests move the clock or set the
 * video state first and call RunTimers after. The random generator is shared static state, so
 * tests that depend on its draws seed it themselves.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/random/Random.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/ProgressServices.h"
#include "support/ProgressWorld.h"

namespace {

using namespace GameClient;
using testsupport::kDay;
using testsupport::kNoonMarch10;
using testsupport::ProgressWorld;

TEST(LuckyTurn, ThreeSpinsADayThenTheMarkGoesOut) {
    ProgressWorld world;
    world.Start();
    LuckyTurnModule& wheel = world.Wheel();
    EXPECT_EQ(wheel.TodayTurnTimes(), 0);
    EXPECT_EQ(wheel.UpgradeTimes(), 1.0f);
    // The mark is on right after Start, before any timer has run and without a video being ready.
    EXPECT_TRUE(wheel.Mark().IsNotify());

    for (int spin = 1; spin <= 3; ++spin) {
        EXPECT_TRUE(wheel.Turn());
        EXPECT_EQ(wheel.TodayTurnTimes(), spin);
        EXPECT_EQ(wheel.Mark().IsNotify(), spin < 3);
    }
    EXPECT_TRUE(world.Log().Contains("开始转盘"));
    // Turn has already written the count to the file; the test makes no save call.
    EXPECT_NE(world.Data().ReadFile("SaveData").find(R"("TodayTurnTimes":3)"), std::string::npos);
    EXPECT_FALSE(wheel.CanTurn());
    EXPECT_FALSE(wheel.Turn());
    EXPECT_EQ(wheel.TodayTurnTimes(), 3);
}

TEST(LuckyTurn, NewDayResetsSpinsMultiplierAndThePlayCounters) {
    ProgressWorld world;
    world.Start();
    // Uses up every spin so that the count and the mark both have something to reset.
    for (int i = 0; i < 3; ++i) world.Wheel().Turn();
    world.Game().SetDiamond(10);
    ASSERT_EQ(world.Wheel().Upgrade(), WheelUpgradeResult::Done);
    CommonDefine::SetReviveTimeOneDay(3);
    CommonDefine::SetResurrectionCount(1);
    // The revive count is refilled from ResurrectionCount, so it goes from 0 to 1 while the other
    // daily counters drop to 0.
    CommonDefine::SetCurResuCount(0);
    CommonDefine::SetPlayTimesOneDay(4);

    // The clock has to move before the timers run, since the timers are what notice the new day
    // here.
    world.SetNow(kNoonMarch10 + kDay);
    world.RunTimers(2);
    EXPECT_TRUE(world.Log().Contains("第二天"));
    EXPECT_EQ(world.Wheel().TodayTurnTimes(), 0);
    EXPECT_EQ(world.Wheel().UpgradeTimes(), 1.0f);
    EXPECT_TRUE(world.Wheel().Mark().IsNotify());
    EXPECT_EQ(CommonDefine::ReviveTimeOneDay(), 0);
    EXPECT_EQ(CommonDefine::CurResuCount(), 1);
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), 0);
    // The day roll saved the reset.
    EXPECT_NE(world.Data().ReadFile("SaveData").find(R"("TodayTurnTimes":0)"), std::string::npos);
}

TEST(LuckyTurn, PrizesTimesTheMultiplier) {
    ProgressWorld world;
    // The multiplier comes from the save. The very old stamp does not cause a daily reset during
    // Start, or the check below would find 1.
    world.Start(R"({"ModLuckyTurn":{"TodayTurnTimes":1,"LastTurnTime":5,"UpgradeTimes":1.5}})");
    LuckyTurnModule& wheel = world.Wheel();
    ASSERT_EQ(wheel.UpgradeTimes(), 1.5f);

    const LuckyTurnItemData* coin20 = wheel.GetReward(0);
    ASSERT_NE(coin20, nullptr);
    EXPECT_EQ(coin20->ItemType, LuckyTurnItemType::Coin_20);
    // Prize amounts are multiplied by 1.5: 20 coins pay 30, 8 diamonds pay 12 and 88 diamonds pay
    // 132.
    EXPECT_EQ(world.Game().Coin(), 30);
    // The log line joins the item name Coin_20 and the number 30 with nothing between them.
    EXPECT_TRUE(world.Log().Contains("Coin_2030"));

    EXPECT_EQ(wheel.GetReward(3)->ItemType, LuckyTurnItemType::Diamond_8);
    EXPECT_EQ(world.Game().Diamond(), 12);
    // The returned row keeps the table's count, 88; only the amount paid out is multiplied.
    EXPECT_EQ(wheel.GetReward(1)->Count, 88);
    EXPECT_EQ(world.Game().Diamond(), 12 + 132);

    // Valid sectors are 0 to 5. Anything else returns null and pays nothing.
    EXPECT_EQ(wheel.GetReward(-1), nullptr);
    EXPECT_EQ(wheel.GetReward(6), nullptr);
    EXPECT_EQ(world.Game().Coin(), 30);
}

TEST(LuckyTurn, UpgradePricesAndLimits) {
    struct Case {
        int diamonds;
        std::vector<WheelUpgradeResult> results;
        int diamondsLeft;
        float multiplier;
    };
    using R = WheelUpgradeResult;
    // Four upgrades cost 1 + 3 + 5 + 8 = 17 and raise the multiplier by 0.5 each, from 1 to 3. The
    // diamonds are checked before the limit: at the top, 0 left gives LackDiamond, while 8 left,
    // enough for the price still quoted there, gives UpperLimit.
    const std::vector<Case> cases = {
        {17, {R::Done, R::Done, R::Done, R::Done, R::LackDiamond}, 0, 3.0f},  // at the top with 0 left
        {25, {R::Done, R::Done, R::Done, R::Done, R::UpperLimit}, 8, 3.0f},
        {3, {R::Done, R::LackDiamond}, 2, 1.5f},  // 1 paid, 3 asked, 2 left
        {0, {R::LackDiamond}, 0, 1.0f},
        {9, {R::Done, R::Done, R::Done, R::LackDiamond}, 0, 2.5f},
    };
    for (const Case& c : cases) {
        ProgressWorld world;
        world.Start();
        world.Game().SetDiamond(c.diamonds);
        std::vector<int> costs;
        for (R expected : c.results) {
            // Read before upgrading, because a successful upgrade moves on to the next price.
            costs.push_back(world.Wheel().NextUpgradeCost());
            EXPECT_EQ(world.Wheel().Upgrade(), expected) << c.diamonds;
        }
        EXPECT_EQ(world.Game().Diamond(), c.diamondsLeft) << c.diamonds;
        EXPECT_EQ(world.Wheel().UpgradeTimes(), c.multiplier) << c.diamonds;
        // The last price repeats because the top level still quotes 8. Only as many entries are
        // compared as the case made attempts, so a case with more than five results needs a longer
        // list.
        const std::vector<int> prices = {1, 3, 5, 8, 8};
        EXPECT_EQ(costs, std::vector<int>(prices.begin(), prices.begin() + costs.size()));
    }
}

TEST(LuckyTurn, UpgradePriceFollowsTodaysMultiplierAcrossRestartsAndDays) {
    ProgressWorld world;
    world.Start();
    world.Game().SetDiamond(100);
    world.Wheel().Upgrade();
    world.Wheel().Upgrade();
    ASSERT_EQ(world.Wheel().UpgradeTimes(), 2.0f);
    world.Restart();
    EXPECT_EQ(world.Wheel().UpgradeTimes(), 2.0f);
    // The save holds the multiplier but no count of upgrades, so the price is worked out from it:
    // 2.0 means two steps taken, and the third costs 5. The new day puts the multiplier back to 1
    // and with it the price.
    EXPECT_EQ(world.Wheel().NextUpgradeCost(), 5);
    EXPECT_EQ(world.Wheel().NextUpgradeTimes(), 2.5f);

    world.SetNow(kNoonMarch10 + kDay);
    world.RunTimers(2);
    EXPECT_EQ(world.Wheel().NextUpgradeCost(), 1);
}

TEST(LuckyTurn, SectorsComeUpByTheirWeights) {
    eng::Random::Seed(20240310);
    // With this many draws the standard deviation of the 40% sector is about 0.11 points, so the
    // tolerance of 0.5 is wide enough for chance yet still catches a wrong weight.
    constexpr int kDraws = 200000;
    std::array<int, 6> hits{};
    for (int i = 0; i < kDraws; ++i) {
        const int sector = LuckyTurnModule::GetRandomValue();
        // These must stop the test, as the sector is used as an array index just below.
        ASSERT_GE(sector, 0);
        ASSERT_LT(sector, 6);
        ++hits[static_cast<size_t>(sector)];
    }
    // The weights add up to 100, so each can be read directly as a percentage.
    const std::array<double, 6> percent = {40, 1, 28, 18, 5, 8};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(100.0 * hits[i] / kDraws, percent[i], 0.5) << "sector " << i;
        EXPECT_EQ(LuckyTurnModule::arrTurnData[i].Probability, percent[i]);
    }
    // The draw is the seeded generator's: the same seed gives the same spins.
    auto spins = [] {
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(LuckyTurnModule::GetRandomValue());
        return out;
    };
    eng::Random::Seed(7);
    const auto first = spins();
    eng::Random::Seed(7);
    EXPECT_EQ(spins(), first);
}

TEST(LuckyTurn, TimerMarkAlsoAsksWhetherAVideoIsReady) {
    ProgressWorld world;
    world.Start();
    world.RunTimers(3);
    EXPECT_FALSE(world.Wheel().Mark().IsNotify()) << "spins left, but no video to pay for them";
    // Spins left and a ready video are both required: each is taken away in turn, and the mark
    // goes out both times.
    world.SetVideoReady(true);
    world.RunTimers(3);
    EXPECT_TRUE(world.Wheel().Mark().IsNotify());
    for (int i = 0; i < 3; ++i) world.Wheel().Turn();
    world.RunTimers(3);
    EXPECT_FALSE(world.Wheel().Mark().IsNotify());
}

TEST(LuckyTurn, SaveRoundTrip) {
    ProgressWorld world;
    world.Start();
    // One diamond is exactly the first upgrade's price, which gives the 1.5 found in the save.
    world.Game().SetDiamond(1);
    world.Wheel().Upgrade();
    world.Wheel().Turn();
    // The stamp is read back instead of written out as a number, so the test only requires that
    // the save and the restart keep it unchanged.
    const int64_t stamp = world.Wheel().LastTurnTime();
    EXPECT_GT(stamp, 0);
    EXPECT_NE(world.SaveText().find(R"("ModLuckyTurn":{"TodayTurnTimes":1,"LastTurnTime":)" +
                                    std::to_string(stamp) + R"(,"UpgradeTimes":1.5})"),
              std::string::npos);
    world.Restart();
    EXPECT_EQ(world.Wheel().TodayTurnTimes(), 1);
    EXPECT_EQ(world.Wheel().LastTurnTime(), stamp);
    EXPECT_EQ(world.Wheel().UpgradeTimes(), 1.5f);
}

TEST(LuckyTurn, OutOfRangeSavedValuesAreClamped) {
    struct Case {
        const char* save;
        int spins;
        float multiplier;
    };
    // Spins are kept within 0 to 3 and the multiplier within 1 to 3. A number written as text is
    // accepted, so "2" gives 2, while "abc" or an array falls back to that field's default without
    // disturbing the other field.
    const std::vector<Case> cases = {
        {R"({"TodayTurnTimes":-4,"UpgradeTimes":7})", 0, 3.0f},
        {R"({"TodayTurnTimes":9,"UpgradeTimes":0.2})", 3, 1.0f},
        {R"({"TodayTurnTimes":"2","UpgradeTimes":"abc"})", 2, 1.0f},
        {R"({"TodayTurnTimes":[1],"UpgradeTimes":2.5})", 0, 2.5f},
    };
    for (const Case& c : cases) {
        ProgressWorld world;
        world.Start(std::string(R"({"ModLuckyTurn":)") + c.save + "}");
        EXPECT_EQ(world.Wheel().TodayTurnTimes(), c.spins) << c.save;
        EXPECT_EQ(world.Wheel().UpgradeTimes(), c.multiplier) << c.save;
    }
}

}  // namespace
