/*
 * Checks that JSON layouts become working node trees and that faulty ones are reported instead of
 * breaking the screen. A test parses a text into a template once, looks at the state of the
 * template, and then instantiates it under the canvas to inspect nodes and behaviours. The fixture
 * registers a sample behaviour beforehand and captures the log for the whole test, so the messages
 * can be counted at the end.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"
#include "support/UiFixture.h"

namespace {

using eng::Vec2;

// A screen behaviour of the kind the game registers: it binds widgets of its template by path.
struct SampleBoard : eng::Behaviour {
    // Both pointers refer to widgets that belong to nodes of the same instance; the board does not
    // own them.
    eng::UIText* title = nullptr;
    eng::UIButton* start = nullptr;
    int enabledWithTitle = 0;
    // The names are property names of the component, and their values in the JSON are paths.
    // "title" holds "Panel/Title", which leads to the text on that node below the board's own.
    void Bind(const eng::ComponentData& data) {
        title = data.Find<eng::UIText>("title");
        start = data.Find<eng::UIButton>("start");
    }
    void OnEnable() override {
        // Counts only when the title is already there, so a value of 1 shows that binding came
        // before enabling.
        if (title) ++enabledWithTitle;
    }
};

// Besides the widgets to bind, it holds an unregistered type, Sparkles, and an inactive node.
constexpr const char* kBoard = R"({
  "name": "SampleBoard", "rect": {"stretch": true},
  "components": [{"type": "SampleBoard", "title": "Panel/Title", "start": "Panel/Start"}],
  "children": [
    {"name": "Panel", "rect": {"size": [800, 600]},
     "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced", "color": "#FFEEDD"}],
     "children": [
       {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -20], "size": [-40, 100]},
        "components": [{"type": "Text", "key": "UI_TITLE", "fontSize": 50, "bestFit": true, "minSize": 20}]},
       {"name": "Start", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 100], "size": [300, 120]},
        "components": [{"type": "Image", "sprite": "UI/btn_green", "imageType": "Sliced"}, {"type": "Button"},
                       {"type": "Sparkles", "rate": 3}]},
       {"name": "Hidden", "active": false}
     ]}
  ]})";

class TemplateTest : public testsupport::UiFixture {
  protected:
    // The registry is shared by the whole process, so the destructor takes the name out again and
    // later tests start without it.
    TemplateTest() { eng::BehaviourRegistry::Register<SampleBoard>("SampleBoard"); }
    ~TemplateTest() override { eng::BehaviourRegistry::Unregister("SampleBoard"); }
    size_t Count(std::string_view fragment) const {
        size_t n = 0;
        // Adds one for each line that contains the fragment, however often it occurs within that
        // line.
        for (const auto& line : log.Lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    eng::LogCapture log;
};

TEST_F(TemplateTest, InstancesAreBuiltBoundAndIndependent) {
    // The brackets make a looked-up text differ from its bare key, so a key shown as it stands
    // would fail the checks.
    ui->SetLocalizer([](std::string_view key) { return "<" + std::string(key) + ">"; });
    auto layout = eng::LayoutTemplate::Parse(kBoard, "UI/SampleBoard");
    ASSERT_TRUE(layout->Ok()) << layout->Error();

    eng::Node& first = layout->Instantiate(world, canvasNode);
    eng::Node& second = layout->Instantiate(world, canvasNode);
    auto* board = first.GetBehaviour<SampleBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->title, first.Find("Panel/Title")->GetBehaviour<eng::UIText>());
    EXPECT_EQ(board->enabledWithTitle, 1) << "OnEnable comes after binding";
    EXPECT_EQ(board->start, first.Find("Panel/Start")->GetBehaviour<eng::UIButton>());
    EXPECT_EQ(board->title->Text(), "<UI_TITLE>");
    EXPECT_FALSE(first.Find("Panel/Hidden")->ActiveSelf());
    // The title is stretched across the 800 wide panel with a size of -40, which gives 800 - 40 =
    // 760.
    EXPECT_EQ(eng::RectTransform::Of(*first.Find("Panel/Title"))->Size(), (Vec2{760, 100}));
    // The anchor is the panel's bottom edge, 300 below its centre, and the position adds 100: -300
    // + 100 = -200.
    EXPECT_EQ(first.Find("Panel/Start")->LocalPosition().XY(), (Vec2{0, -200}));

    first.Find("Panel/Title")->GetBehaviour<eng::UIText>()->SetText("changed");
    EXPECT_EQ(second.Find("Panel/Title")->GetBehaviour<eng::UIText>()->Text(), "<UI_TITLE>");
    // Destroying one instance must leave the widgets of the other alone.
    first.Destroy();
    Frame();
    EXPECT_NE(second.Find("Panel/Start")->GetBehaviour<eng::UIButton>(), nullptr);
    // The unknown type is reported once per template, not once per instance.
    EXPECT_EQ(Count("unknown component type \"Sparkles\""), 1u);
}

struct BadFile {
    const char* what;
    const char* text;
    const char* logged;
};

TEST_F(TemplateTest, BrokenFilesGiveALogLineAndAVisibleFallback) {
    const BadFile files[] = {
        {"malformed", R"({"name": "X", "children": [)", "malformed JSON"},
        {"not an object", R"([1, 2, 3])", "the root is not an object"},
        {"empty", "", "malformed JSON"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        auto layout = eng::LayoutTemplate::Parse(f.text, "UI/Broken");
        EXPECT_FALSE(layout->Ok());
        // The log is kept across the loop and two of the files share a message, so more than one
        // line can match by the third round.
        EXPECT_GE(Count("layout UI/Broken: " + std::string(f.logged)), 1u);
        eng::Node& root = layout->Instantiate(world, canvasNode);
        ASSERT_NE(root.GetBehaviour<eng::UIImage>(), nullptr)
            << "the fallback shows where the screen should be";
        // The fallback covers the whole canvas, so it must not take the pointer from what lies
        // below it.
        EXPECT_FALSE(root.GetBehaviour<eng::UIImage>()->RaycastTarget());
        auto* text = root.Find("Problem")->GetBehaviour<eng::UIText>();
        EXPECT_NE(text->Text().find(f.logged), std::string::npos);
        EXPECT_EQ(eng::RectTransform::Of(root)->Size(), (Vec2{1080, 1920}));
    }
}

TEST_F(TemplateTest, WrongValuesAreLoggedWithTheirNodeAndDefaulted) {
    auto layout = eng::LayoutTemplate::Parse(R"({"name": "Root", "rect": {"size": "big"}, "children": [
        {"name": "Label", "components": [{"type": "Text", "fontSize": "huge", "align": "Sideways"}, {"nope": 1}],
         "children": 7}]})",
                                             "UI/Odd");
    EXPECT_TRUE(layout->Ok());
    // The text holds five faults. Three are already known after parsing; the two in the Text
    // component are looked for in the log after the instance is built.
    EXPECT_EQ(layout->Warnings().size(), 3u);
    eng::Node& root = layout->Instantiate(world, canvasNode);
    EXPECT_EQ(eng::RectTransform::Of(root)->Size(), (Vec2{100, 100}));
    auto* text = root.Find("Label")->GetBehaviour<eng::UIText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FontSize(), 40);
    EXPECT_EQ(text->HorizontalAlign(), eng::HAlign::Center);
    EXPECT_EQ(Count("layout UI/Odd: Root/Label Text.fontSize should be a number"), 1u);
    EXPECT_EQ(Count("Text.align should be one of Left, Center, Right"), 1u);
}

TEST_F(TemplateTest, DeepNestingIsCutOffNotRecursedInto) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += R"({"name": "n", "children": [)";
    // The innermost object closes the chain, so the text is valid JSON and only its depth is
    // unusual.
    deep += "{}";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    auto layout = eng::LayoutTemplate::Parse(deep, "UI/Deep");
    EXPECT_TRUE(layout->Ok());
    EXPECT_EQ(Count("nodes nested deeper than 64"), 1u);
    int depth = 0;
    for (const auto* spec = &layout->Root(); !spec->children.empty(); spec = &spec->children[0]) ++depth;
    // The root is the first of the 64 levels kept, which leaves 63 steps down. The rest is dropped
    // with a single warning, and the template stays usable.
    EXPECT_EQ(depth, 63);
}

TEST_F(TemplateTest, BuiltInNamesCannotBeTakenByGameBehaviours) {
    // The refusal is reported through the return value, and the fixture's own registration remains
    // in place.
    EXPECT_FALSE(eng::BehaviourRegistry::Register<SampleBoard>("Button"));
    EXPECT_TRUE(eng::BehaviourRegistry::Has("SampleBoard"));
}

}  // namespace
