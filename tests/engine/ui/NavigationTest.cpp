// The remote's focus and the Back key: where an arrow goes among rectangles, what OK does, how the pointer
// hides the frame, and that each Back press reaches exactly one handler of what lies on top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/SpatialNavigation.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UISelectable.h"
#include "support/UiFixture.h"

namespace {

using eng::NavDirection;
using eng::NavRect;

// Window pixels, y down:   A   B   C        (one row at the top)
//                            F              (small, a little lower, between A and B)
//                          D---------D      (a wide bar)
//                                    E      (small, bottom right)
const std::vector<NavRect> kLayout = {
    {0, 0, 100, 50},     // A
    {200, 0, 100, 50},   // B
    {400, 0, 100, 50},   // C
    {0, 200, 500, 50},   // D
    {420, 400, 80, 50},  // E
    {150, 90, 60, 30},   // F
};
// Indices into the layout above, so the two have to stay in the same order.
enum { A, B, C, D, E, F };

TEST(SpatialNavigation, ArrowsPickTheNearestInTheirDirectionAndStopAtTheEdges) {
    // Stands for an empty result in the table; it lies beyond the six real indices.
    constexpr size_t kNowhere = 99;
    struct Case {
        const char* what;
        size_t from;
        NavDirection direction;
        size_t to;
    };
    // Sharing the row or column counts for more than distance. Right of A, F begins after 50
    // pixels and B only after 100, but F lies below the row, so B wins. Down from B, F shares the
    // columns 200 to 210 and is 40 pixels away against 150 for the bar, so there the nearer one
    // wins.
    const Case cases[] = {
        {"a control in the row beats a nearer one off to the side", A, NavDirection::Right, B},
        {"the nearer of two in the column", B, NavDirection::Down, F},
        {"the bar in the column beats a nearer control off to the side", A, NavDirection::Down, D},
        {"the nearer of two in the column", C, NavDirection::Down, D},
        {"the nearest off to the side when nothing shares the row", F, NavDirection::Right, B},
        {"the only one below", D, NavDirection::Down, E},
        {"back up from the bar goes to the nearest above", D, NavDirection::Up, F},
        {"up and to the side, within the cone", F, NavDirection::Left, A},
        {"nothing further right: the focus stays", C, NavDirection::Right, kNowhere},
        {"nothing below the last: no round to the first", E, NavDirection::Down, kNowhere},
        {"nothing left of the first: no round to the last", A, NavDirection::Left, kNowhere},
        {"nothing above the first: no round to the last", A, NavDirection::Up, kNowhere},
    };
    for (const Case& c : cases) {
        std::optional<size_t> to = eng::Navigate(c.from, kLayout, c.direction);
        EXPECT_EQ(to.value_or(kNowhere), c.to) << c.what;
    }
    // From the top down and, within a row, from left to right: F at y = 90 comes after the top row
    // and before the bar at 200.
    EXPECT_EQ(eng::ReadingOrder(kLayout), (std::vector<size_t>{A, B, C, F, D, E}));
    EXPECT_FALSE(eng::Navigate(0, std::vector<NavRect>{{0, 0, 10, 10}}, NavDirection::Down).has_value());
}

// A control far off to the side and only a little ahead is across the screen, not below: Down from X
// goes nowhere, Right reaches Y (ahead by far more than aside).
TEST(SpatialNavigation, AControlFarToTheSideIsNoJumpTarget) {
    const std::vector<NavRect> rects = {{0, 0, 100, 50}, {400, 60, 100, 50}};
    // The second rectangle starts 10 pixels below the first but 300 to its side, so Down refuses
    // it. For Right the same numbers change places, 300 ahead and 10 aside, and it is reached.
    EXPECT_FALSE(eng::Navigate(0, rects, NavDirection::Down).has_value());
    EXPECT_EQ(eng::Navigate(0, rects, NavDirection::Right).value_or(9), 1u);
    EXPECT_EQ(eng::Navigate(1, rects, NavDirection::Left).value_or(9), 0u);
    EXPECT_FALSE(eng::Navigate(1, rects, NavDirection::Up).has_value());
}

// A screen that keeps one pair of arrows walks its controls in reading order with the other, end to end.
TEST(SpatialNavigation, ReadingNeighboursStopAtTheEnds) {
    // The flag picks the direction, true for the next and false for the one before. In the order
    // A, B, C, F, D, E the neighbour after C is F.
    EXPECT_EQ(eng::ReadingNeighbour(C, kLayout, true).value_or(9), size_t{F});
    EXPECT_EQ(eng::ReadingNeighbour(F, kLayout, false).value_or(9), size_t{C});
    EXPECT_FALSE(eng::ReadingNeighbour(E, kLayout, true).has_value());
    EXPECT_FALSE(eng::ReadingNeighbour(A, kLayout, false).has_value());
}

// Every rectangle of the layout can be reached from every other one with the four arrows.
TEST(SpatialNavigation, EveryRectangleIsReachable) {
    // Every start is tried because a move need not have a way straight back: Down from A leads to
    // D, but Up from D leads to F.
    for (size_t start = 0; start < kLayout.size(); ++start) {
        std::vector<bool> seen(kLayout.size(), false);
        std::vector<size_t> todo = {start};
        seen[start] = true;
        // Follows all four arrows from each rectangle found so far until no new one turns up;
        // marking them as seen keeps the walk from going round for ever.
        while (!todo.empty()) {
            const size_t at = todo.back();
            todo.pop_back();
            for (NavDirection d :
                 {NavDirection::Left, NavDirection::Right, NavDirection::Up, NavDirection::Down})
                if (auto to = eng::Navigate(at, kLayout, d); to && !seen[*to])
                    todo.push_back(*to), seen[*to] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(kLayout.size())) << start;
    }
}

// Takes Back; counts its presses and releases.
class BackProbe : public eng::Behaviour, public eng::IBackHandler {
  public:
    // The answer given to a press. With false the press is still counted but goes on to the next
    // handler.
    bool takes = true;
    int pressed = 0, released = 0;
    bool OnBackPressed() override {
        ++pressed;
        return takes;
    }
    void OnBackReleased() override { ++released; }
};

// Keeps Left for itself and starts on a given control.
class AreaProbe : public eng::Behaviour, public eng::IFocusArea {
  public:
    // The roots whose controls may take the focus. While this is empty the screen has no focus and
    // gets the keys itself.
    std::vector<eng::Node*> parts;
    eng::Node* first = nullptr;
    std::vector<eng::Node*> FocusRoots() override { return parts; }
    eng::Node* DefaultFocus() override { return first; }
    bool KeepsKey(SDL_Keycode key) const override { return key == SDLK_LEFT; }
};

// A dialog with three controls one below the other, at heights 700, 200 and -500 with y up, so the
// reading order is Close, Toggle, Ok. Tests choose what can be focused by assigning the scope, act
// through Press, and read the outcome from Focused and the recorded clicks.
class NavigationTest : public testsupport::UiFixture {
  protected:
    NavigationTest() {
        dialog = &Box("Dialog", {0, 0}, {1000, 1600});
        close = &Button("Close", {400, 700}, *dialog);
        toggleNode = &Box("Toggle", {0, 200}, {300, 120}, dialog);
        toggle = &toggleNode->AddBehaviour<eng::UIToggle>();
        ok = &Button("Ok", {0, -500}, *dialog);
        // Reads the member each time it is asked, so a test changes screens just by assigning the
        // scope. Roots are added to the list, and a later one lies above an earlier one.
        ui->Navigation().SetScopeSource([this](std::vector<eng::Node*>& roots) {
            roots.insert(roots.end(), scope.begin(), scope.end());
        });
        scope = {dialog};
        // Lets the navigation settle on its first control before a test begins.
        Frame();
    }

