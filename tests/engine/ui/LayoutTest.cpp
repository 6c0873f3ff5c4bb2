/*
 * Checks how rectangles are laid out under a canvas and how they end up in window pixels. Anchors,
 * pivot, size and position go in through RectTransform, and the tests read back the local
 * rectangle, the node's position and the world corners. Canvas units have y up with the root's
 * origin in its middle, while window pixels have y down from the top left, so most expected
 * numbers cross that flip and a scale of one half. Later tests resize a parent or the screen and
 * send touches, which take the same mapping the other way.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

namespace {

using eng::LocalRect;
using eng::Vec2;

class LayoutTest : public testsupport::UiFixture {};

// The first five vectors are the input. The expected rectangle is measured from the node's own
// pivot, and the expected position is where that pivot lies relative to the middle of the canvas.
struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    LocalRect rect;
    Vec2 local;
};

TEST_F(LayoutTest, RectsFollowAnchorsPivotAndSizeInACanvas) {
    // The size is added to the span between the anchors. For the stretched inset that gives 1080 -
    // 40 = 1040 by 1920 - 40 = 1880, and for the top bar 1080 + 0 by 0 + 160 with its pivot at the
    // top edge, y = 960.
    const RectCase cases[] = {
        {"centre point",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 300},
         {200, 100},
         {-100, -50, 200, 100},
         {0, 300}},
        {"stretched inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {-520, -940, 1040, 1880}, {0, 0}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 160}, {-540, -160, 1080, 160}, {0, 960}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {0, 0, 100, 50}, {-520, -930}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Node& node = world.CreateNode(c.what, canvasNode);
        auto& rect = eng::RectTransform::Ensure(node);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.size);
        rect.SetAnchoredPosition(c.pos);
        EXPECT_EQ(rect.Rect(), c.rect);
        EXPECT_EQ(node.LocalPosition().XY(), c.local);
    }
}

// The button hangs on the bar's right edge, 160 - 20 = 140 high. Its right edge is 10 units in, so
// it lies at (1080 - 10) / 2 = 535 pixels, and its left edge 200 units further, at 435. The 10
// units left above and below become 5 pixels, giving 5 to 75.
TEST_F(LayoutTest, NestedRectsLandOnWindowPixels) {
    eng::Node& bar = world.CreateNode("Bar", canvasNode);
    auto& barRect = eng::RectTransform::Ensure(bar);
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({.5f, 1});
    barRect.SetSizeDelta({0, 160});
    eng::Node& button = world.CreateNode("Button", &bar);
    auto& rect = eng::RectTransform::Ensure(button);
    rect.SetAnchors({1, 0}, {1, 1});
    rect.SetPivot({1, .5f});
    rect.SetSizeDelta({200, -20});
    rect.SetAnchoredPosition({-10, 0});
    EXPECT_EQ(rect.Rect(), (LocalRect{-200, -70, 200, 140}));
    // The canvas maps 1080 x 1920 units onto 540 x 960 pixels, y flipped.
    auto corners = rect.WorldCorners();
    EXPECT_NEAR(corners[0].x, 435, 1e-3);  // bottom-left
    EXPECT_NEAR(corners[0].y, 75, 1e-3);
    EXPECT_NEAR(corners[2].x, 535, 1e-3);  // top-right
    EXPECT_NEAR(corners[2].y, 5, 1e-3);
    EXPECT_TRUE(rect.ContainsWorldPoint({500, 40}));
    EXPECT_FALSE(rect.ContainsWorldPoint({430, 40}));
}

TEST_F(LayoutTest, ResizingTheParentReflowsStretchedChildrenAndKeepsMovedOffsets) {
    eng::Node& panel = Box("Panel", {0, 0}, {400, 400});
    eng::Node& fill = world.CreateNode("Fill", &panel);
    auto& fillRect = eng::RectTransform::Ensure(fill);
    fillRect.Stretch();
    eng::Node& badge = Box("Badge", {0, 0}, {50, 50}, &panel);
    auto& badgeRect = *eng::RectTransform::Of(badge);
    badgeRect.SetAnchors({1, 1}, {1, 1});
    // Something else (a tween) moves the badge; the layout keeps that offset from the anchor.
    badge.SetLocalPosition({badge.LocalPosition().x - 30, badge.LocalPosition().y, 0});
    EXPECT_EQ(badgeRect.AnchoredPosition(), (Vec2{-30, 0}));

    // The panel's top right corner moves from (200, 200) to (300, 100). The badge follows its
    // anchor there and keeps its offset of -30, which puts it at (270, 100).
    eng::RectTransform::Of(panel)->SetSizeDelta({600, 200});
    EXPECT_EQ(fillRect.Size(), (Vec2{600, 200}));
    EXPECT_EQ(badge.LocalPosition().XY(), (Vec2{270, 100}));
}

struct FitCase {
    int w, h;
    Vec2 size;
    float scale;
};

// The scale is the smaller of width / 1080 and height / 1920. For 1536 by 2048 these are 1.42 and
// 1.07, so the height decides and the canvas widens to 1536 / 1.0667 = 1440 units.
TEST_F(LayoutTest, RootCanvasMatchesTheTighterAxisAndGrowsAlongTheOther) {
    eng::Node& full = world.CreateNode("Full", canvasNode);
    eng::RectTransform::Ensure(full).Stretch();
    const FitCase cases[] = {{540, 960, {1080, 1920}, .5f},
                             {1080, 2340, {1080, 2340}, 1},
                             {1536, 2048, {1440, 1920}, 2048.f / 1920}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        screen.OverrideSize(std::make_pair(c.w, c.h));
        ui->RefreshLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas->Size().x, c.size.x, 0.01);
        EXPECT_NEAR(canvas->Size().y, c.size.y, 0.01);
        EXPECT_NEAR(eng::RectTransform::Of(full)->Size().y, c.size.y, 0.01);
        // The full-size child must reach the window's edges: its right edge is the window's width,
        // and its bottom is the window's height because pixels count downwards.
        auto corners = eng::RectTransform::Of(full)->WorldCorners();
        EXPECT_NEAR(corners[2].x, c.w, 0.01);
        EXPECT_NEAR(corners[0].y, c.h, 0.01);
    }
}

// Pixels are doubled and y is turned over: (135, 720) becomes 135 * 2 = 270 and (960 - 720) * 2 =
// 480.
TEST_F(LayoutTest, TouchesCarryCanvasCoordinatesFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 960);
    Frame();
    EXPECT_EQ(input.FirstTouch().reference, (Vec2{0, 0}));
    Mouse(SDL_MOUSEMOTION, 540, 0);
    Frame();
    EXPECT_EQ(input.FirstTouch().reference, (Vec2{1080, 1920}));
    Mouse(SDL_MOUSEMOTION, 135, 720);
    Frame();
    EXPECT_EQ(input.FirstTouch().reference, (Vec2{270, 480}));
}

}  // namespace
