// The idle main menu as the game draws it: the real MainBoard layout, the generated UI atlas and the
// game's own frame loop (update and render, headless software renderer, 540x960), once the menu has
// settled, beside the bare peer frame of RenderBench (clear and present only).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "engine/app/App.h"
#include "engine/fs/Paths.h"
#include "engine/prefs/Preferences.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "ui/MenuScene.h"
#include "ui/ads/DrawnAdPresenter.h"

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

void BM_IdleFrame_MainMenu(benchmark::State& state) {
    ScratchData data;
    eng::AppOptions options;
    options.headless = true;
    eng::App app(options);
    GameClient::DesktopPluginSeams seams;
    seams.openBrowser = [](const std::string&) { return false; };
    seams.quit = [&app] { app.RequestQuit(); };
    seams.presenter = std::make_unique<KaloUI::DrawnAdPresenter>();
    GameClient::NativeModule::SetPlugin(std::make_unique<GameClient::DesktopPlugin>(std::move(seams)));
    GameApp::WireScreens();
    {
        GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
        host.Start();
        // The menu is on screen by the third frame; a second of frames lets its entrance tweens finish.
        for (int i = 0; i < 60; ++i) app.Step(host);
        for (auto _ : state) app.Step(host);
        host.OnQuit();
    }
    GameClient::NativeModule::SetPlugin(nullptr);
}
BENCHMARK(BM_IdleFrame_MainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