    eng::Node& Button(const char* name, eng::Vec2 pos, eng::Node& parent) {
        eng::Node& node = Box(name, pos, {300, 120}, &parent);
        // The handler keeps the pointer to the name, not a copy, so names have to outlive the
        // button; the tests pass literals.
        node.AddBehaviour<eng::UIButton>().onClick.Add([this, name] { clicks.emplace_back(name); });
        return node;
    }
    void Press(const char* key) {
        ASSERT_TRUE(input.InjectKey(key));
        // Gives the press and its release time to arrive, so a test can check both as soon as this
        // returns.
        Frames(2);
    }
    std::string Focused() { return ui->Navigation().Current() ? ui->Navigation().Current()->Name() : "-"; }

    eng::Node *dialog, *close, *toggleNode, *ok;
    eng::UIToggle* toggle;
    std::vector<eng::Node*> scope;
    std::vector<std::string> clicks;
};

TEST_F(NavigationTest, TheFirstControlIsFocusedAndTheArrowsAndOkActOnIt) {
    EXPECT_EQ(Focused(), "Close") << "the first in reading order";
    EXPECT_FALSE(ui->Navigation().FrameVisible()) << "no frame before the keys are used";
    Press("Down");
    EXPECT_EQ(Focused(), "Close") << "the first arrow shows the frame where the focus is";
    EXPECT_TRUE(ui->Navigation().FrameVisible());
    Press("Down");
    EXPECT_EQ(Focused(), "Toggle");
    Press("Return");
    // The toggle starts switched on, so one press leaves it off.
    EXPECT_FALSE(toggle->IsOn()) << "OK flips a toggle";
    Press("Down");
    Press("KeypadEnter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
    Press("Select");
    EXPECT_EQ(clicks.size(), 2u) << "the remote's OK is Select";
}

TEST_F(NavigationTest, HiddenAndDisabledControlsAreSkippedAndAFocusThatGoesAwayMovesOn) {
    // One control is switched off and the other hidden, two different ways of dropping out, and
    // that leaves only Close. The first Down merely shows the frame; the second looks for a target
    // and finds none.
    toggle->SetInteractable(false);
    ok->SetActive(false);
    Frame();
    Press("Down");
    Press("Down");
    EXPECT_EQ(Focused(), "Close") << "nothing else to go to";
    ok->SetActive(true);
    toggle->SetInteractable(true);
    // The frame is still showing, so this press moves at once, and to the toggle, as that is
    // nearer than Ok.
    Press("Down");
    EXPECT_EQ(Focused(), "Toggle");
    // Hiding the focused control has to move the focus within a frame, without a key being
    // pressed.
    toggleNode->SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "Close") << "one control is always focused";
}

TEST_F(NavigationTest, TheKeysItTakesAreGoneForOthersAndKeptKeysAndFreeScreensAreLeftAlone) {
    struct Reader : eng::Behaviour {
        eng::Input* input = nullptr;
        std::vector<std::string> seen;
        // Notes which keys are still there when behaviours update. Keys the navigation has taken
        // must not show up in the list.
        void Update() override {
            for (const char* key : {"Down", "Left", "Return", "Escape"})
                if (input->KeyDown(key)) seen.emplace_back(key);
        }
    };
    Reader& reader = world.CreateNode("Reader").AddBehaviour<Reader>();
    reader.input = &input;
    Press("Down");
    Press("Escape");
    EXPECT_TRUE(reader.seen.empty()) << "navigation and Back are taken before behaviours run";

    AreaProbe& area = dialog->AddBehaviour<AreaProbe>();
    // With the dialog as its part the area still has controls to focus, so only the key it keeps
    // gets through to the reader.
    area.parts = {dialog};
    area.first = ok;
    Press("Left");
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"Left"})) << "the screen keeps Left";

    area.parts = {};  // in play: the screen uses every key itself
    reader.seen.clear();
    Press("Down");
    Press("Return");
    // The same Down that was taken above now reaches the reader, and there is no current control.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"Down", "Return"}));
    EXPECT_EQ(ui->Navigation().Current(), nullptr);
}

