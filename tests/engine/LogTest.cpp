/*
 * Checks that a captured log message stays on one line, a newline becoming a space, and that time
 * scale 0 stops game time but not real time.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

TEST(Log, OneMessageIsOneLineWithLevelPrefix) {
    eng::LogCapture capture;
    eng::Log::Info("first\nsecond");
    eng::Log::Error("broken");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], "first second");
    EXPECT_EQ(capture.Lines()[1], "ERROR broken");
    EXPECT_EQ(capture.IndexOf("broken"), 1);
}

TEST(Clock, GameTimeFollowsTimeScaleRealTimeDoesNot) {
    eng::Clock clock;
    clock.Advance(0.5);
    clock.SetTimeScale(0);
    clock.Advance(0.25);
    // Real time adds both steps; game time keeps just the first.
    EXPECT_DOUBLE_EQ(clock.RealTime(), 0.75);
    EXPECT_DOUBLE_EQ(clock.Time(), 0.5);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(clock.FrameCount(), 2u);
}
