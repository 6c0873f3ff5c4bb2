/*
 * Checks how the interface is fitted to a screen, first as plain arithmetic and then on live
 * nodes. ComputeScreenFit turns pixel sizes into interface units, limits the game area to a range
 * of shapes and reports the bars left over. The ScreenFit behaviour applies such a result to the
 * rectangles and edge nodes it refers to, and repeats the work when the window size changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"
#include "ui/ScreenFit.h"

namespace {

using KaloUI::ComputeScreenFit;
using KaloUI::ScreenFitInput;

// The safe area covers the whole screen here, so a test that needs an inset overrides it. The
// shape limits keep their defaults.
ScreenFitInput Screen(float w, float h) {
    ScreenFitInput in;
    in.screen = {w, h};
    in.reference = {1080, 1920};
    in.safeArea = {0, 0, static_cast<int>(w), static_cast<int>(h)};
    return in;
}

// The scale is the larger of 1080 / width and 1920 / height. For 1920x1080 that is 1920 / 1080,
// making the screen about 3413 x 1920 units; 3:4 allows a width of 1440, and the remaining 1973
// split into two bars of 986.67, rounded up to 987. For 1080x2340 the height limit is 1080 * 2436
// / 1125 = 2338.56, leaving 0.72 a side, which becomes 1.
TEST(ScreenFitMath, BarsAndGameAreaForTallWideAndReferenceScreens) {
    struct Case {
        float w, h;
        float scale, topBottom, leftRight;
        eng::Vec2 game;
    } cases[] = {
        {1080, 2340, 1, 1, 0, {1080, 2338.56f}},             // the worked example: 1-unit bars
        {1080, 1920, 1, 0, 0, {1080, 1920}},                 // the reference itself
        {1080, 2200, 1, 0, 0, {1080, 2200}},                 // taller than the reference, within Tall
        {540, 1170, 2, 1, 0, {1080, 2338.56f}},              // the same shape at half the pixels
        {1920, 1080, 1920.0f / 1080, 0, 987, {1440, 1920}},  // a wide desktop window
        {1536, 2048, 0.9375f, 0, 0, {1440, 1920}},           // exactly 4:3: as wide as allowed, no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto fit = ComputeScreenFit(Screen(c.w, c.h));
        ASSERT_TRUE(fit);
        EXPECT_FLOAT_EQ(fit->scale, c.scale);
        EXPECT_FLOAT_EQ(fit->topBottomBar, c.topBottom);
        EXPECT_FLOAT_EQ(fit->leftRightBar, c.leftRight);
        EXPECT_NEAR(fit->gameArea.x, c.game.x, 1e-2);
        EXPECT_NEAR(fit->gameArea.y, c.game.y, 1e-2);
    }
}

TEST(ScreenFitMath, ContradictoryLimitsGiveNoFit) {
    ScreenFitInput in = Screen(1080, 1920);
    // Tall now allows a height of only 0.75 times the width while Wide demands at least 1.33
    // times, so no shape satisfies both.
    in.tall = {4, 3};  // flatter than Wide (3, 4)
    EXPECT_FALSE(ComputeScreenFit(in));
}

TEST(ScreenFitMath, SafeAreaIsCutToTheGameAreaAndKeepsOrDropsItsBottomInset) {
    ScreenFitInput in = Screen(1080, 2340);
    // The input counts pixels from the top, while the result counts units up from the screen's
    // centre: the bottom edge is -1170 + 50 = -1120, the top edge 1170 - 100 = 1070, and their
    // middle -25.
    in.safeArea = {0, 100, 1080, 2190};  // 100 px notch at the top, 50 px bar at the bottom
    auto fit = ComputeScreenFit(in);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->safeRect.y, -1120, 1e-2);                   // 50 px above the screen's bottom (-1170)
    EXPECT_NEAR(fit->safeRect.y + fit->safeRect.h, 1070, 1e-2);  // 100 px below its top
    EXPECT_FLOAT_EQ(fit->safeScale, 1);                          // 1080×2190 holds the reference
    EXPECT_NEAR(fit->safeSize.y, 2190, 1e-2);
    EXPECT_NEAR(fit->safeCentre.y, -25, 1e-2);

    // The bottom inset is now ignored, but the game area still limits the rectangle: half of
    // 2338.56 is 1169.28.
    in.bottomMargin = false;
    fit = ComputeScreenFit(in);
    EXPECT_NEAR(fit->safeRect.y, -1169.28, 1e-2);  // down to the bottom, cut by the 1-unit bar

    in = Screen(1080, 1920);
    // The height decides: 1720 / 1920 is about 0.896. Dividing by it gives the full 1920 units of
    // height and widens 1080 to about 1205.6.
    in.safeArea = {0, 200, 1080, 1720};  // smaller than the reference: scaled down to fit
    fit = ComputeScreenFit(in);
    EXPECT_NEAR(fit->safeScale, 1720.0f / 1920, 1e-5);
    EXPECT_NEAR(fit->safeSize.x, 1080 / (1720.0f / 1920), 1e-2);
    EXPECT_NEAR(fit->safeSize.y, 1920, 1e-2);
}

class ScreenFitTest : public testsupport::SceneFixture {
  protected:
    // The member initializers have already created the nodes and the behaviour, so the references
    // can be filled in before the first frame. The behaviour reads this fixture's own screen,
    // whose size the tests set directly.
    ScreenFitTest() {
        root.AddBehaviour<eng::Canvas>();
        for (eng::Node* node : {&game, &safe, &top, &bottom, &left, &right})
            eng::RectTransform::Ensure(*node);
        fit.Canvas = root;
        fit.GameArea = game;
        fit.SafeArea = safe;
        fit.TopEdge = top;
        fit.BottomEdge = bottom;
        fit.LeftEdge = left;
        fit.RightEdge = right;
        fit.screen = &screen;
    }
    eng::Screen screen;
    eng::Node& root = world.CreateNode("UIRoot");
    eng::Node& game = world.CreateNode("GameArea", &root);
    eng::Node& safe = world.CreateNode("SafeArea", &game);
    eng::Node& top = world.CreateNode("TopEdge", &root);
    eng::Node& bottom = world.CreateNode("BottomEdge", &root);
    eng::Node& left = world.CreateNode("LeftEdge", &root);
    eng::Node& right = world.CreateNode("RightEdge", &root);
    KaloUI::ScreenFit& fit = root.AddBehaviour<KaloUI::ScreenFit>();
};

TEST_F(ScreenFitTest, FitsOnTheFirstFrameAndAgainWhenTheWindowIsResized) {
    screen.SetWindowSize(1080, 2340);
    eng::LogCapture capture;
    Frame();
    EXPECT_TRUE(capture.Contains("ScreenFit: 1080 x 2340"));
    EXPECT_TRUE(top.ActiveSelf());
    EXPECT_TRUE(bottom.ActiveSelf());
    EXPECT_FALSE(left.ActiveSelf());
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(top)->Size().y, 1);
    EXPECT_NEAR(eng::RectTransform::Of(game)->Size().y, 2338.56, 1e-2);

    capture.Clear();
    Frame();
    EXPECT_FALSE(capture.Contains("ScreenFit:"));  // same size: nothing to do

    // Going from tall to wide has to swap the bars: the top one shown earlier must be hidden again
    // as the side ones appear.
    screen.SetWindowSize(1920, 1080);
    Frame();
    EXPECT_TRUE(capture.Contains("ScreenFit: 1920 x 1080"));
    EXPECT_FALSE(top.ActiveSelf());
    EXPECT_TRUE(left.ActiveSelf());
    EXPECT_TRUE(right.ActiveSelf());
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(left)->Size().x, 987);
    EXPECT_NEAR(eng::RectTransform::Of(game)->Size().x, 1440, 1e-2);
}

TEST_F(ScreenFitTest, ContradictoryLimitsAndMissingReferencesDoNothing) {
    screen.SetWindowSize(1080, 2340);
    fit.Tall = {4, 3};
    eng::LogCapture capture;
    Frame();
    EXPECT_TRUE(capture.Contains("ScreenFit: Tall rate < Wide rate!"));
    EXPECT_FALSE(capture.Contains("ScreenFit: 1080"));
    // The size is not recorded as handled, so the next frame tries again even though the window
    // has not changed.
    EXPECT_EQ(fit.lastSize, (eng::Vec2{0, 0}));

    // The limits are valid again, so the silence expected below comes from the missing top edge
    // alone.
    fit.Tall = {1125, 2436};
    fit.TopEdge.Reset();
    capture.Clear();
    Frame();
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
