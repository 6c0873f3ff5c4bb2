/*
 * Checks UIStack as a stack of pages, each made of groups: Cover opens a new page and hides the
 * one below, Overlay adds a group to the top page and leaves the rest visible, and Back and BackTo
 * close from the top down. The probe screens write each message they receive into one shared
 * journal, so the tests compare the exact order of spawning, showing, pausing, closing and
 * resuming across screens. Draw order, group containers, argument passing and changes requested
 * from inside a handler are checked on the same setup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/SceneFixture.h"
#include "support/UiStackProbe.h"
#include "ui/UIStack.h"

using testing::ElementsAre;
using testsupport::UiJournal;
using testsupport::UiProbe;

namespace {

class UIStackTest : public testsupport::SceneFixture {
  protected:
    UIStackTest() { stack.SetFactory(factory.Factory()); }
    using Names = std::vector<std::string>;
    KaloUI::UIGroupRef Cover(Names names, KaloUI::UIArgs args = {}) {
        return stack.Cover(names, std::move(args));
    }
    KaloUI::UIGroupRef Overlay(Names names, KaloUI::UIArgs args = {}) {
        return stack.Overlay(names, std::move(args));
    }
    // Uses at, so a group with fewer objects than expected throws and fails the test instead of
    // reading past the end.
    eng::Node& Obj(const KaloUI::UIGroupRef& group, size_t i = 0) { return *group->Items.at(i).Instance; }
    // The journal from now on.
    UiJournal Take() { return std::exchange(log, {}); }

    UiJournal log;
    testsupport::ProbeFactory factory{log};
    eng::Node& root = world.CreateNode("UIRoot");
    // The stack sits on root, whose own sorting is the base for the draw orders of the screens.
    KaloUI::UIStack& stack = root.AddBehaviour<KaloUI::UIStack>();
};

TEST_F(UIStackTest, OverlayThenBackResumesTheScreenBelowWhichStaysVisible) {
    auto a = Cover({"UI/A"});
    Overlay({"UI/B"});
    EXPECT_TRUE(Obj(a).ActiveSelf());
    stack.Back(true);
    // The digit after Show is the number of arguments passed. The screen below is paused before
    // the new one is made, and resumed only after the closed one has been despawned.
    EXPECT_THAT(log, ElementsAre("A:Spawned", "A:Show0", "A:PauseOverlay", "B:Spawned", "B:Show0", "B:Close",
                                 "B:Despawn", "A:ResumeOverlay"));
    EXPECT_TRUE(Obj(a).ActiveSelf());
    ASSERT_EQ(stack.Pages().size(), 1u);
    EXPECT_EQ(stack.TopPage()->Groups.size(), 1u);
}

TEST_F(UIStackTest, CoverHidesThePageBelowAndBackBringsItBack) {
    auto a = Cover({"UI/A", "UI/A2"});
    Take();
    Cover({"UI/C"});
    EXPECT_FALSE(Obj(a, 0).ActiveSelf());
    EXPECT_FALSE(Obj(a, 1).ActiveSelf());
    EXPECT_THAT(Take(), ElementsAre("A:PauseCover", "A2:PauseCover", "C:Spawned", "C:Show0"));
    stack.Back(true);
    EXPECT_THAT(Take(), ElementsAre("C:Close", "C:Despawn", "A:ResumeCover", "A2:ResumeCover"));
    EXPECT_TRUE(Obj(a, 0).ActiveSelf());
    EXPECT_TRUE(Obj(a, 1).ActiveSelf());
}

TEST_F(UIStackTest, BackOnTheLastGroupEmptiesTheStackAndEmptyStacksLogTheirErrors) {
    auto a = Cover({"UI/A"});
    // Held by NodeRef because the object is destroyed later in the test, and the reference then
    // reads as false.
    eng::NodeRef objectA = &Obj(a);
    objectA->SetSorting(7, 77);  // a draw-order update would overwrite it
    stack.Back(true);
    EXPECT_TRUE(stack.Pages().empty());
    EXPECT_EQ(objectA->SortOrder(), 77);
    eng::LogCapture capture;
    stack.Back(true);
    // With no pages left, BackTo logs its own failure and returns, even though group a was once on
    // the stack.
    stack.BackTo(a, true);
    EXPECT_THAT(capture.Lines(),
                ElementsAre(testing::HasSubstr("没有任何界面可以回退"), testing::HasSubstr("fail")));
    Frame();
    EXPECT_FALSE(objectA);  // destroyed at the safe point
}

TEST_F(UIStackTest, BackToAGroupTwoPagesDownClosesEverythingAboveTopDown) {
    auto a = Cover({"UI/A"});
    auto b = Overlay({"UI/B"});
    Cover({"UI/C"});
    Cover({"UI/D"});
    Overlay({"UI/E"});
    Take();
    // The pages are A+B, C and D+E. Everything above B closes one group at a time, and then both
    // groups of the uncovered page resume. A gets no overlay resume, because B still lies over it.
    stack.BackTo(b, true);
    EXPECT_THAT(Take(), ElementsAre("E:Close", "E:Despawn", "D:Close", "D:Despawn", "C:Close", "C:Despawn",
                                    "A:ResumeCover", "B:ResumeCover"));
    EXPECT_TRUE(Obj(a).ActiveSelf());
    EXPECT_TRUE(Obj(b).ActiveSelf());
    EXPECT_EQ(stack.Pages().size(), 1u);
}

TEST_F(UIStackTest, BackToAGroupUnderAnOverlayOfAnUncoveredPageAlsoResumesItFromTheOverlay) {
    auto a = Cover({"UI/A"});
    Overlay({"UI/B"});
    Cover({"UI/C"});
    Take();
    // B closes without being resumed first. A was paused twice, by the overlay and then by the
    // cover, so it hears both resumes, the cover's first.
    stack.BackTo(a, false);
    EXPECT_THAT(Take(), ElementsAre("C:Close", "C:Despawn", "B:Close", "B:Despawn", "A:ResumeCover",
                                    "A:ResumeOverlay"));
}

TEST_F(UIStackTest, BackToTheTopGroupOnlyRefreshesDrawOrderAndAForeignGroupEmptiesTheStack) {
    auto a = Cover({"UI/A"});
    auto b = Overlay({"UI/B"});
    // A deliberately wrong order. BackTo has nothing to close, so only its refresh can bring B
    // back to 20, one step above A.
    Obj(b).SetSorting(0, 999);
    Take();
    stack.BackTo(b, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Obj(b).SortOrder(), 20);

    // This group was never on the stack, so the search closes groups all the way down without
    // finding it.
    auto foreign = std::make_shared<KaloUI::UIGroup>();
    stack.BackTo(foreign, true);
    EXPECT_THAT(Take(), ElementsAre("B:Close", "B:Despawn", "A:Close", "A:Despawn"));
    EXPECT_TRUE(stack.Pages().empty());
}

TEST_F(UIStackTest, DrawOrdersStepByTheOffsetOverVisibleObjectsOnly) {
    // Orders count up from the root's own value in steps of 20: 100, 120 and 140 for the first
    // group, and 160 for the overlay. The root's layer, 3, is passed on as well.
    root.SetSorting(3, 100);
    auto a = Cover({"UI/A", "UI/B", "UI/C"});
    auto d = Overlay({"UI/D"});
    EXPECT_EQ(Obj(a, 0).SortOrder(), 100);
    EXPECT_EQ(Obj(a, 1).SortOrder(), 120);
    EXPECT_EQ(Obj(a, 2).SortOrder(), 140);
    EXPECT_EQ(Obj(d).SortOrder(), 160);  // overlays draw above
    EXPECT_EQ(Obj(d).SortLayer(), 3);

    root.SetSorting(0, 0);
    Obj(a, 1).SetActive(false);
    // Changing the root's order or an object's active state is followed here by an explicit
    // update, which renumbers the visible objects from 0.
    stack.UpdateCanvasOrder();
    EXPECT_EQ(Obj(a, 0).SortOrder(), 0);
    EXPECT_EQ(Obj(a, 2).SortOrder(), 20);  // the inactive object used no step
    EXPECT_EQ(Obj(d).SortOrder(), 40);
}

TEST_F(UIStackTest, GroupsSitUnderTheirOwnContainerWhichGoesWithThem) {
    auto a = Cover({"UI/A", "UI/B"});
    ASSERT_TRUE(a->Container);
    EXPECT_EQ(a->Container->Name(), "Group");
    EXPECT_EQ(Obj(a, 1).Parent(), a->Container.Get());
    // A separate reference to the container, to see it destroyed after Back even though the
    // screens themselves go back to the pool.
    eng::NodeRef container = a->Container;
    stack.Back(false);
    Frame();
    EXPECT_FALSE(container);
    EXPECT_EQ(factory.made["UI/A"], 1);

    // With the flag off, a group gets no container and its objects hang directly under the root.
    stack.CreateGroupObject = false;
    auto again = Cover({"UI/A"});
    EXPECT_FALSE(again->Container);
    EXPECT_EQ(Obj(again).Parent(), &root);
}

TEST_F(UIStackTest, ShowArgumentsArriveAsShowThenShowArgs) {
    bool flag = false;
    std::function<void()> callback;
    int called = 0;
    factory.onMake = [&](eng::Node& node) {
        node.GetBehaviour<UiProbe>()->onShowArgs = [&](const KaloUI::UIArgs& args) {
            log.push_back("ShowArgs");
            // any_cast needs the exact stored type, which is why the caller wraps its lambda in
            // std::function<void()>; a bare lambda in the arguments would make the next cast
            // throw.
            flag = std::any_cast<bool>(args.at(0));
            callback = std::any_cast<std::function<void()>>(args.at(1));
        };
    };
    Overlay({"UI/Dialog"}, {true, std::function<void()>([&] { ++called; })});
    EXPECT_THAT(log, ElementsAre("Dialog:Spawned", "Dialog:Show2", "ShowArgs"));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(callback);
    callback();
    EXPECT_EQ(called, 1);
}

TEST_F(UIStackTest, AStackChangeAskedForDuringADispatchRunsAfterIt) {
    KaloUI::UIGroupRef dialog;
    factory.onMake = [&](eng::Node& node) {
        if (node.Name() != "Board") return;
        node.GetBehaviour<UiProbe>()->onShowArgs = [&](const KaloUI::UIArgs&) {
            // Called while Board is being shown. The returned group is only a placeholder, pending
            // and without items, until the stack has finished the current round of messages.
            dialog = Overlay({"UI/AlphaBlack", "UI/Sign"});
            EXPECT_TRUE(dialog->IsPending());
            EXPECT_TRUE(dialog->Items.empty());
        };
    };
    Cover({"UI/Board", "UI/Bar"});
    // Bar still gets its Show before anything is paused, so the screens of one group never see a
    // half-finished change.
    EXPECT_THAT(log, ElementsAre("Board:Spawned", "Bar:Spawned", "Board:Show0", "Bar:Show0",
                                 "Board:PauseOverlay", "Bar:PauseOverlay", "AlphaBlack:Spawned",
                                 "Sign:Spawned", "AlphaBlack:Show0", "Sign:Show0"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->IsPending());
    EXPECT_EQ(dialog->Items.size(), 2u);
    // The placeholder handed out earlier is the very group now on the stack, so a caller can keep
    // it and use it later for BackTo.
    EXPECT_EQ(stack.TopPage()->Groups.back(), dialog);
}

TEST_F(UIStackTest, AScreenClosingItselfWhileShownIsClosedAfterItsGroupIsShown) {
    factory.onMake = [&](eng::Node& node) {
        if (node.Name() == "Quick")
            node.GetBehaviour<UiProbe>()->onShow = [&](const KaloUI::UIArgs&) { stack.Back(true); };
    };
    Cover({"UI/A"});
    // Quick asks for Back from its own Show, yet Other is still shown first. Then the whole group
    // closes, with both Close messages ahead of the first Despawn.
    Overlay({"UI/Quick", "UI/Other"});
    EXPECT_THAT(log, ElementsAre("A:Spawned", "A:Show0", "A:PauseOverlay", "Quick:Spawned", "Other:Spawned",
                                 "Quick:Show0", "Other:Show0", "Quick:Close", "Other:Close", "Quick:Despawn",
                                 "Other:Despawn", "A:ResumeOverlay"));
}

TEST_F(UIStackTest, ATemplateThatCannotBeMadeIsLeftOutOfItsGroup) {
    // The group is still shown with the objects that could be made, so Items can be shorter than
    // the list of names.
    factory.broken = {"UI/Missing"};
    eng::LogCapture capture;
    auto group = Overlay({"UI/AlphaBlack", "UI/Missing"});
    EXPECT_EQ(group->Items.size(), 1u);
    EXPECT_TRUE(capture.Contains("UI/Missing"));
}

TEST_F(UIStackTest, HandlerErrorsAreLoggedAndTheOtherScreensStillHearTheMessage) {
    factory.onMake = [&](eng::Node& node) {
        if (node.Name() == "Bad")
            node.GetBehaviour<UiProbe>()->onShow = [](const KaloUI::UIArgs&) {
                // The stack catches what a handler throws and logs its text; if it escaped, Good
                // would never get its Show.
                throw std::runtime_error("boom");
            };
    };
    eng::LogCapture capture;
    Cover({"UI/Bad", "UI/Good"});
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_THAT(log, testing::Contains("Good:Show0"));
}

}  // namespace
