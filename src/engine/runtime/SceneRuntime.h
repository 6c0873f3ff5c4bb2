// The scene side of one frame, in the engine's fixed order: the world, its routines, tweens and physics,
// owned together (the world is made first and destroyed last, and its nodes go before the others, so
// a behaviour's OnDestroy can still kill its tweens and routines). The
// frame loop advances the clock, calls BeforeRender(), draws the world's draw list, then AfterRender().
//   BeforeRender: physics contacts -> behaviours' Start/Update -> routines -> tweens -> LateUpdate
//   AfterRender:  end-of-frame routine waits
// Every step ends at a world safe point (destroyed objects are freed, a requested scene load happens).
// The pieces stay public for callers that need to order the steps differently.
#pragma once

#include "engine/physics/Physics2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"

namespace eng {

class SceneRuntime {
  public:
    explicit SceneRuntime(Clock& clock = Clock::Main())
        : world(clock), routines(world), tweens(world), physics(world) {}
    // Behaviours are torn down first: their OnDestroy may still kill tweens, stop routines or leave triggers.
    ~SceneRuntime() { world.DestroyAll(); }
    SceneRuntime(const SceneRuntime&) = delete;
    SceneRuntime& operator=(const SceneRuntime&) = delete;

    void BeforeRender() {
        physics.Step();
        world.Update();
        routines.Step();
        tweens.Step();
        world.LateUpdate();
    }
    void AfterRender() { routines.StepEndOfFrame(); }

    World world;
    Routines routines;
    TweenManager tweens;
    Physics2D physics;
};

}  // namespace eng
