/*
 * Switches marks on and off by hand and checks who hears about it. A mark tells its listeners and
 * its parents when its state changes, and a parent counts its lit children, staying lit while that
 * count is above zero. Links are known at both ends, so a parent or a child may be destroyed
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "progress/redpoint/NotifyMark.h"

namespace {

using GameClient::NotifyMark;

// Writes the calls down as digits, so one string shows their number, order and values. The
// listener captures this, so a recorder must not be copied or moved.
struct Recorder {
    std::string calls;
    NotifyMark::ChangeListener listener{[this](bool lit) { calls += lit ? "1" : "0"; }};
};

TEST(NotifyMark, ListenersHearChangesOnlyAndAreCalledWhenAdded) {
    NotifyMark mark;
    Recorder recorder;
    mark.AddOnChange(recorder.listener);
    EXPECT_EQ(recorder.calls, "0") << "called at once with the current state";
    mark.ChangeNotify(true);
    mark.ChangeNotify(true);
    EXPECT_EQ(recorder.calls, "01") << "the second identical change tells nobody";
    mark.SetIsNotify(false);
    EXPECT_EQ(recorder.calls, "01") << "the silent setter";
    EXPECT_FALSE(mark);

    Recorder late;
    // The first recorder hears this change, making "011"; the late one joins afterwards and gets
    // just the current state.
    mark.ChangeNotify(true);
    mark.AddOnChange(late.listener);
    EXPECT_EQ(late.calls, "1");
    // Removed before the mark goes out, so the final 0 reaches the late recorder alone.
    mark.RemoveOnChange(recorder.listener);
    mark.ChangeNotify(false);
    EXPECT_EQ(recorder.calls, "011");
    EXPECT_EQ(late.calls, "10");
    EXPECT_FALSE(NotifyMark::IsLit(nullptr));
}

TEST(NotifyMark, ParentIsLitWhileAnyChildIs) {
    NotifyMark root, sign, wheel;
    Recorder rootCalls;
    root.AddOnChange(rootCalls.listener);
    sign.SetParentNotify(root);
    wheel.SetParentNotify(root);
    // A second link would count the wheel twice and leave the root lit after both children went
    // out.
    wheel.SetParentNotify(root);  // once only
    EXPECT_EQ(wheel.ParentMarks().size(), 1u);

    sign.ChangeNotify(true);
    wheel.ChangeNotify(true);
    EXPECT_EQ(root.SubNotifyCount(), 2);
    EXPECT_TRUE(root.IsNotify());
    sign.ChangeNotify(false);
    EXPECT_TRUE(root.IsNotify());
    wheel.ChangeNotify(false);
    EXPECT_FALSE(root.IsNotify());
    // Two children lit the root but its listeners heard it once: a count going from 1 to 2 is no
    // change of state.
    EXPECT_EQ(rootCalls.calls, "010");

    // A lit child lights the parent it joins; a grandparent follows through the middle mark.
    NotifyMark top;
    root.SetParentNotify(top);
    sign.ChangeNotify(true);
    EXPECT_TRUE(top.IsNotify());
    NotifyMark late;
    // The sign now has two parents. It is already lit when it joins, so the new parent must count
    // it at once.
    sign.SetParentNotify(late);
    EXPECT_TRUE(late.IsNotify());
    EXPECT_EQ(late.SubNotifyCount(), 1);
}

TEST(NotifyMark, ResetCleanSubAndDirectCounts) {
    NotifyMark parent, child;
    child.SetParentNotify(parent);
    child.ChangeNotify(true);
    Recorder childCalls;
    child.AddOnChange(childCalls.listener);

    // The order inside Reset matters: unlinking first would leave the parent counting a child that
    // can no longer report going out.
    child.Reset();
    EXPECT_FALSE(child.IsNotify());
    EXPECT_FALSE(parent.IsNotify()) << "the reset child went out before leaving";
    EXPECT_TRUE(child.ParentMarks().empty());
    EXPECT_EQ(child.ListenerCount(), 0u);
    child.ChangeNotify(true);
    EXPECT_FALSE(parent.IsNotify()) << "no longer linked";

    // Reports without a child behind them count as well, so two must be taken back, or CleanSub
    // called, before the mark goes out.
    parent.OnSubNotifyChange(true);
    parent.OnSubNotifyChange(true);
    EXPECT_EQ(parent.SubNotifyCount(), 2);
    parent.OnSubNotifyChange(false);
    EXPECT_TRUE(parent.IsNotify());
    parent.CleanSub();
    EXPECT_EQ(parent.SubNotifyCount(), 0);
    EXPECT_FALSE(parent.IsNotify());
}

TEST(NotifyMark, MarksThatGoAwayUnhookThemselves) {
    NotifyMark parent;
    {
        NotifyMark child;
        child.SetParentNotify(parent);
        child.ChangeNotify(true);
        EXPECT_TRUE(parent.IsNotify());
    }
    EXPECT_FALSE(parent.IsNotify()) << "a lit child that is gone no longer lights its parent";
    EXPECT_EQ(parent.SubNotifyCount(), 0);

    // Owned outside the block, so the child outlives its parent here, the reverse of the case
    // above.
    auto child = std::make_unique<NotifyMark>();
    {
        NotifyMark shortParent;
        child->SetParentNotify(shortParent);
    }
    // The dying parent removed itself from the child's list; a pointer left there would be
    // followed by the next change.
    EXPECT_TRUE(child->ParentMarks().empty());
    child->ChangeNotify(true);  // must not reach the parent that is gone
    EXPECT_TRUE(child->IsNotify());
}

}  // namespace
