// Test fixture with its own clock and scene runtime (world, routines, tweens, physics). Frame(dt) runs one
// whole frame the way the game's loop does: advance the clock, the steps before drawing, the steps after.
#pragma once

#include <gtest/gtest.h>

#include "engine/runtime/SceneRuntime.h"
#include "support/SceneRecorder.h"

namespace testsupport {

class SceneFixture : public testing::Test {
  protected:
    void Frame(double dt = 0.25) {
        clock.Advance(dt);
        runtime.BeforeRender();
        runtime.AfterRender();
    }
    void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    Journal journal;  // outlives the runtime: teardown still reports OnDestroy
    eng::Clock clock;
    eng::SceneRuntime runtime{clock};
    eng::World& world = runtime.world;
    eng::Routines& routines = runtime.routines;
    eng::TweenManager& tweens = runtime.tweens;
    eng::Physics2D& physics = runtime.physics;
};

}  // namespace testsupport
