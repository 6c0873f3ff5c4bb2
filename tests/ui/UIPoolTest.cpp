/*
 * Checks how UIStack makes, hands out, takes back and frees objects by template name. Spawn takes
 * a waiting object if there is one and otherwise asks the probe factory, which counts what it
 * makes; Despawn either keeps the object for reuse or destroys it. The journal records the
 * messages the objects receive, and a Frame is stepped wherever a destruction has to take effect
 * before it can be seen. The last test goes through Cover and Back to follow a single-instance
 * screen through the same pool.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/SceneFixture.h"
#include "support/UiStackProbe.h"
#include "ui/UIStack.h"

using testing::ElementsAre;

namespace {

class UIPoolTest : public testsupport::SceneFixture {
  protected:
    UIPoolTest() { pool.SetFactory(factory.Factory()); }
    testsupport::UiJournal log;
    // Built from the journal, so log has to be declared before it; members are constructed in
    // declaration order.
    testsupport::ProbeFactory factory{log};
    eng::Node& root = world.CreateNode("Pool");
    KaloUI::UIStack& pool = root.AddBehaviour<KaloUI::UIStack>();
};

TEST_F(UIPoolTest, AReturnedObjectIsHandedOutAgainForItsTemplate) {
    eng::Node* first = pool.Spawn("UI/Tip");
    eng::Node& elsewhere = world.CreateNode("Elsewhere");
    // Moves the object away from the pool, so that finding it under root later proves Despawn put
    // it back.
    first->SetParent(&elsewhere, false);
    pool.Despawn(first, false);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), &root);  // waits under the pool
    EXPECT_EQ(pool.ListOf("UI/Tip")->_despawned.size(), 1u);

    eng::Node* again = pool.Spawn("UI/Tip");
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(factory.made["UI/Tip"], 1);
    EXPECT_NE(pool.Spawn("UI/Tip"), first);  // the only waiting one is out: a new one
    EXPECT_EQ(factory.made["UI/Tip"], 2);
    EXPECT_THAT(log, ElementsAre("Tip:Spawned", "Tip:Despawn", "Tip:Spawned", "Tip:Spawned"));
}

TEST_F(UIPoolTest, AWaitingObjectDestroyedBehindThePoolsBackIsSkippedWithTheError) {
    eng::Node* first = pool.Spawn("UI/CommonTip");
    pool.Despawn(first, false);
    // Destroyed directly, so the pool still lists it as waiting. Spawn must notice the dead entry,
    // log it and make a second object.
    first->Destroy();
    Frame();
    eng::LogCapture capture;
    eng::Node* made = pool.Spawn("UI/CommonTip");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(factory.made["UI/CommonTip"], 2);
    EXPECT_THAT(capture.Lines(),
                ElementsAre(testing::HasSubstr(
                    "生成物体:UI/CommonTip时出错，回收池中的一个实例为空，你是否手动的销毁了该物体")));
}

TEST_F(UIPoolTest, DespawnIgnoresObjectsThePoolDidNotHandOut) {
    eng::Node& stranger = world.CreateNode("Stranger");
    // Asks for destruction, so an object the pool wrongly accepted would be gone after the Frame
    // below.
    pool.Despawn(&stranger, true);
    pool.Despawn(nullptr, true);
    eng::Node* tip = pool.Spawn("UI/Tip");
    pool.Despawn(tip, false);
    // A second return must not list the object twice, or two later Spawns would hand out the same
    // object.
    pool.Despawn(tip, false);  // already back
    Frame();
    EXPECT_FALSE(stranger.IsDestroying());
    EXPECT_EQ(pool.ListOf("UI/Tip")->_despawned.size(), 1u);
    EXPECT_THAT(log, ElementsAre("Tip:Spawned", "Tip:Despawn"));
}

TEST_F(UIPoolTest, DespawnWithDestroyAndCleanFreeTheObjects) {
    // NodeRef turns false once its node is destroyed, so these can be tested after the objects are
    // gone, where a plain pointer would dangle.
    eng::NodeRef gone = pool.Spawn("UI/A");
    eng::NodeRef waiting = pool.Spawn("UI/A");
    eng::NodeRef out = pool.Spawn("UI/B");
    pool.Despawn(gone.Get(), true);
    pool.Despawn(waiting.Get(), false);
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(waiting);
    // Frees the waiting object and also the one still handed out, and forgets the lists
    // themselves.
    pool.Clean(true);
    Frame();
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(out);
    EXPECT_EQ(pool.ListOf("UI/A"), nullptr);
}

TEST_F(UIPoolTest, WithoutAFactoryNothingIsMadeAndTheReasonIsLogged) {
    KaloUI::UIStack& bare = world.CreateNode("Bare").AddBehaviour<KaloUI::UIStack>();
    eng::LogCapture capture;
    EXPECT_EQ(bare.Spawn("UI/A"), nullptr);
    EXPECT_TRUE(capture.Contains("UI/A"));
}

// A single-instance screen knows itself only while it is on the stack.
class Single : public KaloUI::SingleUiBehaviour<Single> {};

TEST_F(UIPoolTest, ASingleInstanceScreenIsInsWhileOnTheStack) {
    factory.onMake = [](eng::Node& node) { node.AddBehaviour<Single>(); };
    pool.Cover(std::vector<std::string>{"UI/Single"});
    Single* shown = Single::Ins();
    ASSERT_NE(shown, nullptr);
    // False returns the screen to the pool instead of destroying it: the object lives on, but Ins
    // must already be null.
    pool.Back(false);
    EXPECT_EQ(Single::Ins(), nullptr);
    pool.Cover(std::vector<std::string>{"UI/Single"});
    EXPECT_EQ(Single::Ins(), shown);  // the pooled object again
    root.Destroy();
    Frame();
    EXPECT_EQ(Single::Ins(), nullptr);  // destroyed while shown
}

}  // namespace
