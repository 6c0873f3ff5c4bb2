// The game as it runs: the real menu scene, the generated atlas and the game's own frame loop (update and
// render, headless software renderer, 540x960).
//   idle main menu: once the menu has settled (the frame is re-presented), beside the bare peer frame of
//   RenderBench (clear and present only);
//   a whole playing frame: the built-in player has started a run and keeps tapping the gaps, so rows
//   scroll, shots fly, rows clear with their effects and coins; frames of the result or revive screens
//   are left out. Its peer, an idle main-menu frame, is timed in the same process first and the ratio
//   printed beside it (target: under 4 ms and under 1.6x the idle menu).
//   opening each dialog of the menus: Show (template, objects, their start) and the first drawn frame,
//   over the settled main menu. "cold": the dialog's objects are made anew and no text or scaled
//   sprite copy is cached (the parsed layout and loaded atlas pages stay, as they do in a session);
//   "warm": opened before, its pooled objects come back. The peer is the idle menu frame above.
//   Target: every one under 8 ms. The worst of the ten frames after the opening is printed beside it
//   (worst_next_ms): work the first frame puts off lands there.
//   the frame beside its floor: every steady frame (playing, and the idle main menu) is recorded as the
//   SDL calls it makes, and right after it those calls are replayed by bare SDL calls on the same
//   renderer, straight to the screen (no intermediate target, no copy of one), then presented: what a
//   program drawing that picture with SDL cannot do without. The game's frame (update, render and
//   present as it runs them) is timed beside it and the ratio printed (target: 1.2x). Under callgrind
//   (./dev bench --instructions) the two are counted instead.
// Resident memory (VmRSS, and the peak VmHWM) is printed beside each, in MB.
#include <SDL.h>
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GAPRUSH_CALLGRIND 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/AppWiring.h"
#include "app/Autoplay.h"
#include "app/GameHost.h"
#include "engine/app/App.h"
#include "engine/fs/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/random/Random.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/screen/GamePanel.h"
#include "platform/native/NativeModule.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"
#include "ui/collection/CommonUnlockDialog.h"
#include "ui/collection/SkillAndGiftBoard.h"
#include "ui/collection/SkinBoard.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/LuckyTurnUpgradeDialog.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/RuleBoard.h"
#include "ui/settings/SettingBoard.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/ShopDialog.h"

