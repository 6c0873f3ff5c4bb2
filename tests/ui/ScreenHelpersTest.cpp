/*
 * Checks the small screen helpers by stepping time and sampling opacity, position, scale and
 * active state: the tip, the wait indicator, the black fade, the dialog pop-in and the tween
 * replay. Each helper with a static entry point gets a fixture that creates its node. Tests on the
 * plain base fixture create none, which shows what the static calls do without a layer. Times add
 * up over successive Run calls within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "support/SceneFixture.h"
#include "ui/DialogAnimation.h"
#include "ui/ModTip.h"
#include "ui/ScreenHelpers.h"

namespace {

using GameClient::Black;
using GameClient::CommonTip;
using GameClient::WaitTip;

// Run rounds because 0.3 / 0.05 falls just below 6 in double arithmetic; truncation would step
// five frames instead of six.
class ScreenHelpersTest : public testsupport::SceneFixture {
  protected:
    // Steps `seconds` of real time in frames of 0.05 s.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.05)), 0.05); }
};

class CommonTipTest : public ScreenHelpersTest {
  protected:
    CommonTipTest() {
        // The layer calls this when it needs a tip object, and the count shows whether one is
        // reused. The Text child exists before CommonTip is added.
        layer.SetFactory([this](const std::string& name, eng::Node* parent) -> eng::Node* {
            ++made;
            EXPECT_EQ(name, "UI/CommonTip");
            eng::Node& tip = world.CreateNode("CommonTip", parent);
            world.CreateNode("Text", &tip).AddBehaviour<eng::UIText>();
            tip.AddBehaviour<CommonTip>();
            return &tip;
        });
    }
    eng::Node& Tip() { return CommonTip::Ins()->GetNode(); }
    std::string Label() { return Tip().FindChild("Text")->GetBehaviour<eng::UIText>()->Text(); }

    // Member initializers run before the constructor body, so the layer exists when its factory is
    // set.
    KaloUI::ModTip& layer = world.CreateNode("ModTip").AddBehaviour<KaloUI::ModTip>();
    int made = 0;
};

TEST_F(CommonTipTest, FadesInStaysFadesOutThenHides) {
    CommonTip::Show("U_LACKCOIN text");
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_EQ(Label(), "U_LACKCOIN text");
    // No frame has run since Show, so the fade-in is still at its start.
    EXPECT_FLOAT_EQ(Tip().Alpha(), 0);
    Run(0.25);
    EXPECT_FLOAT_EQ(Tip().Alpha(), 1);
    Run(1.1);  // 1.35 s: still staying
    EXPECT_FLOAT_EQ(Tip().Alpha(), 1);
    Run(0.4);  // 1.75 s: fading out
    EXPECT_GT(Tip().Alpha(), 0);
    EXPECT_LT(Tip().Alpha(), 1);
    EXPECT_TRUE(Tip().ActiveSelf());
    Run(0.3);  // 2.05 s
    EXPECT_FALSE(Tip().ActiveSelf());
}

// Two rewards taken at once (a sign-in's coins, a purchase's item) each get their full two seconds.
TEST_F(CommonTipTest, ASecondTipWaitsForTheFirstToFadeOutAndThenRunsItsOwnTwoSeconds) {
    CommonTip::Show("first");
    Run(0.5);
    CommonTip::Show("second");
    // Show does not touch the visible label while another text is up; the new text waits in the
    // queue.
    EXPECT_EQ(Label(), "first") << "never printed over the one showing";
    EXPECT_EQ(CommonTip::Ins()->Waiting(), 1u);
    Run(1.55);  // 2.05 s: the first is done, the second starts from its own fade-in
    EXPECT_EQ(Label(), "second");
    EXPECT_TRUE(Tip().ActiveSelf());
    // An opacity below 1 shows that the second tip began its own fade-in and did not take over the
    // first one's state.
    EXPECT_LT(Tip().Alpha(), 1);
    Run(1.0);
    EXPECT_FLOAT_EQ(Tip().Alpha(), 1);
    Run(1.1);  // 2.1 s after the second began
    EXPECT_FALSE(Tip().ActiveSelf());
    EXPECT_EQ(made, 1);  // one tip object, reused
    // The tip node was only deactivated, so this call wakes the same object and the factory count
    // stays at 1.
    CommonTip::Show("third");
    EXPECT_TRUE(Tip().ActiveSelf());
    EXPECT_EQ(Label(), "third") << "nothing showing: at once";
    EXPECT_EQ(made, 1);
}

TEST_F(CommonTipTest, TheSameTextRestartsAndAFullQueueLetsItsOldestGo) {
    CommonTip::Show("lack");
    Run(1.5);
    CommonTip::Show("lack");  // pressed again: the same tip stays up longer, nothing queues
    EXPECT_EQ(CommonTip::Ins()->Waiting(), 0u);
    // This makes 3.0 s since the first call but 1.5 s since the second, so the tip is still up
    // only because the repeat restarted its time.
    Run(1.5);
    EXPECT_TRUE(Tip().ActiveSelf());
    // The oldest waiting text, "a", makes room for the later ones, so "b", "c" and "d" follow
    // "lack" in the order they came.
    for (const char* text : {"a", "b", "b", "c", "d"}) CommonTip::Show(text);
    EXPECT_EQ(CommonTip::Ins()->Waiting(), CommonTip::kMaxWaiting);
    std::vector<std::string> shown;
    // 200 steps of 0.05 s cap the loop at 10 s, even if the tip never hides. The label is recorded
    // only when it changes, so a text that stands for many frames is listed once.
    for (int i = 0; i < 200 && Tip().ActiveSelf(); ++i) {
        if (shown.empty() || shown.back() != Label()) shown.push_back(Label());
        Run(0.05);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"lack", "b", "c", "d"}));
}

// This fixture has no ModTip, so the text has nowhere to appear and goes to the log.
TEST_F(ScreenHelpersTest, CommonTipWithoutATipLayerLogsTheText) {
    eng::LogCapture capture;
    CommonTip::Show("lost tip");
    EXPECT_TRUE(capture.Contains("lost tip"));
}

class WaitTipTest : public ScreenHelpersTest {
  protected:
    eng::Node& node = world.CreateNode("WaitTip");
    WaitTip& tip = node.AddBehaviour<WaitTip>();
};

TEST_F(WaitTipTest, ShowsOnlyAfterASecondOfRealTimeEvenWhileTheGameIsPaused) {
    EXPECT_FALSE(node.ActiveSelf());  // inactive after it wakes
    // A time scale of 0 stops game time, so the opacity can change only if the tip counts real
    // time.
    clock.SetTimeScale(0);
    WaitTip::Show();
    EXPECT_TRUE(node.ActiveSelf());
    Run(0.95);
    EXPECT_FLOAT_EQ(node.Alpha(), 0);
    Run(0.2);  // 1.15 s: the 0.1 s fade is done
    EXPECT_FLOAT_EQ(node.Alpha(), 1);
    WaitTip::Hide();
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_FLOAT_EQ(node.Alpha(), 0);
}

TEST_F(WaitTipTest, AShortWaitNeverShowsAndAnyDeactivationResetsTheOpacity) {
    WaitTip::Show();
    Run(0.6);
    WaitTip::Hide();
    // The hidden wait had 0.6 s behind it; another second would bring up the tip if Hide had left
    // its delay running.
    Run(1.0);
    EXPECT_FLOAT_EQ(node.Alpha(), 0);
    WaitTip::Show();  // the second wait counts its own second
    Run(0.6);
    EXPECT_FLOAT_EQ(node.Alpha(), 0);
    // 1.2 s into the second wait, past the one-second delay and the 0.1 s fade.
    Run(0.6);
    EXPECT_FLOAT_EQ(node.Alpha(), 1);
    // Bypasses Hide, so the reset has to come from the deactivation itself.
    node.SetActive(false);
    EXPECT_FLOAT_EQ(node.Alpha(), 0);
}

TEST_F(WaitTipTest, AWaitTipMadeOnAnInactiveNodeStaysHiddenWhenTheNodeIsActivated) {
    eng::Node& laterNode = world.CreateNode("Later");
    laterNode.SetActive(false);
    laterNode.AddBehaviour<WaitTip>();
    // The behaviour was added to an inactive node, so it wakes only now and switches its node off
    // again.
    laterNode.SetActive(true);  // a layout activates its root after making it
    EXPECT_FALSE(laterNode.ActiveSelf());
    WaitTip::Show();
    EXPECT_TRUE(laterNode.ActiveSelf());
}

class BlackTest : public ScreenHelpersTest {
  protected:
    eng::Node& node = world.CreateNode("Black");
    Black& black = node.AddBehaviour<Black>();
};

TEST_F(BlackTest, FadesFromOpaqueToNothingThenHidesAndCallsBack) {
    EXPECT_FALSE(node.ActiveSelf());
    int done = 0;
    Black::FadeIn(0.5f, [&] { ++done; });
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_FLOAT_EQ(node.Alpha(), 1);
    Run(0.25);
    EXPECT_GT(node.Alpha(), 0);
    EXPECT_LT(node.Alpha(), 1);
    // 0.55 s in total, just past the 0.5 s fade.
    Run(0.3);
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_EQ(done, 1);
}

TEST_F(BlackTest, ANewFadeStopsTheRunningOneWithoutItsCallback) {
    int first = 0, second = 0;
    Black::FadeIn(0.5f, [&] { ++first; });
    Run(0.3);
    Black::FadeIn(0.5f, [&] { ++second; });
    EXPECT_FLOAT_EQ(node.Alpha(), 1);
    // 0.9 s after the first fade began and 0.6 s after the second, so both callbacks would have
    // run if the first fade were still alive.
    Run(0.6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Without a Black in the world there is nothing to fade, yet the callback still runs, so a caller
// that continues from it is not left waiting.
TEST_F(ScreenHelpersTest, FadeInWithoutABlackLayerCallsBackAtOnce) {
    int done = 0;
    Black::FadeIn(0.5f, [&] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(ScreenHelpersTest, DialogPopInEndsAtRestOnRealTimeWhileTheGameIsPaused) {
    eng::Node& content = world.CreateNode("Content");
    clock.SetTimeScale(0);
    GameClient::UI_DialogAnimation_1(content, 1920);
    EXPECT_EQ(content.LocalPosition(), (eng::Vec3{0, 1920, 0}));
    // At 0.3 s the dialog has dropped past its resting place to -100; the last 0.1 s brings it
    // back up to 0.
    Run(0.3);
    EXPECT_NEAR(content.LocalPosition().y, -100, 1e-3);
    Run(0.1);
    EXPECT_EQ(content.LocalPosition(), (eng::Vec3{0, 0, 0}));
}

TEST_F(ScreenHelpersTest, DialogPopInStartsOutOfViewOnAWindowSmallerThanTheLayout) {
    eng::Node& root = world.CreateNode("UIRoot");
    root.AddBehaviour<eng::Canvas>().Fit(540, 1170);  // 1080×2340 canvas units
    eng::Node& content = world.CreateNode("Content", &root);
    // The window is 1170 pixels high but the canvas 2340 units. A start offset taken from the
    // pixels would be only half the canvas height.
    eng::Screen::Main().OverrideSize(std::pair{540, 1170});
    GameClient::UI_DialogAnimation_1(content);
    eng::Screen::Main().OverrideSize(std::nullopt);
    EXPECT_FLOAT_EQ(content.LocalPosition().y, 2340);
}

TEST_F(BlackTest, UIFadeInFadesOnShowUnlessOnlyOnResumeAndWhenACoverGoes) {
    struct Case {
        bool onlyOnResume;
        bool fadesOnShow;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onlyOnResume);
        node.SetActive(false);
        GameClient::UIFadeIn& fade = world.CreateNode("Screen").AddBehaviour<GameClient::UIFadeIn>();
        fade.onlyOnResume = c.onlyOnResume;
        fade.OnUIShow({});
        EXPECT_EQ(node.ActiveSelf(), c.fadesOnShow);
        // Hides the black layer again, so that each check sees the effect of the call just before
        // it.
        node.SetActive(false);
        fade.OnUIResume(false);  // a dialog went away: no fade
        EXPECT_FALSE(node.ActiveSelf());
        fade.OnUIResume(true);
        EXPECT_TRUE(node.ActiveSelf());
        EXPECT_FLOAT_EQ(node.Alpha(), 1);
    }
}

TEST_F(ScreenHelpersTest, TweenOnUIShowReplaysTheObjectsTweensFromTheirStart) {
    eng::Node& node = world.CreateNode("Panel");
    auto& grow = node.AddBehaviour<GameClient::TweenAnimation>();
    grow.kind = GameClient::TweenAnimation::Kind::Scale;
    grow.to = {2, 2, 1};
    grow.duration = 0.5f;
    auto& show = node.AddBehaviour<GameClient::TweenOnUIShow>();
    // The tween first plays by itself, without a show message, and ends at its target scale.
    Run(0.6);
    EXPECT_EQ(node.LocalScale(), (eng::Vec3{2, 2, 1}));
    show.OnUIShow({});
    // The show message puts the scale back at once, before a frame runs.
    EXPECT_EQ(node.LocalScale(), (eng::Vec3{1, 1, 1}));
    Run(0.25);
    EXPECT_GT(node.LocalScale().x, 1);
    EXPECT_LT(node.LocalScale().x, 2);
    Run(0.3);
    EXPECT_EQ(node.LocalScale(), (eng::Vec3{2, 2, 1}));
}

}  // namespace
