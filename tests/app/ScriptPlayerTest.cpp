/*
 * Checks scripts of one JSON step per line, first as parsed text and then as played against UI
 * buttons. Parse gives the steps in frame order, SetSteps hands them to the player, and one Step
 * call per frame plays what is due. Nodes and actions are reached through the hooks, which have to
 * be set before a script plays. Results show in click counters, recorded screenshot names and the
 * captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "app/ScriptScene.h"
#include "engine/log/Log.h"
#include "engine/ui/UISelectable.h"
#include "support/UiFixture.h"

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
        "not json\n"
        "{\"frame\":135,\"press\":\"Panel/CloseBtn\"}\n"
        "{\"frame\":136,\"do\":\"menu\"}\n"
        "{\"frame\":137,\"expect\":\"ShopDialog\"}\n"
        "{\"frame\":139,\"app\":\"background\"}\n"
        "{\"frame\":138,\"press\":\"\"}\n"
        "{\"frame\":139,\"wheel\":[270,480,-2.5]}\n"
        "{\"frame\":139,\"wheel\":[270,480]}\n");
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[0].frame, 120u);
    EXPECT_FLOAT_EQ(steps[0].y, 480.5f);
    EXPECT_EQ(steps[1].text, "Escape");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Press);
    EXPECT_EQ(steps[2].text, "Panel/CloseBtn");
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Do);
    EXPECT_EQ(steps[4].kind, ScriptStep::Kind::Expect);
    EXPECT_EQ(steps[4].text, "ShopDialog");
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::App);
    EXPECT_EQ(steps[5].text, "background");
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Wheel);
    EXPECT_FLOAT_EQ(steps[6].notches, -2.5f);
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::Screenshot);
    EXPECT_EQ(steps[8].kind, ScriptStep::Kind::Quit);
    EXPECT_TRUE(log.Contains("script line 7 skipped"));
    EXPECT_TRUE(log.Contains("script line 10 skipped"));
    EXPECT_TRUE(log.Contains("script line 15 skipped: press needs a name"));
    EXPECT_TRUE(log.Contains("script line 17 skipped: wheel needs [x, y, notches]"));
}

namespace {

class ScriptSceneTest : public testsupport::UiFixture {
  protected:
    // A button named `name` that counts its clicks.
    eng::Node& Button(const char* name, eng::Vec2 pos, int& clicks, eng::Node* parent = nullptr) {
        eng::Node& node = Box(name, pos, {200, 100}, parent);
        node.AddBehaviour<eng::UIButton>().onClick.Add([&clicks] { ++clicks; });
        return node;
    }
    void Play(const std::string& script) {
        player.SetSteps(ScriptPlayer::Parse(script));
        for (uint64_t frame = 0; frame < 12; ++frame) {
            // Step runs before Frame, so input it gives is there for the UI in the same frame.
            // Frames 0 to 11 leave room after the last step given to Play, at frame 5.
            player.Step(out, frame);
            Frame();
        }
    }

    ScriptPlayer player;
    std::vector<std::string> shots;
    GameApp::ScriptOutputs out{input, [this](const std::string& file) { shots.push_back(file); }, {}};
};

TEST_F(ScriptSceneTest, PressTapsTheMiddleOfTheShownNodeOfThatName) {
    int hiddenClicks = 0, shownClicks = 0;
    eng::Node& hidden = Button("Play", {0, 0}, hiddenClicks);
    hidden.SetActive(false);
    eng::Node& panel = Box("Panel", {0, 0}, {1080, 1920}, nullptr, false);
    // Off the middle of the screen: a tap anywhere but its own middle area misses it.
    Button("Play", {300, -500}, shownClicks, &panel);
    player.SetHooks({[this](std::string_view path) { return GameApp::FindForScript(world, path); }, {}});

    Play("{\"frame\":1,\"press\":\"Play\"}\n{\"frame\":5,\"press\":\"Panel/Play\"}\n");
    // The bare name and the path lead to the same shown button, hence two clicks.
    EXPECT_EQ(shownClicks, 2);
    EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(ScriptSceneTest, StepsThatCannotBeMetLogAnErrorAndTheRunGoesOn) {
    int clicks = 0;
    eng::Node& play = Button("Play", {0, 0}, clicks);
    bool covered = false;
    // An empty target stands for a node not found. The action hook answers an empty string for
    // success, else the error text. covered is captured by reference, so the second script below
    // sees its new value.
    player.SetHooks(
        {[&](std::string_view path) {
             if (path != "Play") return GameApp::ScriptTarget{};
             return GameApp::ScriptTarget{&play, covered};
         },
         [](std::string_view action) { return action == "menu" ? "" : std::string("no such action"); }});
    eng::LogCapture log;
    Play(
        "{\"frame\":1,\"press\":\"Missing\"}\n"
        "{\"frame\":1,\"expect\":\"Missing\"}\n"
        "{\"frame\":1,\"expect\":\"Play\"}\n"
        "{\"frame\":2,\"do\":\"nap\"}\n"
        "{\"frame\":2,\"do\":\"menu\"}\n"
        "{\"frame\":3,\"screenshot\":\"after.png\"}\n");
    EXPECT_TRUE(log.Contains("script press failed: no shown Missing (frame 1)"));
    EXPECT_TRUE(log.Contains("script expect failed: Missing is not shown (frame 1)"));
    EXPECT_TRUE(log.Contains("script expect ok: Play"));
    EXPECT_TRUE(log.Contains("script do failed: nap: no such action (frame 2)"));
    EXPECT_TRUE(log.Contains("script do: menu"));
    // The screenshot at frame 3 shows that the failures at frames 1 and 2 did not end the script.
    EXPECT_EQ(shots, std::vector<std::string>{"after.png"});
    EXPECT_EQ(clicks, 0);

    // The node is now found but covered, which fails a press and an expect alike.
    covered = true;
    log.Clear();
    Play("{\"frame\":1,\"press\":\"Play\"}\n{\"frame\":1,\"expect\":\"Play\"}\n");
    EXPECT_TRUE(log.Contains("script press failed: Play is covered by another screen"));
    EXPECT_TRUE(log.Contains("script expect failed: Play is covered by another screen"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptSceneTest, UntilHoldsTheLaterStepsAsManyFramesAsTheNodeTookToShow) {
    int clicks = 0;
    eng::Node& tip = Button("Tip", {0, 0}, clicks);
    bool shown = false;
    player.SetHooks(
        {[&](std::string_view path) {
             return path == "Tip" && shown ? GameApp::ScriptTarget{&tip, false} : GameApp::ScriptTarget{};
         },
         {}});
    // until is due at frame 2 and met at frame 7, a delay of 5 that moves the later steps: 2 + 5 =
    // 7 and 4 + 5 = 9.
    player.SetSteps(
        ScriptPlayer::Parse("{\"frame\":2,\"until\":\"Tip\"}\n"
                            "{\"frame\":2,\"screenshot\":\"shown.png\"}\n"
                            "{\"frame\":4,\"screenshot\":\"later.png\"}\n"));
    // The tip comes at frame 7 (a slow child process): nothing after the hold plays before it.
    std::vector<std::vector<std::string>> shotsByFrame;
    for (uint64_t frame = 0; frame < 12; ++frame) {
        shown = frame >= 7;
        player.Step(out, frame);
        // Keeps the whole list as it stands after this frame, so index 8 tells what had been taken
        // by frame 8.
        shotsByFrame.push_back(shots);
    }
    EXPECT_TRUE(shotsByFrame[6].empty());
    EXPECT_EQ(shotsByFrame[7], std::vector<std::string>{"shown.png"});
    EXPECT_EQ(shotsByFrame[8], std::vector<std::string>{"shown.png"});
    EXPECT_EQ(shotsByFrame[9], (std::vector<std::string>{"shown.png", "later.png"})) << "two frames after";
    EXPECT_TRUE(player.Finished());
}

}  // namespace
