/*
 * Runs tweens and sequences on nodes frame by frame and checks the values, callbacks and handles
 * they leave. The manager creates a tween and returns a handle; ease, delay, loops and callbacks
 * are chained onto it before a frame starts it. Unless a test passes another step, a frame lasts
 * 0.25 s, so expected values can be worked out by hand. A sequence takes tweens that have not
 * started and plays them on its own timeline. The last test builds a SceneRuntime to check the
 * order of teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/runtime/SceneRuntime.h"
#include "support/SceneFixture.h"

using testing::ElementsAre;

namespace {

class TweenTest : public testsupport::SceneFixture {
  protected:
    eng::Node& node = world.CreateNode("Target");
};

// For positions that carry float rounding from an ease or a parent's transform; where a tween must
// land exactly, the tests compare with equality instead.
void ExpectNear(eng::Vec3 actual, eng::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(TweenTest, MoveEasesOutQuadByDefaultAndEndsExactlyOnTarget) {
    int completed = 0;
    eng::Tween t = tweens.Move(node, {10, 20, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frame(0.25);
    ExpectNear(node.LocalPosition(), {4.375f, 8.75f, 0});  // 0.25 * (2 - 0.25) = 0.4375
    Frames(3, 0.25);
    // Compared exactly: the last step must give the target itself, without rounding left over from
    // the ease.
    EXPECT_EQ(node.LocalPosition(), (eng::Vec3{10, 20, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // One frame more, to show that a finished tween does not call back again.
    Frame();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EveryKindReachesItsEndState) {
    eng::Node& parent = world.CreateNode("Parent");
    parent.SetLocalPosition({100, 50, 0});
    eng::Node& child = world.CreateNode("Child", &parent);
    float value = 2;
    eng::Vec3 vector{1, 1, 1};
    // The target is in world space: under a parent at (100, 50, 0) the child has to end at (10,
    // 20, 0) locally.
    tweens.MoveWorld(child, {110, 70, 0}, 0.5f);
    tweens.MoveY(node, -30, 0.5f);
    eng::Node& grower = world.CreateNode("Grower");
    // OutBack swings past its target before settling, so this also checks that the end value is
    // exact.
    tweens.Scale(grower, 0.5f, 0.5f).SetEase(eng::Ease::OutBack);
    tweens.Fade(node, 0.25f, 0.5f);
    tweens.RotateZ(node, 90, 0.5f);
    // Getter and setter work on locals by reference, so these must live until the tween has ended.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 8, 0.5f);
    tweens.To([&] { return vector; }, [&](eng::Vec3 v) { vector = v; }, eng::Vec3{3, 2, 1}, 0.5f);
    // Set after MoveY was created: that tween touches y alone, so the 7 must still be there at the
    // end.
    node.SetLocalPosition({7, 0, 0});
    Frames(2);
    ExpectNear(child.WorldPosition(), {110, 70, 0});
    ExpectNear(node.LocalPosition(), {7, -30, 0});
    EXPECT_EQ(grower.LocalScale(), (eng::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(node.Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(node.RotationZ(), 90);
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_EQ(vector, (eng::Vec3{3, 2, 1}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RelativeWorldYMoveDelayAndYoyoLoops) {
    node.SetLocalPosition({0, 10, 0});
    // Relative makes -40 an offset from the starting height: 10 - 40 = -30.
    tweens.MoveWorldY(node, -40, 0.5f).SetRelative().SetDelay(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(node.WorldPosition().y, 10);  // still in its delay... (0.5 s)
    Frames(2);
    EXPECT_FLOAT_EQ(node.WorldPosition().y, -30);

    eng::Node& pulse = world.CreateNode("Pulse");
    int completed = 0;
    // Two loops of 0.5 s, there and back: the scale is 1.5 at 0.25 s, 2 at 0.5 s, 1.5 at 0.75 s
    // and 1 at 1 s. The callback comes once, after the last loop.
    tweens.Scale(pulse, 2, 0.5f).SetEase(eng::Ease::Linear).SetLoops(2, eng::LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    Frame();
    EXPECT_FLOAT_EQ(pulse.LocalScale().x, 1.5f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(pulse.LocalScale().x, 1.5f);  // on its way back
    Frame();
    EXPECT_FLOAT_EQ(pulse.LocalScale().x, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SequenceRunsItsPartsInOrderWithCallbacks) {
    std::vector<std::string> calls;
    node.SetAlpha(0);
    eng::Sequence seq = tweens.NewSequence();
    seq.Append(tweens.Fade(node, 1, 0.25f).SetEase(eng::Ease::Linear).OnComplete([&] {
           calls.push_back("shown");
       }))
        .AppendInterval(1.0f)
        .Append(tweens.Fade(node, 0, 0.5f).SetEase(eng::Ease::Linear).OnComplete([&] {
            calls.push_back("faded");
        }))
        .AppendCallback([&] {
            calls.push_back("callback");
            // Switching the target off from within the sequence does not keep the sequence from
            // completing.
            node.SetActive(false);
        });
    seq.OnComplete([&] { calls.push_back("complete"); });
    // 0.25 + 1 + 0.5; the callback at the end takes no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);

    Frame();
    EXPECT_FLOAT_EQ(node.Alpha(), 1);
    EXPECT_THAT(calls, ElementsAre("shown"));
    // Four frames carry the time from 0.25 to 1.25 s, exactly through the interval.
    Frames(4);
    EXPECT_FLOAT_EQ(node.Alpha(), 1);  // the second fade reads its start value when it begins
    Frame();
    EXPECT_FLOAT_EQ(node.Alpha(), 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(node.Alpha(), 0);
    // The last three come in one frame, from the inside out: the part's own callback, the appended
    // one, then that of the sequence.
    EXPECT_THAT(calls, ElementsAre("shown", "faded", "callback", "complete"));
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, JoinAndInsertPlaceTweensBesideEachOther) {
    eng::Node& other = world.CreateNode("Other");
    eng::Sequence seq = tweens.NewSequence();
    // Join starts with the tween appended before it, Insert at a time counted from the start of
    // the sequence. The inserted turn ends at 0.25 + 0.25 = 0.5 s, so nothing makes the sequence
    // longer than the move.
    seq.Append(tweens.Move(node, {0, -100, 0}, 0.5f).SetEase(eng::Ease::Linear))
        .Join(tweens.Scale(other, 3, 0.5f).SetEase(eng::Ease::Linear))
        .Insert(0.25f, tweens.RotateZ(node, 45, 0.25f).SetEase(eng::Ease::Linear));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(node.LocalPosition().y, -50);
    // Halfway from 1 to 3.
    EXPECT_FLOAT_EQ(other.LocalScale().x, 2);
    EXPECT_FLOAT_EQ(node.RotationZ(), 0);
    Frame();
    EXPECT_FLOAT_EQ(node.RotationZ(), 45);
    EXPECT_FLOAT_EQ(other.LocalScale().x, 3);

    eng::LogCapture log;
    eng::Tween started = tweens.Move(node, {}, 1);
    // This frame starts the tween, and after that a sequence no longer takes it.
    Frame();
    tweens.NewSequence().Append(started);  // already playing: refused
    EXPECT_TRUE(log.Contains("Tween not added to the sequence"));
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    int completed = 0;
    eng::Tween t =
        tweens.Move(node, {8, 0, 0}, 1).SetEase(eng::Ease::Linear).OnComplete([&] { ++completed; });
    Frame();
    t.Kill();
    Frames(4);
    // A quarter of the way to 8 is 2. Four more frames would have finished the move had the kill
    // not held.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());

    eng::Tween u = tweens.Move(node, {8, 0, 0}, 1).OnComplete([&] { ++completed; });
    u.Kill(true);  // even before it started
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 8);
    EXPECT_EQ(completed, 1);

    tweens.Move(node, {0, 0, 0}, 1);
    tweens.Fade(node, 0, 1);
    eng::Node& other = world.CreateNode("Other");
    tweens.Fade(other, 0, 1);
    // Returns how many tweens it ended, here the move and the fade on this node; the fade on the
    // other node goes on.
    EXPECT_EQ(tweens.Kill(node), 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, RewindRestoresTheStartAndRestartReplaysFromIt) {
    node.SetLocalPosition({1, 1, 0});
    // Without auto-kill the tween outlives its end, which the restarts below depend on.
    eng::Tween t = tweens.Move(node, {5, 1, 0}, 0.5f).SetEase(eng::Ease::Linear).SetAutoKill(false);
    Frame();
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 3);
    t.Rewind();
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1);
    Frames(3);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 1);  // rewinding pauses
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    Frames(2);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 5);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept for another restart
    node.SetLocalPosition({9, 9, 0});
    t.Restart();  // the start value read the first time is kept
    Frame();
    // Halfway from the first start, 1, to 5. A start read anew from 9 would give 7.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 3);

    // A rewound sequence undoes its parts in reverse order and re-arms its callbacks.
    node.SetLocalScale({1, 1, 1});
    int calls = 0;
    eng::Sequence seq = tweens.NewSequence();
    seq.Append(tweens.Scale(node, 2, 0.25f)).Append(tweens.Scale(node, 4, 0.25f)).AppendCallback([&] {
        ++calls;
    });
    seq.SetAutoKill(false);
    Frames(2);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 4);
    // The second scale went from 2 to 4 and the first from 1 to 2. Undone last to first, the scale
    // goes to 2 and then to 1; the other way round it would be left at 2.
    seq.Rewind();
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1);
    seq.Restart();
    Frames(2);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 4);
    // Once for each of the two runs; the rewind itself does not call it.
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsPaused) {
    eng::Node& content = world.CreateNode("Content");
    // The dialog pop-in: down 100 in 0.3 s, then back in 0.1 s, on real time.
    eng::Sequence popIn = tweens.NewSequence();
    popIn.Append(tweens.Move(content, {0, -100, 0}, 0.3f)).Append(tweens.Move(content, {0, 0, 0}, 0.1f));
    // Puts the whole sequence on real time, the parts included.
    popIn.SetUpdate(true);
    eng::Tween scaled = tweens.Move(node, {10, 0, 0}, 0.4f);
    clock.SetTimeScale(0);
    // Four steps of 0.1 s cover the 0.3 s down and the 0.1 s back.
    Frames(4, 0.1);
    EXPECT_EQ(content.LocalPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_FALSE(popIn.IsActive());
    EXPECT_EQ(node.LocalPosition(), (eng::Vec3{0, 0, 0}));
    // With the time scale at zero the tween gets no time but is not paused, so it goes on by
    // itself once the scale returns.
    EXPECT_TRUE(scaled.IsPlaying());
    clock.SetTimeScale(1);
    Frames(5, 0.1);
    EXPECT_EQ(node.LocalPosition(), (eng::Vec3{10, 0, 0}));
}

TEST_F(TweenTest, ShakeSwingsAlongItsStrengthSnapsAndEndsAtTheStart) {
    // The shake draws random numbers; a fixed seed gives the same swings in each run, which the
    // bounds below rely on.
    eng::Random::Seed(7);
    node.SetLocalPosition({3, 40, 0});
    int completed = 0;
    // The board shake: 0.2 s, strength (0, 50, 0), 30 vibrations, randomness 20, snapping, fading out.
    tweens.ShakePosition(node, 0.2f, {0, 50, 0}, 30, 20, true, true).OnComplete([&] { ++completed; });
    float lowest = 40, highest = 40;
    // Nineteen steps of 0.01 s stop just short of the 0.2 s, so the single frame after the checks
    // is the one that ends the shake.
    for (int i = 0; i < 19; ++i) {
        Frame(0.01);
        eng::Vec3 p = node.LocalPosition();
        // The strength has no x part, so x must not move at all, and snapping keeps y on whole
        // numbers.
        EXPECT_EQ(p.x, 3);
        EXPECT_EQ(p.y, std::round(p.y));
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // Together with the next check: the swing passes 20 units on both sides of the resting height
    // of 40.
    EXPECT_LT(lowest, 20);
    EXPECT_GT(highest, 60);
    Frame(0.01);
    EXPECT_EQ(node.LocalPosition(), (eng::Vec3{3, 40, 0}));
    EXPECT_EQ(completed, 1);

    tweens.ShakePosition(node, 1, {10, 10, 0});
    Frames(2, 0.1);
    EXPECT_NE(node.LocalPosition(), (eng::Vec3{3, 40, 0}));
    // Completing a shake means going back to where it started, not staying at the current offset.
    tweens.Kill(node, true);
    EXPECT_EQ(node.LocalPosition(), (eng::Vec3{3, 40, 0}));
}

TEST_F(TweenTest, TweensOfADestroyedNodeStopSilently) {
    int completed = 0;
    eng::Tween t = tweens.Move(node, {5, 0, 0}, 1).OnComplete([&] { ++completed; });
    eng::Node& other = world.CreateNode("Other");
    eng::Sequence seq = tweens.NewSequence();
    // Only the target of the second part is destroyed, yet the whole sequence must end without its
    // callback.
    seq.Append(tweens.Fade(world.CreateNode("Keep"), 0, 0.25f)).Append(tweens.Fade(other, 0, 0.25f));
    seq.OnComplete([&] { ++completed; });
    float value = 0;
    eng::Node& linked = world.CreateNode("Linked");
    // A tween on a getter and setter has no node to follow; the link makes it end with this one.
    eng::Tween generic = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetLink(linked);
    Frame();
    node.Destroy();
    other.Destroy();
    linked.Destroy();
    // Eight frames are 2 s, longer than any tween here lasts, so a survivor would have completed
    // and been counted.
    Frames(8);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    std::vector<std::string> calls;
    eng::Tween chained;
    // The callback uses the handle by reference while it is still being initialised here; that
    // works because it runs in a later frame, after the assignment.
    eng::Tween first = tweens.Move(node, {1, 0, 0}, 0.25f).OnComplete([&] {
        calls.push_back("first");
        first.Kill();  // already finishing: harmless
        chained = tweens.Move(node, {2, 0, 0}, 0.25f).OnComplete([&] { calls.push_back("second"); });
    });
    Frame();
    EXPECT_THAT(calls, ElementsAre("first"));
    // The chained tween lasts one frame's time but gets none of the frame that created it, so it
    // is still active here.
    EXPECT_TRUE(chained.IsActive());
    Frame();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 2);
}

// A behaviour that kills its tween when destroyed, as effects and tips do; the runtime going away at quit
// destroys it while the tween manager is still there.
class KillsTweenOnDestroy : public eng::Behaviour {
  public:
    // Keeps a copy of the handle but only a reference to the flag, so the flag must outlive the
    // runtime that owns this behaviour.
    KillsTweenOnDestroy(eng::Tween tween, bool& managerSeen) : tween_(tween), managerSeen_(managerSeen) {}

  protected:
    void OnDestroy() override {
        // Looked up before the kill, to record whether the manager can still be reached from the
        // world at this point.
        managerSeen_ = eng::TweenManager::Of(GetWorld()) != nullptr;
        tween_.Kill();
    }

  private:
    eng::Tween tween_;
    bool& managerSeen_;
};

TEST(SceneRuntimeShutdown, NodesAreDestroyedWhileTheirTweensCanStillBeKilled) {
    eng::Clock clock;
    bool managerSeen = false;
    {
        eng::SceneRuntime runtime(clock);
        eng::Node& persistent = runtime.world.CreateNode("Tip");
        // Persistent roots are kept apart from the scene's own, so teardown has to destroy these
        // in time too.
        runtime.world.DontDestroyOnLoad(persistent);
        // Five seconds keeps the tween running until the runtime goes, so OnDestroy has a live
        // tween to kill.
        eng::Tween tween = runtime.tweens.Move(persistent, {1, 2, 0}, 5.0f);
        persistent.AddBehaviour<KillsTweenOnDestroy>(tween, managerSeen);
        runtime.BeforeRender();
    }
    EXPECT_TRUE(managerSeen);
}

}  // namespace
