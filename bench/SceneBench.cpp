// Frame cost of the scene runtime: a board-sized scene (about 200 nodes, each with a behaviour: scrolling
// rows, 80 cell colliders, 20 casting rays, spinning coins, blinking routines) with 40 tweens running,
// against the same frame loop over an empty runtime. Both report nanoseconds per frame and heap allocations
// per frame in steady state (counted by the allocation counter of the bench binary while a frame runs); the
// scene's steady state should allocate nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "engine/runtime/SceneRuntime.h"

namespace {
long long g_allocations = 0;
}  // namespace

namespace {

// Turns its node a little every frame, like the coins of the game.
class Spinner : public eng::Behaviour {
  protected:
    void Update() override {
        eng::Node& node = GetNode();
        node.SetRotationY(node.RotationY() + 500 * GetWorld().GetClock().DeltaTime());
    }
};

// Scrolls its row down and wraps it to the top, as the board moves its rows.
class Scroller : public eng::Behaviour {
  protected:
    void Update() override {
        eng::Node& node = GetNode();
        eng::Vec3 p = node.LocalPosition();
        p.y -= 200 * GetWorld().GetClock().DeltaTime();
        if (p.y < -153) p.y += 20 * 153;
        node.SetLocalPosition(p);
    }
};

// A cell's per-frame check (the shot blocks test their state and cast a ray).
class Cell : public eng::Behaviour {
  public:
    bool flying = false;

  protected:
    void Update() override {
        if (!flying) return;
        eng::Vec3 p = GetNode().WorldPosition();
        benchmark::DoNotOptimize(eng::Physics2D::Of(GetWorld())->Raycast(p.XY(), {0, 1}, 10).collider);
    }
};

// Keeps a fade running on its node: each one, when done, starts the next (the tip and button effects).
class Pulser : public eng::Behaviour {
  protected:
    void Start() override { Next(); }

  private:
    void Next() {
        up_ = !up_;
        eng::TweenManager::Of(GetWorld())->Fade(GetNode(), up_ ? 1.0f : 0.2f, 0.5f).OnComplete([this] {
            Next();
        });
    }
    bool up_ = false;
};

eng::Routine Blink(eng::Node* node) {
    for (;;) {
        node->SetActive(!node->ActiveSelf());
        co_await eng::Seconds{0.1};
    }
}

void BuildBoard(eng::SceneRuntime& runtime) {
    eng::World& world = runtime.world;
    eng::Node& board = world.CreateNode("Board");
    for (int row = 0; row < 20; ++row) {
        eng::Node& line = world.CreateNode("Line", &board);
        line.SetLocalPosition({0, row * 153.0f, 0});
        line.AddBehaviour<Scroller>();
        for (int cell = 0; cell < 9; ++cell) {
            eng::Node& item = world.CreateNode("staticball", &line);
            item.SetLocalPosition({cell * 100.0f - 400, 0, 0});
            item.AddBehaviour<Cell>().flying = cell == 0;
            if (cell == 4 && row % 2 == 0) world.CreateNode("Coin", &item).AddBehaviour<Spinner>();
            if (cell < 4) {
                auto& box = item.AddBehaviour<eng::BoxCollider2D>(eng::Vec2{90, 90});
                box.SetTrigger(true);
                box.SetBody(true);
            }
            if (cell == 8 && row % 2 == 0) item.AddBehaviour<Pulser>();  // 10 fades
            if (cell == 7) item.AddBehaviour<Pulser>();                  // 20 more
            if (cell == 6 && row % 2 == 1) {
                runtime.tweens.Move(item, {0, 40, 0}, 0.7f).SetRelative().SetLoops(-1, eng::LoopType::Yoyo);
            }
            if (cell == 5 && row % 4 == 0) {
                eng::Node& lamp = world.CreateNode("Lamp", &item);
                runtime.routines.Start(item, Blink(&lamp));
            }
        }
    }
}

void RunFrames(benchmark::State& state, eng::Clock& clock, eng::SceneRuntime& runtime) {
    auto frame = [&] {
        clock.Advance(1.0 / 60);
        runtime.BeforeRender();
        benchmark::DoNotOptimize(runtime.world.CollectDrawList().size());
        runtime.AfterRender();
    };
    for (int i = 0; i < 240; ++i) frame();  // reach steady state: pools and buffers at their size
    g_allocations = 0;
    for (auto _ : state) {
        const size_t before = benchsupport::AllocationCount();
        frame();
        g_allocations += static_cast<long long>(benchsupport::AllocationCount() - before);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(runtime.tweens.ActiveCount());
    state.counters["behaviours"] = static_cast<double>(runtime.world.BehaviourCount());
}

void BM_SceneFrame_Board200Nodes40Tweens(benchmark::State& state) {
    eng::Clock clock;
    eng::SceneRuntime runtime(clock);
    BuildBoard(runtime);
    RunFrames(state, clock, runtime);
}
BENCHMARK(BM_SceneFrame_Board200Nodes40Tweens);

// Peer: the same frame steps over an empty runtime.
void BM_SceneFrame_EmptyPeer(benchmark::State& state) {
    eng::Clock clock;
    eng::SceneRuntime runtime(clock);
    RunFrames(state, clock, runtime);
}
BENCHMARK(BM_SceneFrame_EmptyPeer);

}  // namespace
