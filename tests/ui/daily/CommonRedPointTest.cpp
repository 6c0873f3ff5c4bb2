/*
 * Ties a red dot to a notify mark and checks that the dot shows exactly while the mark is on. The
 * component listens to one mark at a time: a new mark, null or disabling its node ends the old
 * subscription.
 */
#include <gtest/gtest.h>

#include "progress/redpoint/NotifyMark.h"
#include "support/SceneFixture.h"
#include "ui/daily/CommonRedPoint.h"

namespace {

using GameClient::CommonRedPoint;
using GameClient::NotifyMark;

class CommonRedPointTest : public testsupport::SceneFixture {
  protected:
    CommonRedPointTest() {
        eng::Node& button = world.CreateNode("Button");
        dot = &world.CreateNode("RedPoint", &button);
        point = &button.AddBehaviour<CommonRedPoint>();
    }
    bool DotShown() const { return dot->ActiveSelf(); }

    eng::Node* dot = nullptr;
    CommonRedPoint* point = nullptr;
    NotifyMark a, b;
};

TEST_F(CommonRedPointTest, FollowsItsMarkAtOnceAndOnEveryChange) {
    a.ChangeNotify(true);
    // The mark was switched on before it was handed over, so SetData has to read its present state
    // and not wait for a change.
    point->SetData(&a);
    EXPECT_TRUE(DotShown());
    a.ChangeNotify(false);
    EXPECT_FALSE(DotShown());
    a.ChangeNotify(true);
    EXPECT_TRUE(DotShown());
    point->SetData(nullptr);
    EXPECT_FALSE(DotShown());
}

TEST_F(CommonRedPointTest, ANewMarkReplacesTheOld) {
    point->SetData(&a);
    point->SetData(&b);
    // The listener counts show that the old mark was really let go, not merely ignored.
    EXPECT_EQ(a.ListenerCount(), 0u);
    EXPECT_EQ(b.ListenerCount(), 1u);
    a.ChangeNotify(true);
    EXPECT_FALSE(DotShown());
    b.ChangeNotify(true);
    EXPECT_TRUE(DotShown());
}

TEST_F(CommonRedPointTest, ADisabledDotForgetsItsMarkUntilGivenOneAgain) {
    a.ChangeNotify(true);
    point->SetData(&a);
    point->GetNode().SetActive(false);
    EXPECT_EQ(a.ListenerCount(), 0u);
    EXPECT_EQ(point->Mark(), nullptr);
    a.ChangeNotify(false);
    // Enabling the node again does not bring the mark back; only SetData does.
    point->GetNode().SetActive(true);
    EXPECT_FALSE(DotShown());  // follows no mark
    a.ChangeNotify(true);
    EXPECT_FALSE(DotShown());
    point->SetData(&a);
    EXPECT_TRUE(DotShown());
}

}  // namespace
