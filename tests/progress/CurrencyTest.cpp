/*
 * Drives a started ProgressWorld through purchases, balance changes, a restart and midnight, and
 * checks what GameModule then holds, logs, saves and announces. Balances are put in place with
 * SetCoin and SetDiamond, which raise no event, so they don't disturb the counters. Time passes in
 * two steps: SetNow moves the clock, then RunTimers lets the day check notice it. SaveText gives
 * the current state as save text, while ReadFile("SaveData") shows what has already been written.
 */
#include <gtest/gtest.h>

#include "data/save/SaveStore.h"
#include "support/ProgressWorld.h"
#include "util/SUtility.h"

namespace {

using namespace GameClient;
using testsupport::kDay;
using testsupport::kNoonMarch10;
using testsupport::ProgressWorld;

// Counts the firings of a client event while it lives.
class EventCounter {
  public:
    // The listener captures this, so a counter must stay at one address while registered. It is
    // kept as a member because Remove needs the same object that Register got.
    explicit EventCounter(const ClientEvent& evt)
        : evt_(evt), listener_([this](const ClientEvent&, const EventArgs&) { ++count; }) {
        evt_.Register(listener_);
    }
    // The events are static and outlive a test; a listener left behind would later write to a dead
    // counter.
    ~EventCounter() { evt_.Remove(listener_); }
    int count = 0;

