/*
 * Checks where rectangles end up: anchors, pivot and size turned into local rectangles, these into
 * window pixels, and touches back into canvas units. The fixture supplies a canvas of 1080 x 1920
 * units shown in a window of 540 x 960 pixels, with y up in the canvas and down in the window.
 * Some tests read results straight after a setter, while the grid tests need a frame to pass
 * before the cells are in place. The grid tests also watch the world's layout generation, which
 * must stay put when nothing relevant changes and move when something does.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScrollRect.h"
#include "support/UiFixture.h"

namespace {

using eng::LocalRect;
using eng::Vec2;

class LayoutTest : public testsupport::UiFixture {};

// The first five vectors go in and the last two come out: the rectangle is measured from the
// node's own pivot, and the local position from the centre of the canvas.
struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    LocalRect rect;
    Vec2 local;
};

TEST_F(LayoutTest, RectsFollowAnchorsPivotAndSizeInACanvas) {
    // The canvas reaches from -540 to 540 across and from -960 to 960 up. The inset stretches over
    // all of it less 40, giving 1040 x 1880. The top bar hangs from y = 960 with its pivot on its
    // upper edge, so its rectangle runs from -160 to 0. The last one starts at the corner (-540,
    // -960) and moves by (20, 30) to (-520, -930).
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
    // Anchored to the full height of the 160-high bar, the button is 160 - 20 = 140 high. Its
    // pivot is in the middle of its right edge, hence x from -200 to 0 and y from -70 to 70.
    EXPECT_EQ(rect.Rect(), (LocalRect{-200, -70, 200, 140}));
    // The canvas maps 1080 x 1920 units onto 540 x 960 pixels, y flipped.
    auto corners = rect.WorldCorners();
    // At half a pixel to the unit the right edge lies at 540 - 5 = 535 and the left one 100 pixels
    // before it. The bar covers rows 0 to 80, so the button's middle is at 40, with 35 pixels
    // above and below.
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

    // The panel's top right corner moves from (200, 200) to (300, 100). The badge keeps its offset
    // of -30 from there and lands on (270, 100).
    eng::RectTransform::Of(panel)->SetSizeDelta({600, 200});
    EXPECT_EQ(fillRect.Size(), (Vec2{600, 200}));
    EXPECT_EQ(badge.LocalPosition().XY(), (Vec2{270, 100}));
}

// A column of 100-high cells: where the layout pass puts the shown cells, and a cell shown late.
class LayoutPassTest : public LayoutTest {
  protected:
    LayoutPassTest() {
        // A grid 600 high holds cells from 300 downwards in its own coordinates.
        grid = &Box("Grid", {0, 0}, {100, 600}, nullptr, false);
        auto& layout = grid->AddBehaviour<eng::UIGridLayout>();
        layout.constraint = eng::GridConstraint::FixedColumnCount;
        layout.constraintCount = 1;
        for (const char* name : {"A", "B", "C"}) Box(name, {0, 0}, {10, 10}, grid, false);
        // Made outside the grid and hidden, so the first pass knows nothing of it; the first
        // change below brings it in.
        late = &Box("Late", {0, 0}, {10, 10}, nullptr, false);
        late->SetActive(false);
        Frame();
    }
    // The local heights of the grid's shown cells, top first, and where a pass puts them.
    std::vector<float> Heights() const {
        std::vector<float> ys;
        for (size_t i = 0; i < grid->ChildCount(); ++i)
            if (grid->Child(i)->ActiveSelf() && !grid->Child(i)->IsDestroying())
                ys.push_back(grid->Child(i)->LocalPosition().y);
        return ys;
    }
    std::vector<float> Arranged() const {
        // Takes the number of cells from Heights, so comparing the two checks positions only and
        // the count needs a check of its own. The first centre is half a cell below the top, at
        // 250, followed by 150 and 50.
        std::vector<float> ys(Heights().size());
        for (size_t i = 0; i < ys.size(); ++i) ys[i] = 300 - 50 - 100 * static_cast<float>(i);
        return ys;
    }

    eng::Node* grid = nullptr;
    eng::Node* late = nullptr;
};

TEST_F(LayoutPassTest, FramesWithoutAChangeLayNothingOutAndEveryChangeThatMattersIsLaidOut) {
    ASSERT_EQ(Heights(), Arranged());
    const uint64_t settled = world.LayoutGeneration();
    Frames(3);
    EXPECT_EQ(world.LayoutGeneration(), settled) << "nothing changed, no pass";
    eng::Node& plain = world.CreateNode("Board");
    world.CreateNode("Cell", &plain);
    plain.SetActive(false);
    plain.SetActive(true);
    EXPECT_EQ(world.LayoutGeneration(), settled) << "nodes without rectangles leave the layout alone";

    // The changes run in this order on the same grid, so each count and child index builds on the
    // ones before: three cells and the late one make 4, hiding the first leaves 3, reordering
    // keeps 3, destroying the late cell, now in front, leaves 2, and the new one makes 3 again.
    struct Change {
        const char* what;
        std::function<void()> apply;
        size_t shown;
    } changes[] = {
        {"a hidden cell shown",
         [&] {
             late->SetActive(true);
             late->SetParent(grid, false);
         },
         4},
        {"a cell hidden", [&] { grid->Child(0)->SetActive(false); }, 3},
        {"cells reordered", [&] { grid->Child(3)->SetAsFirstSibling(); }, 3},
        {"a cell destroyed", [&] { grid->Child(0)->Destroy(); }, 2},
        {"a cell resized by hand",
         [&] {
             // The grid owns the size of its cells, so the next pass has to put this back to 100 x
             // 100.
             eng::RectTransform::Of(*grid->Child(2))->SetSizeDelta({7, 7});
         },
         2},
        {"a cell made",
         [&] {
             Box("New", {0, 0}, {10, 10}, grid, false);
         },
         3},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const uint64_t before = world.LayoutGeneration();
        c.apply();
        // The generation has to move with the change itself; the positions are only checked after
        // the next frame.
        EXPECT_GT(world.LayoutGeneration(), before);
        Frame();
        EXPECT_EQ(Heights().size(), c.shown);
        EXPECT_EQ(Heights(), Arranged());
        for (size_t i = 0; i < grid->ChildCount(); ++i)
            if (grid->Child(i)->ActiveSelf() && !grid->Child(i)->IsDestroying())
                EXPECT_EQ(eng::RectTransform::Of(*grid->Child(i))->Size(), (Vec2{100, 100}));
    }
}

struct FitCase {
    int w, h;
    Vec2 size;
    float scale;
};

TEST_F(LayoutTest, RootCanvasMatchesTheTighterAxisAndGrowsAlongTheOther) {
    eng::Node& full = world.CreateNode("Full", canvasNode);
    eng::RectTransform::Ensure(full).Stretch();
    // The scale is the smaller of width / 1080 and height / 1920. For 1536 x 2048 these are 1.42
    // and 1.07, so the height decides and the canvas widens to 1536 / 1.07 = 1440 units.
    const FitCase cases[] = {{540, 960, {1080, 1920}, .5f},
                             {1080, 2340, {1080, 2340}, 1},
                             {1536, 2048, {1440, 1920}, 2048.f / 1920}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        screen.OverrideSize(std::make_pair(c.w, c.h));
        // Applies the new window size at once, without running a frame.
        ui->RefreshLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas->Size().x, c.size.x, 0.01);
        EXPECT_NEAR(canvas->Size().y, c.size.y, 0.01);
        EXPECT_NEAR(eng::RectTransform::Of(full)->Size().y, c.size.y, 0.01);
        auto corners = eng::RectTransform::Of(full)->WorldCorners();
        EXPECT_NEAR(corners[2].x, c.w, 0.01);
        EXPECT_NEAR(corners[0].y, c.h, 0.01);
    }
}

TEST_F(LayoutTest, TouchesCarryCanvasCoordinatesFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 960);
    Frame();
    EXPECT_EQ(input.FirstTouch().reference, (Vec2{0, 0}));
    Mouse(SDL_MOUSEMOTION, 540, 0);
    Frame();
    EXPECT_EQ(input.FirstTouch().reference, (Vec2{1080, 1920}));
    // 135 pixels across are 270 units; 720 down leaves 240 pixels to the bottom edge, 480 units.
    Mouse(SDL_MOUSEMOTION, 135, 720);
    Frame();
    EXPECT_EQ(input.FirstTouch().reference, (Vec2{270, 480}));
}

}  // namespace