namespace {

// A data folder of its own, so the benchmark never reads or writes the player's.
struct ScratchData {
    std::filesystem::path dir;
    ScratchData() {
        dir = std::filesystem::temp_directory_path() /
              ("gaprush-menubench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        eng::Paths::SetDataDir(dir);
        eng::Preferences::OpenMain(dir / "prefs.json");
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// "VmRSS" or "VmHWM" of this process, in MB.
double StatusMegabytes(const char* field) {
    double kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::char_traits<char>::length(field);
        while (std::fgets(line, sizeof line, f))
            if (std::char_traits<char>::compare(line, field, n) == 0 && line[n] == ':')
                kb = std::strtod(line + n + 1, nullptr);
        std::fclose(f);
    }
    return kb / 1024;
}

void ReportMemory(benchmark::State& state) {
    state.counters["rss_MB"] = StatusMegabytes("VmRSS");
    state.counters["hwm_MB"] = StatusMegabytes("VmHWM");
}

// The game from its menu scene, as main() wires it (headless, the desktop plug-in, a scratch data folder).
struct GameRig {
    ScratchData data;
    eng::App app{Options()};
    std::unique_ptr<GameApp::GameHost> host;
    GameApp::Autoplay autoplay{app.GetInput()};
    bool autoplaying = false;

    GameRig() {
        eng::Random::Seed(11);
        host = std::make_unique<GameApp::GameHost>(app, &KaloUI::BuildMenuScene);
        GameApp::WireGame(app, *host);
        host->AddFrameHook([this](eng::App& a) {
            if (autoplaying) autoplay.Step(a);
        });
        host->Start();
        // The menu is on screen by the third frame; a second of frames lets its entrance tweens finish.
        Frames(60);
    }
    ~GameRig() {
        host->OnQuit();
        host.reset();
        GameClient::NativeModule::SetPlugin(nullptr);
    }
    static eng::AppOptions Options() {
        eng::AppOptions options;
        options.headless = true;
        return options;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step(*host);
    }
    static bool Playing() {
        const auto* panel = GameClient::GamePanel::Ins();
        return panel && !panel->IsResultShown() && !panel->IsPauseShown();
    }
    // Idle main-menu frames, timed here: the peer of the playing frame in the same process.
    double IdleMenuFrameMs(int frames) {
        auto start = std::chrono::steady_clock::now();
        Frames(frames);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
               frames;
    }
};

// Heap allocations (operator new, so the game's own: SDL allocates with malloc) per frame of `frames`.
double AllocationsPerFrame(long long allocations, long long frames) {
    return frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

void BM_IdleFrame_MainMenu(benchmark::State& state) {
    GameRig rig;
    const size_t allocationsBefore = benchsupport::AllocationCount();
    for (auto _ : state) rig.app.Step(*rig.host);
    state.counters["allocs_per_frame"] = AllocationsPerFrame(
        static_cast<long long>(benchsupport::AllocationCount() - allocationsBefore), state.iterations());
    ReportMemory(state);
}
BENCHMARK(BM_IdleFrame_MainMenu)->Unit(benchmark::kMillisecond);

void BM_PlayFrame_AutoplaySteady(benchmark::State& state) {
    GameRig rig;
    rig.Frames(120);
    const double idleMs = rig.IdleMenuFrameMs(300);
    rig.autoplaying = true;
    // Into a run, and four seconds of play so the board is full and effects are running.
    for (int i = 0; i < 1200 && !GameRig::Playing(); ++i) rig.app.Step(*rig.host);
    if (!GameRig::Playing()) {
        state.SkipWithError("the built-in player did not reach the game screen");
        return;
    }
    rig.Frames(240);
    size_t skipped = 0;
    long long allocations = 0;
    for (auto _ : state) {
        if (!GameRig::Playing()) {
            // Result, revive or pause screens are not playing frames: stepped untimed until play resumes.
            state.PauseTiming();
            for (int i = 0; i < 1200 && !GameRig::Playing(); ++i, ++skipped) rig.app.Step(*rig.host);
            state.ResumeTiming();
        }
        const size_t allocationsBefore = benchsupport::AllocationCount();
        rig.app.Step(*rig.host);
        allocations += static_cast<long long>(benchsupport::AllocationCount() - allocationsBefore);
    }
    state.counters["allocs_per_frame"] = AllocationsPerFrame(allocations, state.iterations());
    double playMs = 0;
    // The timed frames' mean, from the state's own clock, is what Google Benchmark prints; the ratio
    // needs it here too.
    if (state.iterations() > 0) {
        auto start = std::chrono::steady_clock::now();
        int n = 0;
        for (; n < 120; ++n) {
            if (!GameRig::Playing()) break;
            rig.app.Step(*rig.host);
        }
        playMs =
            n ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    n
              : 0;
    }
    state.counters["idle_menu_ms"] = idleMs;
    state.counters["play_ms"] = playMs;
    state.counters["vs_idle_menu"] = idleMs > 0 ? playMs / idleMs : 0;
    state.counters["taps"] = rig.autoplay.Taps();
    state.counters["skipped"] = static_cast<double>(skipped);
    ReportMemory(state);
}
BENCHMARK(BM_PlayFrame_AutoplaySteady)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Counted sections under callgrind (started with --collect-atstart=no): each is dumped under its name.
struct CountedSection {
    explicit CountedSection(const char* name) : name_(name) {
#ifdef GAPRUSH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    ~CountedSection() {
#ifdef GAPRUSH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name_);
#endif
    }
    const char* name_;
};

constexpr int kCountedFrames = 100;

// One game frame as it runs (update, render, present), its SDL calls recorded on the way. Not inlined,
// so that callgrind counts it by name.
[[gnu::noinline]] void GameFrame(GameRig& rig, eng::SdlRenderer& sdl, eng::SdlDrawLog& log) {
    log.clear();
    sdl.RecordInto(&log);
    rig.app.Step(*rig.host);
    sdl.RecordInto(nullptr);
}

// The same frame's SDL calls again, bare, straight to the screen, and presented.
[[gnu::noinline]] void FloorFrame(eng::SdlRenderer& sdl, const eng::SdlDrawLog& log) {
    eng::ReplayDrawLog(sdl.NativeRenderer(), log);
    SDL_RenderPresent(sdl.NativeRenderer());
}

// Game frames, each followed by its floor, timed apart (and, under callgrind, counted as one section).
void GameBesideFloor(benchmark::State& state, GameRig& rig, const char* what) {
    auto* sdl = dynamic_cast<eng::SdlRenderer*>(&rig.app.GetRenderer());
    if (!sdl) {
        state.SkipWithError("not the SDL back end");
        return;
    }
    eng::SdlDrawLog log;
    const std::string section = std::string(what) + " frames";
    double gameMs = 0, floorMs = 0, calls = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        CountedSection counted(section.c_str());
        for (int i = 0; i < kCountedFrames; ++i) {
            const auto start = Clock::now();
            GameFrame(rig, *sdl, log);
            const auto middle = Clock::now();
            FloorFrame(*sdl, log);
            const auto end = Clock::now();
            gameMs += std::chrono::duration<double, std::milli>(middle - start).count();
            floorMs += std::chrono::duration<double, std::milli>(end - middle).count();
            calls += static_cast<double>(log.size());
        }
    }
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) * kCountedFrames;
    state.counters["game_ms"] = gameMs / frames;
    state.counters["floor_ms"] = floorMs / frames;
    state.counters["vs_floor"] = floorMs > 0 ? gameMs / floorMs : 0;
    state.counters["sdl_calls"] = calls / frames;
    ReportMemory(state);
}

void BM_IdleFrame_MainMenuBesideFloor(benchmark::State& state) {
    GameRig rig;
    rig.Frames(120);
    GameBesideFloor(state, rig, "idle");
}
BENCHMARK(BM_IdleFrame_MainMenuBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayFrame_BesideFloor(benchmark::State& state) {
    GameRig rig;
    rig.autoplaying = true;
    for (int i = 0; i < 1200 && !GameRig::Playing(); ++i) rig.app.Step(*rig.host);
    if (!GameRig::Playing()) {
        state.SkipWithError("the built-in player did not reach the game screen");
        return;
    }
    rig.Frames(240);  // four seconds of play: the board is full and effects are running
    GameBesideFloor(state, rig, "play");
    if (!GameRig::Playing()) state.SkipWithError("the run ended while it was timed");
}
BENCHMARK(BM_PlayFrame_BesideFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

struct DialogCase {
    const char* name;
    std::function<void()> show;
};

std::vector<DialogCase> Dialogs() {
    using namespace GameClient;
    return {
        {"SkinBoard", [] { SkinBoard::Show({}); }},
        {"SkillAndGiftBoard", [] { SkillAndGiftBoard::Show({}); }},
        {"CommonUnlockDialog",
         [] { CommonUnlockDialog::Show(CommonDialogShowType::Unlock, 0, "Skill", 120, {}, {}); }},
        {"DailySignDialog", [] { DailySignDialog::Show(); }},
        {"LuckyTurnDialog", [] { LuckyTurnDialog::Show(); }},
        {"LuckyTurnUpgradeDialog", [] { LuckyTurnUpgradeDialog::Show(); }},
        {"ShopDialogCoins", [] { ShopDialog::Show(true, {}); }},
        {"ShopDialogDiamonds", [] { ShopDialog::Show(false, {}); }},
        {"AddCoinDialog", [] { AddCoinDialog::Show(); }},
        {"SettingBoard", [] { SettingBoard::Show(); }},
        {"LanguageBoard", [] { LanguageBoard::Show(); }},
        {"RuleBoard", [] { RuleBoard::Show({}); }},
    };
}

// Closes every dialog over the main board and lets the menu settle (no frame redrawn).
void BackToMenu(GameRig& rig, bool destroy) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    for (int i = 0; i < 8 && menu && menu->TopPage() && menu->TopPage()->Groups.size() > 1; ++i) {
        menu->Back(destroy);
        rig.Frames(2);
    }
    for (int i = 0; i < 240; ++i) {
        const uint64_t redrawn = rig.host->SceneRenderer().Stats().redrawn;
        rig.app.Step(*rig.host);
        if (rig.host->SceneRenderer().Stats().redrawn == redrawn) break;
    }
}

void BM_OpenDialog(benchmark::State& state, const DialogCase& dialog, bool cold) {
    GameRig rig;
    BackToMenu(rig, true);
    const double idleMs = rig.IdleMenuFrameMs(120);
    // A first opening before timing, so the dialog's atlas pages and parsed layout are there, as they are
    // after its first opening in a session.
    dialog.show();
    rig.Frames(30);
    constexpr int kFramesAfter = 10;
    double worstAfterMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BackToMenu(rig, cold);
        if (cold) {
            rig.app.GetText().ClearCache();
            rig.host->SceneRenderer().Sprites().Clear();
            rig.host->SceneRenderer().Invalidate();
            BackToMenu(rig, cold);  // the menu's own texts and copies are made again, untimed
        }
        state.ResumeTiming();
        dialog.show();
        rig.app.Step(*rig.host);
        state.PauseTiming();
        // Copies put off by the first frame's budget are made in the frames after it: the worst of those
        // is printed beside the opening, so no cost hides there.
        for (int i = 0; i < kFramesAfter; ++i) {
            auto start = std::chrono::steady_clock::now();
            rig.app.Step(*rig.host);
            worstAfterMs = std::max(
                worstAfterMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.ResumeTiming();
    }
    state.counters["worst_next_ms"] = worstAfterMs;
    state.counters["idle_menu_ms"] = idleMs;
    state.counters["sprite_copies"] =
        static_cast<double>(rig.host->SceneRenderer().Sprites().Stats().entries);
    ReportMemory(state);
}

const bool registered = [] {
    for (const DialogCase& dialog : Dialogs()) {
        for (bool cold : {true, false}) {
            std::string name = std::string("BM_OpenDialog/") + dialog.name + (cold ? "/cold" : "/warm");
            benchmark::RegisterBenchmark(
                name.c_str(), [dialog, cold](benchmark::State& state) { BM_OpenDialog(state, dialog, cold); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(30);
        }
    }
    return true;
}();

}  // namespace