TEST_F(NavigationTest, AnAreaStartsOnItsOwnControlAndTheFocusComesBackWhenALayerAboveCloses) {
    eng::Node& other = Box("Other", {0, 0}, {1000, 1600});
    Button("OtherClose", {400, 700}, other);
    eng::Node& otherOk = Button("OtherOk", {0, -500}, other);
    Button("OtherMore", {0, 0}, other);
    AreaProbe& area = other.AddBehaviour<AreaProbe>();
    area.parts = {&other};
    area.first = &otherOk;
    // Replaces the dialog as the scope, as opening another screen would.
    scope = {&other};
    Frame();
    EXPECT_EQ(Focused(), "OtherOk") << "not the first in reading order: the area's own";
    // The first Up only shows the frame. The second goes from -500 to the nearest control above,
    // the one at 0 and not the one at 700.
    Press("Up");
    Press("Up");
    EXPECT_EQ(Focused(), "OtherMore");

    eng::Node& card = Box("Card", {0, 0}, {1080, 1920});
    Button("CardClose", {0, 0}, card);
    // The layer shuts out the screens below for as long as it is active. Hiding its node is enough
    // to end it; no call takes it off again.
    ui->Navigation().PushLayer(card);
    Frame();
    EXPECT_EQ(Focused(), "CardClose") << "a layer is the whole scope";
    card.SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "OtherMore") << "back where the player left it";
    // The dialog gets back the focus it had, not the place reached on the other screen.
    scope = {dialog};
    Frame();
    EXPECT_EQ(Focused(), "Close") << "and each screen keeps its own";
}