  private:
    const ClientEvent& evt_;
    EventListener listener_;
};

TEST(GameModule, CoinPacksAreTheShopsFixedList) {
    ProgressWorld world;
    world.Start();
    struct Pack {
        int id, coin, diamond;
        const char* img;
    };
    const std::vector<Pack> expected = {{0, 50, 5, "i_shopcoin_0"},     {1, 110, 10, "i_shopcoin_1"},
                                        {2, 230, 20, "i_shopcoin_2"},   {3, 600, 50, "i_shopcoin_3"},
                                        {4, 1250, 100, "i_shopcoin_4"}, {5, 2600, 200, "i_shopcoin_4"}};
    const auto& packs = world.Game().listDtoC();
    // A wrong size has to stop the test here, since the loop indexes expected by the position in
    // packs.
    ASSERT_EQ(packs.size(), expected.size());
    for (size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(packs[i].ID, expected[i].id);
        EXPECT_EQ(packs[i].Coin, expected[i].coin);
        EXPECT_EQ(packs[i].Diamond, expected[i].diamond);
        EXPECT_EQ(packs[i].ImgPath, expected[i].img);
    }
}

TEST(GameModule, BuyAtExactAndShortBalances) {
    struct Case {
        // Kind 0 takes coins and kind 1 takes diamonds; the balance not asked for must stay as it
        // was.
        int coin, diamond, kind, price;
        bool paid;
        int coinAfter, diamondAfter;
        const char* logLine;  // expected log line, or null for none
    };
    const std::vector<Case> cases = {
        {0, 200, 1, 200, true, 0, 0, nullptr},  // the biggest pack with exactly its price
        {0, 199, 1, 200, false, 0, 199, "钻石不足"},
        {500, 0, 0, 500, true, 0, 0, nullptr},
        {499, 0, 0, 500, false, 499, 0, "金币不足"},
        {30, 40, 2, 10, true, 30, 40, nullptr},  // no such payment kind: free
        {30, 40, 0, 0, true, 30, 40, nullptr},
        {30, 40, 0, -10, false, 30, 40, "ERROR"},  // a negative price would pay the player
    };
    ProgressWorld world;
    world.Start();
    // One world serves the whole table because both balances and the log are put back before each
    // purchase.
    for (const Case& c : cases) {
        world.Game().SetCoin(c.coin);
        world.Game().SetDiamond(c.diamond);
        world.Log().Clear();
        EXPECT_EQ(world.Game().Buy(c.kind, c.price), c.paid) << c.kind << " " << c.price;
        EXPECT_EQ(world.Game().Coin(), c.coinAfter);
        EXPECT_EQ(world.Game().Diamond(), c.diamondAfter);
        if (c.logLine) {
            EXPECT_TRUE(world.Log().Contains(c.logLine)) << c.logLine;
        } else {
            EXPECT_TRUE(world.Log().Lines().empty());
        }
    }
}

TEST(GameModule, EveryBalanceChangeAnnouncesItselfOnce) {
    ProgressWorld world;
    world.Start();
    EventCounter refreshed(GameModule::EventOnRefreshCoinDiamond);
    GameModule& game = world.Game();
    // Adding nothing still fires the event: it marks the call, not a difference in the balance.
    game.AddCoin(0);
    EXPECT_EQ(refreshed.count, 1);
    // Three more calls bring the count from 1 to 4, and the diamonds go 0 + 7 - 2 = 5.
    game.ConsumCoin(0);
    game.AddDiamond(7);
    game.ConsumDiamond(2);
    EXPECT_EQ(refreshed.count, 4);
    EXPECT_EQ(game.Diamond(), 5);
    // Setting a balance directly is silent; a failed purchase too.
    game.SetCoin(10);
    EXPECT_FALSE(game.Buy(0, 11));
    EXPECT_EQ(refreshed.count, 4);
    // Balances saturate instead of wrapping round.
    game.SetCoin(2147483000);
    // Just 647 fits below the int maximum of 2147483647, so adding 1000000 stops there instead of
    // turning negative.
    game.AddCoin(1000000);
    EXPECT_EQ(game.Coin(), 2147483647);
}

TEST(GameModule, BalancesAndDaySurviveARestart) {
    ProgressWorld world;
    world.Start();
    world.Game().AddCoin(321);
    world.Game().AddDiamond(12);
    const int64_t endOfDay = SUtility::Stamp_Today_23_59_59();
    EXPECT_EQ(world.Game().TodayTime235959(), endOfDay);
    // The match includes member order, the absence of spaces and the closing brace, so a member
    // added to ModGame breaks it.
    EXPECT_NE(world.SaveText().find(R"("ModGame":{"Coin":321,"Diamond":12,"TodayTime235959":)" +
                                    std::to_string(endOfDay) + "}"),
              std::string::npos);
    world.Restart();
    EXPECT_EQ(world.Game().Coin(), 321);
    EXPECT_EQ(world.Game().Diamond(), 12);
    EXPECT_EQ(world.Game().TodayTime235959(), endOfDay);
}

TEST(GameModule, NewDayIsAnnouncedOnceAfterMidnightAndNeverWhenTheClockGoesBack) {
    ProgressWorld world;
    world.Start();
    EventCounter tomorrow(GameModule::EventOnTomorrow);
    world.RunTimers(5);
    EXPECT_EQ(tomorrow.count, 0) << "a first start waits for the next midnight";

    // 23:59:59, then 00:00:00 of the next day.
    world.SetNow(kNoonMarch10 + 12 * 3600 - 1);
    // The stored end of day is 23:59:59 itself, and that second still belongs to the old day; the
    // roll needs a later time.
    world.RunTimers(2);
    EXPECT_EQ(tomorrow.count, 0);
    world.SetNow(kNoonMarch10 + 12 * 3600);
    world.RunTimers(2);
    EXPECT_EQ(tomorrow.count, 1);
    world.RunTimers(10);
    EXPECT_EQ(tomorrow.count, 1);
    // The roll moves the stored end of day forward, which is why ten more timer runs announce
    // nothing.
    EXPECT_EQ(world.Game().TodayTime235959(), SUtility::Stamp_Today_23_59_59());
    // The day roll saved the document at once.
    EXPECT_NE(world.Data().ReadFile("SaveData").find(std::to_string(SUtility::Stamp_Today_23_59_59())),
              std::string::npos);

    // The clock goes back two days and forward to where it was: no day is announced twice.
    world.SetNow(kNoonMarch10 - kDay);
    // The stored end is now that of March 11. Noon on March 9 and noon on March 11 both lie before
    // it, so neither counts; noon on March 12 is the first time past it.
    world.RunTimers(3);
    world.SetNow(kNoonMarch10 + kDay);
    world.RunTimers(3);
    EXPECT_EQ(tomorrow.count, 1);
    world.SetNow(kNoonMarch10 + 2 * kDay);
    world.RunTimers(2);
    EXPECT_EQ(tomorrow.count, 2);
}

TEST(GameModule, SaveFromAnEarlierDayRollsOnceAtTheFirstCheck) {
    ProgressWorld world;
    world.Start();
    // One second before today's midnight is yesterday's 23:59:59, the value a save from yesterday
    // carries.
    const int64_t yesterdayEnd = SUtility::Stamp_Today_00_00_00() - 1;
    world.Start(R"({"ModGame":{"Coin":5,"Diamond":1,"TodayTime235959":)" + std::to_string(yesterdayEnd) +
                "}}");
    // Registered after Start, so a count of 1 shows that the roll comes from the timer check and
    // not from loading.
    EventCounter tomorrow(GameModule::EventOnTomorrow);
    world.RunTimers(2);
    EXPECT_EQ(tomorrow.count, 1);
    world.RunTimers(5);
    EXPECT_EQ(tomorrow.count, 1);
    EXPECT_EQ(world.Game().TodayTime235959(), SUtility::Stamp_Today_23_59_59());
}

TEST(GameModule, TimersStopWithTheClient) {
    ProgressWorld world;
    world.Start();
    ASSERT_NE(Utility::Ins(), nullptr);
    const size_t running = Utility::Ins()->UpdateTimerCount();
    EXPECT_GE(running, 2u);  // the day check and the wheel's mark check
    world.Start();           // a new client replaces the old one
    // Compared with the earlier count rather than a fixed number: timers left over from the
    // replaced client would make it grow.
    EXPECT_EQ(Utility::Ins()->UpdateTimerCount(), running);
    world.SetNow(kNoonMarch10 + kDay);
    world.RunTimers(3);  // only the live modules are called
}

}  // namespace
