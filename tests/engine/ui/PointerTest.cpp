/*
 * Checks how a pointer position finds its target and how presses, releases and drags become
 * clicks, scrolling and toggle changes. The tests place boxes in canvas units around the window
 * centre (270, 480). Two units make one pixel, and canvas y grows upwards while window y grows
 * downwards. Some tests ask the UI directly what lies under a point; the others send mouse input
 * through the fixture and then read counters, flags and positions.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"
#include "support/UiFixture.h"

namespace {

using eng::Vec2;

class PointerTest : public testsupport::UiFixture {};

// Two overlapping boxes: Back (first) and Front (second sibling, drawn above). The window point (270, 480)
// is inside both.
TEST_F(PointerTest, HitTestTakesTheTopmostLiveTarget) {
    eng::Node& back = Box("Back", {0, 0}, {400, 400});
    eng::Node& front = Box("Front", {100, 0}, {400, 400});
    const Vec2 overlap{270, 480};
    EXPECT_EQ(ui->Raycast(overlap), &front);
    EXPECT_EQ(ui->Raycast({185, 480}), &back);  // left of Front
    EXPECT_EQ(ui->Raycast({10, 10}), nullptr);

    back.SetSorting(0, 5);
    EXPECT_EQ(ui->Raycast(overlap), &back) << "a higher sorting order draws, and hits, above";
    back.ClearSorting();

    front.SetActive(false);
    EXPECT_EQ(ui->Raycast(overlap), &back);
    front.SetActive(true);

    front.GetBehaviour<eng::UIImage>()->SetRaycastTarget(false);
    EXPECT_EQ(ui->Raycast(overlap), &back);
    front.GetBehaviour<eng::UIImage>()->SetRaycastTarget(true);

    auto& group = front.AddBehaviour<eng::UICanvasGroup>();
    group.SetAlpha(0);
    EXPECT_EQ(ui->Raycast(overlap), &front) << "an invisible group still blocks";
    // Visibility and blocking are separate: alpha 0 alone left Front in the way, and only this
    // flag lets the point through to Back.
    group.blocksRaycasts = false;
    EXPECT_EQ(ui->Raycast(overlap), &back);
    EXPECT_TRUE(ui->IsOver(overlap, back));
}

TEST_F(PointerTest, MaskedChildrenTakeNoHitsOutsideTheirMask) {
    eng::Node& view = Box("View", {0, 0}, {400, 200}, nullptr, false);
    view.AddBehaviour<eng::UIRectMask>();
    eng::Node& item = Box("Item", {0, 150}, {200, 200}, &view);
    // The item spans canvas y 50..250; the mask ends at 100 (window y 430).
    EXPECT_EQ(ui->Raycast({270, 440}), &item);
    // Window y 400 is canvas y (480 - 400) * 2 = 160, inside the item but above the mask's edge at
    // 100, so the hit is refused.
    EXPECT_EQ(ui->Raycast({270, 400}), nullptr);
}

struct Gesture {
    const char* what;
    Vec2 press, release;
    bool clicks;
};

TEST_F(PointerTest, AClickIsPressAndReleaseOverTheSameButton) {
    eng::Node& node = Box("Button", {0, 0}, {200, 100});  // window x 220..320, y 455..505
    eng::Node& label = world.CreateNode("Label", &node);
    eng::RectTransform::Ensure(label).Stretch();
    // The label fills the button and takes hits itself, so a tap lands on the label first and has
    // to travel up to its parent.
    label.AddBehaviour<eng::UIText>().SetRaycastTarget(true);
    auto& button = node.AddBehaviour<eng::UIButton>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Box("Other", {0, 300}, {200, 100});

    // Other covers window y 305..355. The third gesture ends at y 300, over neither box, and the
    // fourth starts on Other at y 330.
    const Gesture gestures[] = {
        {"tap on the label bubbles to the button", {270, 480}, {270, 480}, true},
        {"press, slide inside, release", {230, 470}, {310, 490}, true},
        {"press, drag off, release", {270, 480}, {270, 300}, false},
        {"press elsewhere, release on it", {270, 330}, {270, 480}, false},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.what);
        clicks = 0;
        Drag(g.press, g.release);
        EXPECT_EQ(clicks, g.clicks ? 1 : 0);
        // Checked after every gesture, so a press that ends off the button must also clear the
        // pressed state and restore the scale.
        EXPECT_FALSE(button.IsPressed());
        EXPECT_EQ(node.LocalScale().x, 1);
    }

    clicks = 0;
    button.SetInteractable(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, PressShowsTheScaleFeedbackUntilRelease) {
    eng::Node& node = Box("Button", {0, 0}, {200, 100});
    auto& button = node.AddBehaviour<eng::UIButton>();
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Frame();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FLOAT_EQ(node.LocalScale().x, button.pressedScale);
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    Frame();
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1);
}

TEST_F(PointerTest, DraggingAScrollAreaTakesThePressFromTheButtonInside) {
    eng::Node& view = Box("View", {0, 0}, {600, 600});
    view.AddBehaviour<eng::UIRectMask>();
    eng::Node& content = Box("Content", {0, 0}, {600, 1200}, &view, false);
    // Anchors and pivot at the top edge make the content hang from the view's top, so scrolling up
    // raises its y.
    eng::RectTransform::Of(content)->SetAnchors({0, 1}, {1, 1});
    eng::RectTransform::Of(content)->SetPivot({.5f, 1});
    eng::RectTransform::Of(content)->SetSizeDelta({0, 1200});
    eng::RectTransform::Of(content)->SetAnchoredPosition({0, 0});
    auto& scroll = view.AddBehaviour<eng::UIScrollRect>();
    scroll.SetContent(eng::RectTransform::Of(content));
    // Without inertia the content stops where the drag ends, which the exact comparison below
    // relies on.
    scroll.inertia = false;
    eng::Node& item = Box("Item", {0, -150}, {300, 200}, &content);
    eng::RectTransform::Of(item)->SetAnchors({.5f, 1}, {.5f, 1});
    int clicks = 0;
    item.AddBehaviour<eng::UIButton>().onClick.Add([&] { ++clicks; });

    float before = content.LocalPosition().y;
    // The item covers window y 355..455 before the drag and 305..405 after it. The release at y
    // 310 is therefore still over the button, and the missing click comes from the scroll area
    // taking the press.
    Drag({270, 360}, {270, 310});  // up by 50 px = 100 units, starting on the item
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(content.LocalPosition().y, before + 100);
    Tap({270, 355});
    EXPECT_EQ(clicks, 1) << "the item moved with the content and still clicks";
}

TEST_F(PointerTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    eng::Node& node = Box("Toggle", {0, 0}, {200, 100});
    eng::Node& check = world.CreateNode("Check", &node);
    auto& toggle = node.AddBehaviour<eng::UIToggle>();
    toggle.SetGraphic(&check);
    std::vector<bool> heard;
    toggle.onValueChanged.Add([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(check.ActiveSelf());
    Tap({270, 480});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.ActiveSelf());
    // The first call switches the toggle on without telling listeners, and the second changes
    // nothing. So the tap's false stays the only value heard.
    toggle.SetIsOn(true, true);
    toggle.SetIsOn(true);
    EXPECT_TRUE(check.ActiveSelf());
    EXPECT_EQ(heard, std::vector<bool>{false});
}

}  // namespace
