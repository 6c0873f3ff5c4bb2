// Frame cost of the board at its heaviest: 40 rows scrolling, 30 shot blocks in flight (fired at the
// bottom row's open cells, so they land, fill, chain and clear), trails, impacts, cell explosions,
// flying coins, the hit counter and the catch-up tweens running. The peer is the same scene standing
// still before the first touch (40 rows, nothing flying), so the ratio is what play itself costs.
// Target: at most 83 us a frame (1% of a 120 Hz frame) with no heap allocation in steady state.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "client/EventManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/random/Random.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/screen/Screen.h"
#include "game/BoardScene.h"
#include "game/Item.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/RunScore.h"
#include "game/ShooterController.h"
#include "game/record/BoardHash.h"
#include "game/record/RunRecorder.h"
#include "game/skills/EnergyBars.h"
#include "progress/common/CommonDefine.h"

namespace {
long long g_allocations = 0;
}  // namespace

namespace {

using namespace GameClient;

constexpr int kRows = 40;
constexpr int kBlocks = 30;
constexpr float kDt = 1.0f / 120;

struct BoardRig {
    BoardRig() {
        eng::Preferences::OpenMain(std::filesystem::temp_directory_path() / "gaprush-boardbench-prefs.json");
        eng::Random::Seed(3);
        screen.OverrideSize(std::pair{1080, 1920});
        events = EventManager::Create();
        scene = BuildBoardScene(runtime.world, {}, BoardSceneOptions{.input = &input, .screen = &screen});
        board = scene.board;
        ProvideHooks(board->hooks);
        score.AddEvent(*events);
        board->InitGame();
        for (int i = 0; i < 40; ++i) Frame();
    }
    ~BoardRig() {
        runtime.world.Destroy(scene.root);
        runtime.world.FlushDestroyed();
        events->Destroy();
    }

    // The board alone, as the benchmark measures it: no skills, no energy bar, no screen around it.
    static void ProvideHooks(BoardHooks& hooks) {
        hooks.isEnergyFull = [] { return false; };
        hooks.missSkill = [](int, int) { return false; };
        hooks.isTouchButton = [](eng::Vec2) { return false; };
        for (BoardHook<void()>* nothing :
             {&hooks.resetEnergy, &hooks.selectedSkill, &hooks.disableWave, &hooks.hideSkillText,
              &hooks.hideSpecialText, &hooks.hideGuide, &hooks.onRevived, &hooks.pause, &hooks.showResult})
            *nothing = [] {};
        hooks.applyDebuff = [](LineItem&) {};
        hooks.openRevive = [](int) {};
        hooks.showInterstitial = [](std::string_view) {};
    }

    void Frame() {
        input.BeginFrame();
        clock.Advance(kDt);
        runtime.BeforeRender();
        benchmark::DoNotOptimize(runtime.world.CollectDrawList().size());
        runtime.AfterRender();
    }
    int Flying() const {
        int flying = 0;
        const eng::Node* shots = scene.shooter->parent.Get();
        for (size_t i = 0; i < shots->ChildCount(); ++i) {
            const auto* block = shots->Child(i)->GetBehaviour<Item>();
            if (block && shots->Child(i)->ActiveSelf() && block->itemType == ItemState::Moby) ++flying;
        }
        return flying;
    }
    // Keeps the heaviest shape (outside the timed frame): 40 rows with the bottom one in view, and 30
    // blocks in flight, as many as the columns need aimed to fill, the rest misses.
    void Feed() {
        while (static_cast<int>(board->lineItems.size()) < kRows) board->AddLine();
        while (static_cast<int>(board->lineItems.size()) > kRows) board->RemoveBottomRow(true);
        const float drift = board->BottomCellWorldY() - 2 * board->camWorldPosY / 5;
        if (drift < 0) {
            eng::Vec3 at = board->GetNode().LocalPosition();
            board->GetNode().SetLocalPosition({at.x, at.y - drift, at.z});
        }
        int perColumn[4] = {0, 0, 0, 0};
        int flying = 0;
        const eng::Node* shots = scene.shooter->parent.Get();
        for (size_t i = 0; i < shots->ChildCount(); ++i) {
            const auto* block = shots->Child(i)->GetBehaviour<Item>();
            if (!block || !shots->Child(i)->ActiveSelf() || block->itemType != ItemState::Moby) continue;
            ++perColumn[block->columnIndex];
            ++flying;
        }
        for (int c = 0; c < 4; ++c)
            for (; perColumn[c] < board->GetFirstElementIndex(c) && flying < kBlocks;
                 ++perColumn[c], ++flying)
                scene.shooter->Shoot(c);
        for (; flying < kBlocks; ++flying) scene.shooter->Shoot(flying % 4);
    }

    eng::Clock clock;
    eng::Input input;
    eng::Screen screen;
    eng::SceneRuntime runtime{clock};
    std::unique_ptr<EventManager> events;
    BoardScene scene;
    MoveBoardController* board = nullptr;
    int coinsCredited = 0;
    RunScore score{[this](int coins) { coinsCredited += coins; }};
};

void Report(benchmark::State& state, BoardRig& rig) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations), benchmark::Counter::kAvgIterations);
    state.counters["rows"] = static_cast<double>(rig.board->lineItems.size());
    state.counters["blocks"] = static_cast<double>(rig.Flying());
    state.counters["score"] = static_cast<double>(rig.score.scoreNumber);
    state.counters["behaviours"] = static_cast<double>(rig.runtime.world.BehaviourCount());
}

