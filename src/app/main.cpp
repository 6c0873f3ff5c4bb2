// gaprush: the game's entry. Reads the command line, places the data and asset folders, opens the log
// and the preferences, then runs the frame loop from the "Menu" scene until quit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ScriptActions.h"
#include "app/ScriptScene.h"
#include "app/AppWiring.h"
#include "client/Settings.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/random/Random.h"
#include "engine/time/StartupTrace.h"
#include "ui/MenuScene.h"

namespace {

void PlaceFolders(const GameApp::Options& options) {
    std::filesystem::path data =
        options.dataDir.empty() ? eng::Paths::DefaultDataDir() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    eng::Paths::SetDataDir(data);
    if (!options.assetsDir.empty())
        eng::Paths::SetAssetDirs(eng::Paths::AssetDirsFor(eng::Paths::ExecutableDir(), options.assetsDir));
    eng::Log::SetFile(data / "log.txt");
    eng::Preferences::OpenMain(data / "prefs.json");
}

eng::AppOptions ToAppOptions(const GameApp::Options& options) {
    eng::AppOptions app;
    app.headless = options.headless;
    app.frames = static_cast<uint64_t>(options.frames);
    app.dt = options.dt;
    app.width = options.windowWidth;
    app.height = options.windowHeight;
    app.screenshot = options.screenshot;
    app.fontCacheFile = eng::Paths::DataDir() / "fontcache.txt";
    return app;
}

}  // namespace

int main(int argc, char** argv) {
    eng::StartupTrace::Mark("main");
    auto parsed = GameApp::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gaprush: %s\n", parsed.error.c_str());
        return 2;
    }
    const GameApp::Options& options = parsed.options;
    if (options.help) {
        std::cout << GameApp::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "gaprush " << eng::build::kVersion << "\n";
        return 0;
    }
    // Headless runs (tests, the gallery) never touch the desktop keyring.
    if (options.headless) setenv("GAPRUSH_CREDENTIAL_STORE", "file", 0);

    PlaceFolders(options);
    for (const auto& [key, value] : options.settings) GameClient::Settings::Override(key, value);
    if (options.seed) eng::Random::Seed(*options.seed);
    eng::StartupTrace::Mark("folders, log and preferences");

    try {
        eng::App app(ToAppOptions(options));
        eng::StartupTrace::Mark("window and renderer");
        GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
        KaloUI::DrawnAdPresenter* shownCards = GameApp::WireGame(app, host);
        eng::StartupTrace::Mark("plug-in, screens and host wired");
        GameApp::Autoplay autoplay(app.GetInput());
        if (options.autoplay) host.AddFrameHook([&autoplay](eng::App& a) { autoplay.Step(a); });
        GameApp::ScriptActions actions(host, shownCards);
        host.Script().SetHooks(
            {[&host](std::string_view path) { return GameApp::FindForScript(host.Runtime().world, path); },
             [&actions](std::string_view name) { return actions.Run(name); }});
        if (!options.script.empty() && !host.Script().Load(options.script)) return 2;
        host.Start();
        eng::StartupTrace::Mark("menu scene loaded");
        int status = app.Run(host);
        eng::StartupTrace::Mark("frame loop left");
        return status;
    } catch (const std::exception& e) {
        eng::Log::Exception("gaprush cannot start", e);
        return 1;
    }
}
