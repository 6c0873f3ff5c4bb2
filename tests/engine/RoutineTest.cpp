/*
 * Drives routines frame by frame and checks when they resume, what ends them and where their
 * exceptions go. The coroutines at the top write to a journal or bump counters through raw
 * pointers. A test starts them on a node or behaviour, steps the world with Frame or Frames, then
 * compares the journal, the counters and the number of running routines. Those pointers lead into
 * the fixture or a test's locals, so a routine has to be over before its targets go.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/Log.h"
#include "support/SceneFixture.h"

using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

// Counts frames that were destroyed rather than finished.
struct FrameGuard {
    // Points outside the coroutine: the guard dies with the coroutine frame, and the count has to
    // be readable afterwards.
    int* destroyed;
    // Forever never leaves its loop, so a count of 1 there means that one suspended coroutine
    // frame was torn down.
    ~FrameGuard() { ++*destroyed; }
};

eng::Routine Steps(Journal* journal) {
    journal->push_back("a");
    co_await eng::NextFrame{};
    journal->push_back("b");
    co_await eng::NextFrame{};
    journal->push_back("c");
}

eng::Routine Wait(Journal* journal, double seconds, bool real, const char* note) {
    if (real)
        co_await eng::RealSeconds{seconds};
    else
        co_await eng::Seconds{seconds};
    // Written only once the wait is over, so the place of the note in the journal shows the frame
    // that ended it.
    journal->push_back(note);
}

eng::Routine Forever(int* destroyed, int* ticks) {
    FrameGuard guard{destroyed};
    for (;;) {
        // Counted before the wait, so the run inside StartRoutine counts too: a start and one
        // frame give 2.
        ++*ticks;
        co_await eng::NextFrame{};
    }
}

eng::Routine Child(Journal* journal, bool fail) {
    journal->push_back("child start");
    // The wait puts the throw below into a later frame, outside the call that started the routine.
    co_await eng::NextFrame{};
    if (fail) throw std::runtime_error("child failed");
    journal->push_back("child end");
}

eng::Routine Parent(Journal* journal, bool childFails) {
    journal->push_back("parent start");
    try {
        // An exception thrown in the child comes out of this co_await, so an ordinary catch
        // handles it and the parent runs on to its last line.
        co_await Child(journal, childFails);
    } catch (const std::exception& e) {
        journal->push_back(std::string("caught ") + e.what());
    }
    journal->push_back("parent end");
}

class RoutineTest : public testsupport::SceneFixture {
  protected:
    // Routines still running would outlive these counters at teardown: end them while they exist.
    ~RoutineTest() override {
        // This body runs before the counters and the base fixture are destroyed. The order counts:
        // Destroy marks the roots, FlushDestroyed removes them, and the routines are stepped last,
        // with their owners already gone.
        for (auto& root : world.SceneRoots()) world.Destroy(root.get());
        world.FlushDestroyed();
        routines.Step();
    }
    eng::Node& owner = world.CreateNode("Owner");
    int destroyed = 0;
    int ticks = 0;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOneStepPerFrame) {
    eng::RoutineId id = eng::StartRoutine(owner, Steps(&journal));
    EXPECT_THAT(journal, ElementsAre("a"));
    EXPECT_TRUE(routines.IsRunning(id));
    Frame();
    EXPECT_THAT(journal, ElementsAre("a", "b"));
    Frame();
    EXPECT_THAT(journal, ElementsAre("a", "b", "c"));
    // The frame that runs the last line also ends the routine: two waits, so it is over after two
    // frames.
    EXPECT_FALSE(routines.IsRunning(id));
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, StartedDuringUpdateItWaitsForTheNextFrameAndEndOfFrameComesAfterLateUpdate) {
    Recorder& r = owner.AddBehaviour<Recorder>(journal);
    r.onUpdate = [&](Recorder& self) {
        // Keeps the start to the first frame; without it each later Update would start another
        // pair.
        if (self.updates != 1) return;
        eng::StartRoutine(self, Steps(&journal));
        // The lambda captures nothing and takes the journal as a parameter. Parameters are copied
        // into the coroutine frame, while captures would stay in this temporary closure and be
        // gone when the routine resumes.
        eng::StartRoutine(self, [](Journal* j) -> eng::Routine {
            co_await eng::EndOfFrame{};
            j->push_back("end of frame");
            co_await eng::EndOfFrame{};
            j->push_back("end of next frame");
        }(&journal));
    };
    // Drops what adding the behaviour wrote, so the lists below hold the calls of one frame each.
    journal.clear();
    Frame();
    EXPECT_THAT(journal,
                ElementsAre("Owner.R:Start", "Owner.R:Update", "a", "Owner.R:LateUpdate", "end of frame"));
    journal.clear();
    Frame();
    EXPECT_THAT(journal, ElementsAre("Owner.R:Update", "b", "Owner.R:LateUpdate", "end of next frame"));
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    eng::StartRoutine(owner, Wait(&journal, 0.5, false, "game"));
    eng::StartRoutine(owner, Wait(&journal, 0.5, true, "real"));
    eng::StartRoutine(owner, Wait(&journal, 0, false, "zero"));  // still waits for the next frame
    EXPECT_TRUE(journal.empty());
    clock.SetTimeScale(0);
    Frame();
    EXPECT_THAT(journal, ElementsAre("zero"));
    // With the frame above, eleven frames of 0.25 s make 2.75 real seconds, well past the 0.5
    // asked for, and no game time at all.
    Frames(10);
    EXPECT_THAT(journal, ElementsAre("zero", "real"));
    clock.SetTimeScale(1);
    Frame();
    EXPECT_THAT(journal, ElementsAre("zero", "real"));  // 0.25 of 0.5 game seconds so far
    Frame();
    EXPECT_THAT(journal, ElementsAre("zero", "real", "game"));
}

TEST_F(RoutineTest, EndsWithItsOwnerFramesDestroyed) {
    struct Case {
        const char* name;
        std::function<void(eng::Node&, eng::Behaviour&)> end;
        bool ownedByBehaviour;
    };
    const Case cases[] = {
        {"owner node destroyed", [](eng::Node& n, eng::Behaviour&) { n.Destroy(); }, false},
        {"owner node deactivated and at once reactivated",
         [](eng::Node& n, eng::Behaviour&) {
             // The node is active again before the next frame, so a check made only then would
             // find nothing changed; the deactivation itself has to end the routine.
             n.SetActive(false);
             n.SetActive(true);
         },
         false},
        {"parent of the owner deactivated",
         [](eng::Node& n, eng::Behaviour&) { n.Parent()->SetActive(false); }, false},
        {"owner behaviour destroyed, node lives", [](eng::Node&, eng::Behaviour& b) { b.Destroy(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node& parent = world.CreateNode("Parent");
        eng::Node& node = world.CreateNode("Node", &parent);
        Recorder& behaviour = node.AddBehaviour<Recorder>(journal);
        // The cases share these counters, so each one starts again from zero.
        destroyed = ticks = 0;
        if (c.ownedByBehaviour)
            eng::StartRoutine(behaviour, Forever(&destroyed, &ticks));
        else
            eng::StartRoutine(node, Forever(&destroyed, &ticks));
        Frame();
        // One tick at the start and one in the frame; the same 2 after the owner's end shows that
        // the loop no longer runs.
        EXPECT_EQ(ticks, 2);
        c.end(node, behaviour);
        Frames(2);
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(routines.RunningCount(), 0u);
        // Removes what the case left, such as a node that was only switched off, before the next
        // case builds its own tree.
        parent.Destroy();
        Frame();
    }
}

TEST_F(RoutineTest, DisablingTheOwnerBehaviourDoesNotStopIt) {
    Recorder& behaviour = owner.AddBehaviour<Recorder>(journal);
    eng::StartRoutine(behaviour, Forever(&destroyed, &ticks));
    behaviour.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StopEndsOneRoutineAndStopAllEndsTheOwnersRoutines) {
    eng::RoutineId first = eng::StartRoutine(owner, Forever(&destroyed, &ticks));
    eng::StartRoutine(owner, Forever(&destroyed, &ticks));
    eng::Node& other = world.CreateNode("Other");
    eng::StartRoutine(other, Forever(&destroyed, &ticks));
    eng::StopRoutine(world, first);
    // No frame has passed: stopping a suspended routine destroys its coroutine frame at once.
    EXPECT_EQ(destroyed, 1);
    eng::StopAllRoutines(owner);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(routines.RunningCount(), 1u);

    // A routine that stops itself ends at its next wait.
    eng::RoutineId self = 0;
    // The routine gets the address of its id because the id exists only after StartRoutine
    // returns; it is read after the first wait, when the assignment is done.
    self = eng::StartRoutine(other, [](eng::World* w, eng::RoutineId* me, Journal* j) -> eng::Routine {
        co_await eng::NextFrame{};
        eng::StopRoutine(*w, *me);
        j->push_back("after stop");
        co_await eng::NextFrame{};
        j->push_back("never");
    }(&world, &self, &journal));
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("after stop"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItInPlaceAndCarriesItsException) {
    eng::StartRoutine(owner, Parent(&journal, false));
    // Awaiting the child runs it straight to its own first wait, still inside StartRoutine.
    EXPECT_THAT(journal, ElementsAre("parent start", "child start"));
    Frame();
    // One frame is enough: when the child ends, the parent goes on in that same frame.
    EXPECT_THAT(journal, ElementsAre("parent start", "child start", "child end", "parent end"));

    journal.clear();
    eng::StartRoutine(owner, Parent(&journal, true));
    Frame();
    EXPECT_THAT(journal, ElementsAre("parent start", "child start", "caught child failed", "parent end"));

    eng::LogCapture log;
    // Nothing awaits this routine, so its exception goes to the log under the owner's name, and
    // the routine is dropped.
    eng::StartRoutine(owner, Child(&journal, true));
    Frame();
    EXPECT_TRUE(log.Contains("Routine of Owner: child failed"));
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, UntilChecksOncePerFrameAndInactiveOwnersStartNothing) {
    bool ready = false;
    eng::StartRoutine(owner, [](bool* flag, Journal* j) -> eng::Routine {
        co_await eng::Until{[flag] { return *flag; }};
        j->push_back("ready");
    }(&ready, &journal));
    Frames(3);
    EXPECT_TRUE(journal.empty());
    ready = true;
    Frame();
    EXPECT_THAT(journal, ElementsAre("ready"));

    eng::LogCapture log;
    owner.SetActive(false);
    // An id of 0 means not started. Steps writes "a" as soon as it runs, so the unchanged journal
    // shows that its body was not entered.
    EXPECT_EQ(eng::StartRoutine(owner, Steps(&journal)), 0u);
    EXPECT_THAT(journal, ElementsAre("ready"));
    EXPECT_TRUE(log.Contains("Routine not started"));
}

}  // namespace
