/*
 * Drives the text field, the grid layout and the scroll area through injected input and checks the
 * state they end up in, without drawing anything. Input is given in window pixels while sizes and
 * positions are in canvas units, two to a pixel, so a drag of 100 pixels moves content by 200
 * units. The input helpers run frames after injecting, so a test can check the result right after
 * the call. The scroll tests share one view and content built by their fixture, and each starts
 * with the content at its top.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIInputField.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UIText.h"
#include "support/UiFixture.h"

namespace {

using eng::Vec2;

class WidgetsTest : public testsupport::UiFixture {
  protected:
    void Type(std::string_view text) {
        input.InjectText(text);
        Frame();
    }
    void Key(const char* name) {
        input.InjectKey(name);
        Frames(2);
    }
};

// The field covers x 170..370 and y 455..505 in the window, so the tap at (270, 480) focuses it
// and the one at (20, 20) misses it.
TEST_F(WidgetsTest, InputFieldTakesTypedTextWithinItsLimitWhileFocused) {
    eng::Node& node = Box("Field", {0, 0}, {400, 100});
    eng::Node& textNode = world.CreateNode("Text", &node);
    eng::Node& hintNode = world.CreateNode("Hint", &node);
    auto& field = node.AddBehaviour<eng::UIInputField>();
    auto& shown = textNode.AddBehaviour<eng::UIText>();
    field.SetTextComponent(&shown);
    field.SetPlaceholder(&hintNode.AddBehaviour<eng::UIText>());
    field.SetCharacterLimit(5);
    std::vector<std::string> changes;
    field.onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    std::string ended;
    field.onEndEdit.Add([&](const std::string& t) { ended = t; });

    Type("ignored");
    EXPECT_EQ(field.Text(), "") << "typing before focus does nothing";
    Tap({270, 480});
    ASSERT_TRUE(field.IsFocused());
    Type("ab\x01");
    // "ab" leaves room for three more of the five characters, so the three Chinese ones go in and
    // XYZ is cut off. Input that is too long is shortened, not refused.
    Type("兑换码XYZ");  // counts characters, not bytes; the control character is dropped
    EXPECT_EQ(field.Text(), "ab兑换码");
    EXPECT_EQ(shown.Text(), "ab兑换码");
    EXPECT_FALSE(hintNode.ActiveSelf());
    Key("Backspace");
    EXPECT_EQ(field.Text(), "ab兑换") << "backspace removes a whole character";
    // Only the shown text is masked, with one star for each of the four characters. The field
    // keeps the real text, which is what the end of the edit reports.
    field.SetContent(eng::InputContent::Password);
    EXPECT_EQ(shown.Text(), "****");
    Tap({20, 20});
    EXPECT_FALSE(field.IsFocused()) << "a tap elsewhere ends the edit";
    EXPECT_EQ(ended, "ab兑换");
    // One call for each change of the text: the typing before focus and the switch to a password
    // add none.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab兑换码", "ab兑换"}));
    field.SetText("");
    EXPECT_TRUE(hintNode.ActiveSelf());
}

// The filter applies to text set by code as well as to typed text. A minus counts only at the
// front: typing "4-5" after -123 adds just the 4 and the 5.
TEST_F(WidgetsTest, InputFieldFiltersIntegerContentAndEndsOnReturn) {
    eng::Node& node = Box("Field", {0, 0}, {400, 100});
    auto& field = node.AddBehaviour<eng::UIInputField>();
    field.SetContent(eng::InputContent::Integer);
    field.SetText("-12a3");
    EXPECT_EQ(field.Text(), "-123");
    field.Focus();
    Type("4-5");
    EXPECT_EQ(field.Text(), "-12345");
    Key("Return");
    EXPECT_FALSE(field.IsFocused());
}

struct GridCase {
    const char* what;
    eng::GridConstraint constraint;
    int count;
    int children;
    std::vector<Vec2> centres;  // in the content's local units (pivot at its top-left)
};

// The first centre is the padding plus half a cell: x = 10 + 50 and y = -(20 + 25). Each further
// column adds 110 and each row takes 60 off, cell plus spacing. In the flexible case three columns
// need 10 + 3 x 100 + 2 x 10 = 330 units, and a fourth would need 440, more than the 400 there
// are.
TEST_F(WidgetsTest, GridPlacesCellsRowByRowFromTheTopLeft) {
    const GridCase cases[] = {
        {"three columns",
         eng::GridConstraint::FixedColumnCount,
         3,
         5,
         {{60, -45}, {170, -45}, {280, -45}, {60, -105}, {170, -105}}},
        {"two rows", eng::GridConstraint::FixedRowCount, 2, 3, {{60, -45}, {170, -45}, {60, -105}}},
        {"as many as fit 400 units",
         eng::GridConstraint::Flexible,
         0,
         4,
         {{60, -45}, {170, -45}, {280, -45}, {60, -105}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Node& grid = Box(c.what, {0, 0}, {400, 100}, nullptr, false);
        auto& rect = *eng::RectTransform::Of(grid);
        // Puts the origin of the children's local positions at the top-left corner, which the
        // expected centres are measured from.
        rect.SetPivot({0, 1});
        auto& layout = grid.AddBehaviour<eng::UIGridLayout>();
        layout.cellSize = {100, 50};
        layout.spacing = {10, 10};
        layout.paddingLeft = 10;
        layout.paddingTop = 20;
        layout.constraint = c.constraint;
        layout.constraintCount = c.count;
        layout.fitContent = true;
        std::vector<eng::Node*> cells;
        // The cells start at 1 x 1, so the size of 100 x 50 checked below can only come from the
        // layout.
        for (int i = 0; i < c.children; ++i) cells.push_back(&Box("Cell", {0, 0}, {1, 1}, &grid, false));
        world.CreateNode("Hidden", &grid).SetActive(false);
        ui->RefreshLayout();
        for (size_t i = 0; i < cells.size(); ++i) {
            auto* cell = eng::RectTransform::Of(*cells[i]);
            EXPECT_EQ(cell->Size(), (Vec2{100, 50}));
            EXPECT_EQ(cells[i]->LocalPosition().XY(), c.centres[i]) << "cell " << i;
        }
        // Both of these cases fill two rows, so the height must grow from 100 to 130.
        if (c.constraint != eng::GridConstraint::FixedRowCount) {
            EXPECT_EQ(rect.Size().y, 20 + 2 * 50 + 10) << "fitContent grows the height to the rows";
        }
        grid.Destroy();
        Frame();
    }
}

class ScrollTest : public WidgetsTest {
  protected:
    // A 600 x 600 viewport over content 1500 high, top-aligned: window x 120..420, y 330..630.
    ScrollTest() {
        view = &Box("View", {0, 0}, {600, 600});
        view->AddBehaviour<eng::UIRectMask>();
        content = &world.CreateNode("Content", view);
        contentRect = &eng::RectTransform::Ensure(*content);
        // The content is as wide as the view and hangs from its top edge, so the size delta sets
        // only its height. With 1500 units of content in a view of 600, it can scroll by 900,
        // which takes Top() from 300 to 1200.
        contentRect->SetAnchors({0, 1}, {1, 1});
        contentRect->SetPivot({.5f, 1});
        contentRect->SetSizeDelta({0, 1500});
        scroll = &view->AddBehaviour<eng::UIScrollRect>();
        scroll->SetContent(contentRect);
    }
    float Top() const { return content->LocalPosition().y; }  // 300 when the content's top meets the view's

    eng::Node* view;
    eng::Node* content;
    eng::RectTransform* contentRect;
    eng::UIScrollRect* scroll;
};

TEST_F(ScrollTest, DraggingIsClampedToTheContentEnds) {
    // Without inertia the content stops where the drag leaves it, so exact positions can be
    // checked.
    scroll->inertia = false;
    Drag({270, 480}, {270, 580});  // down: would show space above the content
    EXPECT_FLOAT_EQ(Top(), 300);
    Drag({270, 340}, {270, 100}, 8);  // up by 480 units
    EXPECT_FLOAT_EQ(Top(), 780);
    Drag({270, 340}, {270, 0}, 8);  // up by 680 more: stops with the bottom at the view's bottom
    EXPECT_FLOAT_EQ(Top(), 300 + 900);
    // The normalized position runs from 0 at the bottom to 1 at the top.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(Top(), 300);
}

TEST_F(ScrollTest, AFlingKeepsMovingSlowsDownAndStopsInsideTheEnds) {
    // Moves the content up by about 200 of its 900 units in just two steps, which leaves it fast
    // and with room to coast.
    Drag({270, 600}, {270, 500}, 2);
    float released = Top();
    Frames(5);
    EXPECT_GT(Top(), released) << "inertia carries the content on";
    Frames(600);
    // The speed must reach exactly zero, not just become small, so the content really comes to
    // rest.
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(Top(), 1200);
    EXPECT_GE(Top(), 300);
}

// The wheel over the area scrolls a fifth of the view a notch, clamped at the ends like a drag; over
// something else it moves nothing.
TEST_F(ScrollTest, TheWheelOverTheAreaScrollsItWithinItsEnds) {
    auto wheel = [&](Vec2 at, float notches) {
        input.InjectWheel(at.x, at.y, notches);
        Frame();
    };
    // A fifth of the 600 unit view is 120 units a notch.
    wheel({270, 480}, -1);  // towards the player: what lies below comes up
    EXPECT_FLOAT_EQ(Top(), 300 + 120);
    wheel({270, 480}, 5);
    EXPECT_FLOAT_EQ(Top(), 300) << "stops at the top";
    wheel({10, 10}, -1);
    EXPECT_FLOAT_EQ(Top(), 300) << "the wheel outside the area";
    wheel({270, 480}, -100);
    EXPECT_FLOAT_EQ(Top(), 300 + 900) << "stops with the bottom at the view's bottom";
}

TEST_F(ScrollTest, ScrollToChildBringsItWhollyIntoView) {
    eng::Node& item = world.CreateNode("Item", content);
    auto& rect = eng::RectTransform::Ensure(item);
    rect.SetAnchors({.5f, 1}, {.5f, 1});
    rect.SetSizeDelta({200, 100});
    rect.SetAnchoredPosition({0, -1000});  // 950..1050 below the top
    // The view must scroll only as far as needed: the item ends 1050 units below the top and 600
    // are visible, so 1050 - 600 = 450.
    scroll->ScrollToChild(item);
    EXPECT_FLOAT_EQ(Top(), 300 + 450) << "the item's bottom meets the view's bottom";
    scroll->ScrollToChild(item);
    EXPECT_FLOAT_EQ(Top(), 750) << "already visible: nothing moves";
    // Content of 400 units is shorter than the view, so there is nothing to scroll, and Clamp
    // brings it back from 750 to the top.
    contentRect->SetSizeDelta({0, 400});
    scroll->Clamp();
    EXPECT_FLOAT_EQ(Top(), 300) << "short content sits at the top";
}

}  // namespace
