/*
 * Tests the three kinds of timer that Utility runs from Update: interval timers grouped by period,
 * wall-clock timers keyed by a Unix stamp, and single delays. The first two are handled together
 * in a check that needs more than a second of real time since the last one. Delays are looked at
 * in each frame and count game time. The fixture controls both clocks, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "client/Utility.h"
#include "engine/log/Log.h"
#include "support/TimeFixtures.h"

using GameClient::Callback;
using GameClient::Utility;

namespace {
constexpr int64_t kNoon = 1720008000;  // a UTC noon; the stamps below use TZ=UTC0

// A Utility driven by its own clock; Frame() advances real time and runs one update.
class UtilityTest : public testing::Test {
  protected:
    // The Utility works on clock_, so the clock is declared before it and is destroyed after it.
    UtilityTest() : zone_("UTC0"), wallClock_(kNoon), utility_(Utility::Create(clock_)) {}

    void Frame(double seconds) {
        clock_.Advance(seconds);
        utility_->Update();
    }
    // Callback that appends `name` to the log of calls.
    Callback Recorder(const std::string& name) {
        return Callback([this, name] { calls_ += name + ","; });
    }

    testsupport::ScopedTimeZone zone_;
    testsupport::ScopedUnixNow wallClock_;
    eng::Clock clock_;
    std::unique_ptr<Utility> utility_;
    std::string calls_;
};
}  // namespace

TEST_F(UtilityTest, ChecksOnlyWhenStrictlyMoreThanASecondHasPassed) {
    // The period is shorter than the check time, so the checks set the pace. The time since the
    // last check is 1.0 (no check), 1.01 (check), 0.9 (none) and 1.1 (check), which gives two
    // calls in about three seconds.
    utility_->AddUpdateTimer(0.5f, Recorder("half"));
    Frame(1.0);
    EXPECT_EQ(calls_, "") << "exactly one second is not more than the check time";
    Frame(0.01);
    EXPECT_EQ(calls_, "half,");
    Frame(0.9);
    EXPECT_EQ(calls_, "half,") << "0.9 s after the last check";
    Frame(0.2);
    EXPECT_EQ(calls_, "half,half,");
}

TEST_F(UtilityTest, PeriodsFireAtMostOncePerCheckAndOnlyAfterMoreThanThePeriod) {
    utility_->AddUpdateTimer(1, Recorder("one"));
    utility_->AddUpdateTimer(2, Recorder("two"));
    utility_->AddUpdateTimer(5, Recorder("five"));
    // A step of 1.1 s is above the check time, so every frame here is also a check.
    for (int check = 1; check <= 5; ++check) Frame(1.1);  // checks at 1.1, 2.2, 3.3, 4.4, 5.5
    EXPECT_EQ(calls_,
              "one,"         // 1.1: two has not run longer than 2 s yet
              "one,two,"     // 2.2
              "one,"         // 3.3: only 1.1 s since two fired
              "one,two,"     // 4.4
              "one,five,");  // 5.5: five's first firing once the game ran longer than 5 s
}

TEST_F(UtilityTest, CallbacksOfOnePeriodFireTogetherAndRemovalDeletesTheEmptyPeriod) {
    const Callback a = Recorder("a");
    const Callback b = Recorder("b");
    utility_->AddUpdateTimer(1, a);
    utility_->AddUpdateTimer(1, b);
    Frame(1.1);
    EXPECT_EQ(calls_, "a,b,");
    utility_->RemoveUpdateTimer(1, a);
    Frame(1.1);
    EXPECT_EQ(calls_, "a,b,b,");
    utility_->RemoveUpdateTimer(1, b);
    EXPECT_EQ(utility_->UpdateTimerCount(), 0u);
    utility_->RemoveUpdateTimer(1, b);  // absent period: nothing happens
    // An empty callback still creates the entry for its period, so the count is 1 until the next
    // check.
    utility_->AddUpdateTimer(3, Callback());
    EXPECT_EQ(utility_->UpdateTimerCount(), 1u);
    Frame(1.1);
    EXPECT_EQ(utility_->UpdateTimerCount(), 0u) << "a period without callbacks is dropped by the check";
}

TEST_F(UtilityTest, DueWallClockTimersFireEarliestFirstAndAreRemoved) {
    utility_->AddTimer(kNoon - 10, Recorder("earlier"));
    utility_->AddTimer(kNoon + 60, Recorder("future"));
    // A stamp equal to the present time is already due; only later stamps wait.
    utility_->AddTimer(kNoon, Recorder("now"));
    utility_->AddTimer(kNoon - 20, Recorder("earliest"));
    Frame(1.1);
    EXPECT_EQ(calls_, "earliest,earlier,now,");
    EXPECT_EQ(utility_->TimerCount(), 1u);
    Frame(1.1);
    EXPECT_EQ(calls_, "earliest,earlier,now,");
    // Frame moves only clock_, so the wall clock is set by hand. The 1.1 s that follow are still
    // needed to bring about a check.
    wallClock_.Set(kNoon + 60);
    Frame(1.1);
    EXPECT_EQ(calls_, "earliest,earlier,now,future,");
    EXPECT_EQ(utility_->TimerCount(), 0u);
}

TEST_F(UtilityTest, RemovingAWallClockTimerKeepsTheOtherCallbacksOfItsStamp) {
    const Callback keep = Recorder("keep");
    const Callback drop = Recorder("drop");
    utility_->AddTimer(kNoon, keep);
    utility_->AddTimer(kNoon, drop);
    utility_->RemoveTimer(kNoon, drop);
    Frame(1.1);
    EXPECT_EQ(calls_, "keep,");
    utility_->AddTimer(kNoon + 5, drop);
    // The stamp goes together with its last callback, so no empty timer is left to be counted.
    utility_->RemoveTimer(kNoon + 5, drop);
    EXPECT_EQ(utility_->TimerCount(), 0u);
}

TEST_F(UtilityTest, AnErrorEndsTheCheckIsLoggedAndTheRestWaitsForTheNextCheck) {
    eng::LogCapture log;
    // This is the earliest stamp, so it throws before the second stamp and the interval timers
    // have had their turn.
    utility_->AddTimer(kNoon - 2, Callback([] { throw std::runtime_error("timer broke"); }));
    utility_->AddTimer(kNoon - 1, Recorder("second due"));
    utility_->AddUpdateTimer(1, Recorder("period"));
    Frame(1.1);
    EXPECT_EQ(calls_, "");
    EXPECT_TRUE(log.Contains("timer broke"));
    Frame(1.1);
    // Within a check the wall-clock timers run before the interval timers, which gives this order.
    EXPECT_EQ(calls_, "second due,period,") << "the failing timer is gone, the others ran one check later";
    EXPECT_EQ(utility_->TimerCount(), 0u);
}

TEST_F(UtilityTest, ChangesMadeByCallbacksTakeEffectFromTheNextCheck) {
    const Callback sibling = Recorder("sibling");
    utility_->AddUpdateTimer(1, Callback([&] {
                                 calls_ += "first,";
                                 utility_->RemoveUpdateTimer(1, sibling);
                                 // The stamp is already past, but the wall-clock timers of this
                                 // check have had their turn. It fires in the next check, ahead of
                                 // first.
                                 utility_->AddTimer(kNoon - 1, Recorder("added"));
                             }));
    utility_->AddUpdateTimer(1, sibling);
    Frame(1.1);
    EXPECT_EQ(calls_, "first,sibling,") << "the chain runs as it was when the check began";
    Frame(1.1);
    EXPECT_EQ(calls_, "first,sibling,added,first,");
}

TEST_F(UtilityTest, TimersWaitForTheClientWhileDelaysDoNot) {
    bool initialised = false;
    // While the gate returns false, no check runs; the one-second delay below still fires in the
    // first frame.
    utility_->SetRunGate([&] { return initialised; });
    utility_->AddUpdateTimer(1, Recorder("period"));
    utility_->AddTimer(kNoon, Recorder("stamp"));
    utility_->Delay([&] { calls_ += "delay,"; }, 1);
    Frame(1.1);
    Frame(1.1);
    EXPECT_EQ(calls_, "delay,");
    initialised = true;
    // A tenth of a second is enough because the closed gate did not restart the count: more than
    // two seconds have passed without a check.
    Frame(0.1);
    EXPECT_EQ(calls_, "delay,stamp,period,");
}

TEST_F(UtilityTest, DelaysRunOnGameTimeWhileIntervalTimersKeepRealTime) {
    utility_->AddUpdateTimer(1, Recorder("period"));
    utility_->Delay([&] { calls_ += "delay,"; }, 2);
    // A scale of 0 stops game time, while Advance still moves the real time that the checks use.
    clock_.SetTimeScale(0);
    for (int i = 0; i < 3; ++i) Frame(1.1);
    EXPECT_EQ(calls_, "period,period,period,");
    clock_.SetTimeScale(1);
    Frame(1.5);
    EXPECT_EQ(calls_, "period,period,period,period,") << "1.5 s of game time so far";
    // The delay has now seen 1.5 + 0.5 = 2.0 s of game time. Reaching its length exactly is
    // enough, whereas a check needs strictly more than its second. Only 0.5 s have passed since
    // the last check, so the period stays silent.
    Frame(0.5);
    EXPECT_EQ(calls_, "period,period,period,period,delay,");
    EXPECT_EQ(utility_->PendingDelayCount(), 0u);
}

TEST_F(UtilityTest, AZeroDelayWaitsForTheNextFrameAndErrorsStayInTheirDelay) {
    eng::LogCapture log;
    utility_->Delay([] { throw std::runtime_error("delay broke"); }, 0);
    utility_->Delay([&] { calls_ += "zero,"; }, 0);
    // An empty function must neither be called nor disturb the delays beside it.
    utility_->Delay(nullptr, 0);
    // The clock has not moved, so this update still belongs to the frame in which the delays were
    // made.
    utility_->Update();
    EXPECT_EQ(calls_, "") << "not in the frame that asked for it";
    Frame(0.016);
    EXPECT_EQ(calls_, "zero,");
    EXPECT_TRUE(log.Contains("delay broke"));
}

TEST_F(UtilityTest, EverythingPendingDiesWithTheObject) {
    utility_->Delay([&] { calls_ += "delay,"; }, 0.5f);
    utility_->AddUpdateTimer(1, Recorder("period"));
    EXPECT_EQ(Utility::Ins(), utility_.get());
    utility_->Destroy();
    EXPECT_EQ(Utility::Ins(), nullptr);
    // Destroy dropped the timers, but utility_ still owns the object, so Update can be called once
    // more to show that nothing fires.
    Frame(1.1);
    EXPECT_EQ(calls_, "");
    EXPECT_EQ(utility_->PendingDelayCount(), 0u);
}
