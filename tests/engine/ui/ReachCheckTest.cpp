// The check that a tap at the middle of every shown control reaches it: controls whose pictures ignore
// taps, pictures and invisible layers over a control, and what does not count as shown (covered by
// another screen or a visible backdrop, scrolled out of view, off the screen, let through on purpose).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIReachCheck.h"
#include "engine/ui/UISelectable.h"
#include "support/UiFixture.h"

namespace {

using eng::Node;
using eng::Vec2;

// Every case has a screen "Screen" with a panel "Panel" (a picture that takes taps, like a dialog frame)
// and builds its controls on the panel; the window middle (270, 480) is the panel's middle.
class ReachCheckTest : public testsupport::UiFixture {
  public:  // the cases' builders use these
    ReachCheckTest() { Fresh(); }
    // An empty screen again: what the previous case built is gone.
    void Fresh() {
        for (size_t i = canvasNode->ChildCount(); i-- > 0;) canvasNode->Child(i)->Destroy();
        Frame();
        screenRoot = &Box("Screen", {0, 0}, {1080, 1920}, nullptr, false);
        panel = &Box("Panel", {0, 0}, {800, 800}, screenRoot);
    }
    // A button with its own picture (200 x 100 canvas units) at `pos` on the panel.
    Node& Button(const char* name, Vec2 pos = {0, 0}, Node* parent = nullptr) {
        Node& node = Box(name, pos, {200, 100}, parent ? parent : panel);
        node.AddBehaviour<eng::UIButton>();
        return node;
    }
    eng::ReachReport Check(std::vector<Node*> roots = {}) {
        if (roots.empty()) roots = {screenRoot};
        return eng::CheckControlsReachable(*ui, roots);
    }

    Node* screenRoot = nullptr;
    Node* panel = nullptr;
    using UiFixture::Box;
};

struct Case {
    const char* what;
    std::function<std::vector<Node*>(ReachCheckTest&)> build;  // the roots to check (empty: the screen)
    int shown;
    std::vector<std::string> unreachable;
};

TEST_F(ReachCheckTest, EachShownControlIsTheOneATapAtItsMiddleReaches) {
    const Case cases[] = {
        {"controls with their own pictures, or a picture inside",
         [](ReachCheckTest& t) {
             t.Button("Ok", {0, 0});
             t.Box("Switch", {0, 200}, {200, 100}, t.panel, false).AddBehaviour<eng::UIToggle>();
             t.Box("Knob", {0, 0}, {200, 100}, t.panel->FindChild("Switch"));
             t.Box("Name", {0, -200}, {400, 100}, t.panel).AddBehaviour<eng::UIInputField>();
             return std::vector<Node*>{};
         },
         3,
         {}},
        {"a switch whose pictures all ignore taps falls through to the panel",
         [](ReachCheckTest& t) {
             Node& sw = t.Box("Switch", {0, 0}, {200, 100}, t.panel, false);
             sw.AddBehaviour<eng::UIToggle>();
             t.Box("Knob", {0, 0}, {200, 100}, &sw).GetBehaviour<eng::UIImage>()->SetRaycastTarget(false);
             return std::vector<Node*>{};
         },
         1,
         {"Screen/Panel/Switch (toggle) at (270, 480): the tap reaches Screen/Panel, which is no control"}},
        {"a small picture laid over the button, or another button, takes the tap",
         [](ReachCheckTest& t) {
             t.Button("Buy", {0, 0});
             t.Box("Badge", {0, 0}, {40, 40}, t.panel);
             t.Button("Info", {0, 300});
             t.Button("Help", {60, 300});
             return std::vector<Node*>{};
         },
         3,
         {"Screen/Panel/Buy (button) at (270, 480): the tap reaches Screen/Panel/Badge, which is no control",
          "Screen/Panel/Info (button) at (270, 330): the tap presses Screen/Panel/Help instead"}},
        {"a layer nobody sees over the whole screen takes the taps",
         [](ReachCheckTest& t) {
             t.Button("Ok");
             t.Box("Veil", {0, 0}, {1080, 1920}, t.screenRoot)
                 .GetBehaviour<eng::UIImage>()
                 ->SetColor({1, 1, 1, 0});
             return std::vector<Node*>{};
         },
         1,
         {"Screen/Panel/Ok (button) at (270, 480): the tap reaches Screen/Veil, which is no control"}},
        {"a visible backdrop of the screen's own, or another screen, covers controls on purpose",
         [](ReachCheckTest& t) {
             t.Button("Resume", {0, 300});
             t.Box("Backdrop", {0, 0}, {1080, 1920}, t.screenRoot)
                 .GetBehaviour<eng::UIImage>()
                 ->SetColor({0, 0, 0, 0.5f});
             t.Button("Home", {0, -300}, t.screenRoot);
             Node& advert = t.Box("Advert", {0, -300}, {100, 100}, nullptr);
             t.Button("Close", {0, 0}, &advert);
             return std::vector<Node*>{t.screenRoot, &advert};
         },
         1,
         {}},
        {"a cell scrolled out of its viewport, a control off the screen and a screen fading out",
         [](ReachCheckTest& t) {
             Node& view = t.Box("Viewport", {0, 0}, {600, 200}, t.panel, false);
             view.AddBehaviour<eng::UIRectMask>();
             t.Button("Cell", {0, 250}, &view);
             t.Button("OffScreen", {900, 0});
             Node& fading = t.Box("Fading", {0, 300}, {400, 200}, t.panel);
             fading.AddBehaviour<eng::UICanvasGroup>().blocksRaycasts = false;
             t.Button("Close", {0, 0}, &fading);
             return std::vector<Node*>{};
         },
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const eng::ReachReport report = Check(c.build(*this));
        EXPECT_EQ(report.shown, c.shown);
        std::vector<std::string> lines;
        for (const auto& control : report.unreachable) lines.push_back(control.Describe());
        EXPECT_EQ(lines, c.unreachable);
    }
}

// The check asks the same hit test a real tap goes through: a control it passes clicks when tapped.
TEST_F(ReachCheckTest, AControlThatPassesClicksWhenTapped) {
    Node& node = Button("Ok");
    int clicks = 0;
    node.GetBehaviour<eng::UIButton>()->onClick.Add([&] { ++clicks; });
    ASSERT_TRUE(Check().unreachable.empty());
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);

    node.GetBehaviour<eng::UIImage>()->SetRaycastTarget(false);
    ASSERT_EQ(Check().unreachable.size(), 1u);
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
