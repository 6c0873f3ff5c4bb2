#include <gtest/gtest.h>

#include "app/ScriptPlayer.h"
#include "engine/log/Log.h"

using GameApp::ScriptPlayer;
using GameApp::ScriptStep;

TEST(ScriptPlayer, ParsesEveryStepKindInFrameOrderAndSkipsBadLines) {
    eng::LogCapture log;
    auto steps = ScriptPlayer::Parse(
        "# comment\n"
        "{\"frame\":130,\"key\":\"Escape\"}\n"
        "{\"frame\":120,\"tap\":[270,480.5]}\n"
        "\n"
        "{\"frame\":140,\"screenshot\":\"a.png\"}\n"
        "{\"frame\":150,\"quit\":true}\n"
        "{\"frame\":-1,\"key\":\"A\"}\n"
        "{\"tap\":[1,2]}\n"
        "{\"frame\":1,\"tap\":[1]}\n"
        "not json\n");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[0].frame, 120u);
    EXPECT_FLOAT_EQ(steps[0].y, 480.5f);
    EXPECT_EQ(steps[1].text, "Escape");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Screenshot);
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Quit);
    EXPECT_TRUE(log.Contains("script line 7 skipped"));
    EXPECT_TRUE(log.Contains("script line 10 skipped"));
}