void BM_BoardFrame_Heaviest40Rows30Blocks(benchmark::State& state) {
    BoardRig rig;
    rig.board->BeginRun();
    for (int i = 0; i < 600; ++i) {  // reach steady state: pools, buffers and tween records at their size
        rig.Feed();
        rig.Frame();
    }
    g_allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Feed();
        state.ResumeTiming();
        const size_t allocationsBefore = benchsupport::AllocationCount();
        rig.Frame();
        g_allocations += static_cast<long long>(benchsupport::AllocationCount() - allocationsBefore);
        if (rig.board->curGameState != GameState::Running) {
            state.SkipWithError("the run ended during the benchmark");
            break;
        }
    }
    Report(state, rig);
}
BENCHMARK(BM_BoardFrame_Heaviest40Rows30Blocks);

// A player's pace: 40 rows kept on the board, one aimed shot every quarter second. True when it shot.
struct PlayerPace {
    BoardRig& rig;
    int frame = 0;
    bool operator()() {
        while (static_cast<int>(rig.board->lineItems.size()) < kRows) rig.board->AddLine();
        const float drift = rig.board->BottomCellWorldY() - 2 * rig.board->camWorldPosY / 5;
        if (drift < 0) {
            eng::Vec3 at = rig.board->GetNode().LocalPosition();
            rig.board->GetNode().SetLocalPosition({at.x, at.y - drift, at.z});
        }
        if (++frame % 30 != 0) return false;
        const LineItem& bottom = *rig.board->lineItems.front();
        int column = 0;
        while (column < 3 && bottom.Cell(column).IsShown()) ++column;
        rig.scene.shooter->Shoot(column);
        return true;
    }
};

// Allocations at a player's pace: 40 rows scrolling, one aimed shot every quarter second (chains,
// explosions, coins and tweens as in play). Separates the pool churn of the extreme rate above from play.
void BM_BoardFrame_PlayerPace40Rows(benchmark::State& state) {
    BoardRig rig;
    rig.board->BeginRun();
    PlayerPace feed{rig};
    for (int i = 0; i < 3000; ++i) {
        feed();
        rig.Frame();
    }
    g_allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feed();
        state.ResumeTiming();
        const size_t allocationsBefore = benchsupport::AllocationCount();
        rig.Frame();
        g_allocations += static_cast<long long>(benchsupport::AllocationCount() - allocationsBefore);
    }
    Report(state, rig);
}
BENCHMARK(BM_BoardFrame_PlayerPace40Rows);

// The same play recorded as the game screen records it: each shot noted, the recorder's look before
// the board's step and after it, the board's hash and a write to the record's file every two seconds.
// Its peer is the unrecorded frame above; the difference is what recording costs a frame.
void BM_BoardFrame_PlayerPace40RowsRecorded(benchmark::State& state) {
    BoardRig rig;
    rig.board->BeginRun();
    PlayerPace feed{rig};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gaprush-recordbench";
    RunRecord header;
    header.seed = 3;
    header.settings = {{"skin", "0"}};
    EnergyBars energy;
    auto recorder = std::make_unique<RunRecorder>(folder, header, GameState::Running, 1.0f);
    recorder->Note(RunEventKind::Begin);
    auto frame = [&] {
        recorder->BeginFrame(rig.board->curGameState, rig.clock.TimeScale());
        rig.Frame();
        const bool due = recorder->Frame() % RunRecorder::kHashEvery == 0;
        recorder->EndFrame(due ? HashBoard(*rig.board, rig.score, energy) : 0, rig.score.scoreNumber,
                           rig.board->curGameState, rig.clock.TimeScale());
    };
    for (int i = 0; i < 3000; ++i) {
        if (feed()) recorder->Note(RunEventKind::Fire, 0);
        frame();
    }
    g_allocations = 0;
    const double writtenBefore = recorder->WriteSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        const bool shot = feed();
        state.ResumeTiming();
        const size_t allocationsBefore = benchsupport::AllocationCount();
        if (shot) recorder->Note(RunEventKind::Fire, 0);
        frame();
        g_allocations += static_cast<long long>(benchsupport::AllocationCount() - allocationsBefore);
    }
    Report(state, rig);
    const double safePoints = static_cast<double>(state.iterations()) / RunRecorder::kHashEvery;
    state.counters["us_per_safe_point"] =
        safePoints >= 1 ? (recorder->WriteSeconds() - writtenBefore) * 1e6 / safePoints : 0;
    const std::filesystem::path file = recorder->File();
    recorder.reset();
    std::error_code ec;
    state.counters["record_bytes_per_minute"] =
        static_cast<double>(std::filesystem::file_size(file, ec)) / ((3000.0 + state.iterations()) / 3600);
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BoardFrame_PlayerPace40RowsRecorded);

void BM_BoardFrame_Peer40RowsStanding(benchmark::State& state) {
    BoardRig rig;
    while (static_cast<int>(rig.board->lineItems.size()) < kRows) rig.board->AddLine();
    for (int i = 0; i < 240; ++i) rig.Frame();
    g_allocations = 0;
    for (auto _ : state) {
        const size_t allocationsBefore = benchsupport::AllocationCount();
        rig.Frame();
        g_allocations += static_cast<long long>(benchsupport::AllocationCount() - allocationsBefore);
    }
    Report(state, rig);
}
BENCHMARK(BM_BoardFrame_Peer40RowsStanding);

}  // namespace