TEST_F(NavigationTest, APointerPressMovesTheFocusAndHidesTheFrameUntilTheNextArrow) {
    Press("Down");
    ASSERT_TRUE(ui->Navigation().FrameVisible());
    const eng::IntRect okRect = eng::RectTransform::Of(*ok)->PixelBounds();
    // The middle of the button in window pixels; halving as floats keeps half a pixel where the
    // size is odd.
    Tap({okRect.x + okRect.w / 2.0f, okRect.y + okRect.h / 2.0f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(Focused(), "Ok");
    EXPECT_FALSE(ui->Navigation().FrameVisible());
    Press("Up");
    EXPECT_EQ(Focused(), "Ok") << "the first arrow after a touch only shows the frame";
    EXPECT_TRUE(ui->Navigation().FrameVisible());
    Press("Up");
    EXPECT_EQ(Focused(), "Toggle");
}

TEST_F(NavigationTest, EachBackPressReachesOneHandlerOfTheTopAndItsReleaseOnlyThatOne) {
    eng::Node& below = Box("Below", {0, 0}, {100, 100});
    BackProbe& under = below.AddBehaviour<BackProbe>();
    // One handler on a child of the top root, one on that root itself and one on the root below,
    // so each step of the order can be told apart.
    BackProbe& onClose = close->AddBehaviour<BackProbe>();
    BackProbe& onRoot = dialog->AddBehaviour<BackProbe>();
    int unhandled = 0;
    ui->Navigation().SetUnhandledBack([&] { ++unhandled; });
    // The last root is the topmost, so the dialog is asked before the one below it.
    scope = {&below, dialog};

    Press("Escape");
    EXPECT_EQ(onRoot.pressed, 1) << "the topmost root's own handler first";
    EXPECT_EQ(onRoot.released, 1);
    EXPECT_EQ(onClose.pressed + under.pressed + unhandled, 0);

    // From here on the root's handler counts each press but lets it pass, so its count goes up
    // while its releases stay at 1.
    onRoot.takes = false;
    Press("Escape");
    EXPECT_EQ(onRoot.pressed, 2);
    EXPECT_EQ(onRoot.released, 1) << "a handler that passed does not hear the release";
    EXPECT_EQ(onClose.pressed, 1) << "then the root's descendants";
    EXPECT_EQ(onClose.released, 1);
    EXPECT_EQ(under.pressed, 0);

    // A handler on a hidden node is left out, so the press goes straight from the root to the
    // screen below.
    close->SetActive(false);
    Press("Escape");
    EXPECT_EQ(under.pressed, 1) << "then the roots below";

    // Now both remaining handlers pass, and the press ends at the hook.
    under.takes = false;
    Press("Escape");
    EXPECT_EQ(unhandled, 1) << "a press nobody takes goes to the hook, once";

    eng::Node& card = Box("Card", {0, 0}, {1080, 1920});
    BackProbe& onCard = card.AddBehaviour<BackProbe>();
    ui->Navigation().PushLayer(card);
    Press("Escape");
    EXPECT_EQ(onCard.pressed, 1);
    // The four earlier presses all reached this handler; the fifth, with the card on top, did not.
    EXPECT_EQ(onRoot.pressed, 4) << "the screens below the card hear nothing";
}

TEST_F(NavigationTest, MovingInAListScrollsTheFocusedCellIntoViewAndOnlyCellsInViewAreReachedFromOutside) {
    eng::Node& listNode = Box("List", {0, -100}, {400, 300}, dialog);
    listNode.AddBehaviour<eng::UIRectMask>();
    auto& scroll = listNode.AddBehaviour<eng::UIScrollRect>();
    eng::Node& content = Box("Content", {0, 0}, {400, 1000}, &listNode, false);
    auto& contentRect = eng::RectTransform::Ensure(content);
    // Tied to the top edge of the list with the pivot on its own top, so the content starts level
    // with the view and its rows count downwards.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetAnchoredPosition({0, 0});
    contentRect.SetSizeDelta({0, 1000});
    scroll.SetContent(&contentRect);
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Cell" + std::to_string(i);
        eng::Node& cell = Box(name.c_str(), {0, -50.0f - 100.0f * i}, {300, 80}, &content);
        cell.AddBehaviour<eng::UIButton>();
        // Ties the cell to the top of the content, which makes its y an offset from there: the
        // first cell covers 10 to 90 and the third 210 to 290, inside the view of 300, while the
        // fourth starts at 310.
        eng::RectTransform::Ensure(cell).SetAnchors({0.5f, 1}, {0.5f, 1});
    }
    // Ok lies below the list and would take the focus after the last cell; without it, Down at the
    // end has nowhere to go.
    ok->SetActive(false);
    Frame();
    std::vector<std::string> reachable;
    for (eng::Node* node : ui->Navigation().Controls()) reachable.push_back(node->Name());
    EXPECT_EQ(reachable, (std::vector<std::string>{"Close", "Toggle", "Cell0", "Cell1", "Cell2"}))
        << "only the cells in view, from outside the list";

    Press("Down");  // shows the frame
    // Three moves from Close: the toggle, then the first and the second cell.
    for (int i = 0; i < 3; ++i) Press("Down");
    ASSERT_EQ(Focused(), "Cell1");
    for (int i = 0; i < 6; ++i) Press("Down");
    ASSERT_EQ(Focused(), "Cell7");
    // The eighth cell covers 710 to 790 of the content, so it can only be inside a view of 300
    // once the list has scrolled by at least 490.
    const eng::IntRect view = eng::RectTransform::Of(listNode)->PixelBounds();
    const eng::IntRect cell = eng::RectTransform::Of(*ui->Navigation().Current())->PixelBounds();
    EXPECT_GE(cell.y, view.y) << "scrolled into view";
    EXPECT_LE(cell.y + cell.h, view.y + view.h);

    // Back up through every cell, those scrolled out above included, before the focus leaves the list;
    // at the bottom the focus stays on the last cell.
    for (int i = 0; i < 7; ++i) Press("Up");
    EXPECT_EQ(Focused(), "Cell0") << "the cells above the view come first";
    Press("Up");
    EXPECT_EQ(Focused(), "Toggle") << "then the control above the list";
    for (int i = 0; i < 14; ++i) Press("Down");
    // Ten of the fourteen presses lead from the toggle to the last cell; the other four must
    // change nothing.
    EXPECT_EQ(Focused(), "Cell9") << "no round to the top at the end";
}

}  // namespace
