// gaprush: the game's entry. Reads the command line, places the data and asset folders, locks the data
// folder (a second copy on it leaves at once), opens the log and the preferences, then runs the frame
// loop from the "Menu" scene until quit.
#include <SDL_main.h>  // on Android, SDL's activity starts the game through SDL_main

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ReplayCheck.h"
#include "app/ScriptActions.h"
#include "app/ScriptScene.h"
#include "client/Settings.h"
#include "engine/app/MessageBox.h"
#include "engine/fs/DataDirLock.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/random/Random.h"
#include "engine/time/StartupTrace.h"
#include "progress/today/TodayBoardModule.h"
#include "ui/MenuScene.h"

namespace {

std::filesystem::path MakeDataDir(const GameApp::Options& options) {
    std::filesystem::path data =
        options.dataDir.empty() ? eng::Paths::DefaultDataDir() : std::filesystem::path(options.dataDir);
    // The error code keeps a failed creation from throwing; this runs before the try block in
    // main, where an exception would end the process unhandled.
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    return data;
}

// Another copy holds the data folder: say so in one line (and, with a window, in a message box).
void TellAlreadyRunning(const std::filesystem::path& dataDir, bool headless) {
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::absolute(dataDir, ec).lexically_normal();
    // The message goes to stderr because the log is not open yet: log.txt lies in the folder the
    // other copy holds, and PlaceFolders runs only after the lock check.
    std::fprintf(stderr,
                 "gaprush: the game is already running on the data folder %s; "
                 "close it before starting another copy\n",
                 data.string().c_str());
    // A headless run gets only the stderr line, so it never waits for someone to close a box.
    if (!headless)
        eng::ShowMessageBox("Gap Rush", "Gap Rush is already running on this data folder:\n" + data.string() +
                                            "\n\nClose it before starting another copy.");
}

void PlaceFolders(const GameApp::Options& options, const std::filesystem::path& data) {
    eng::Paths::SetDataDir(data);
    if (!options.assetsDir.empty())
        eng::Paths::SetAssetDirs(eng::Paths::AssetDirsFor(eng::Paths::ExecutableDir(), options.assetsDir));
    // The log file is set before the preferences are opened, so messages from that step on can
    // reach log.txt.
    eng::Log::SetFile(data / "log.txt");
    eng::Preferences::OpenMain(data / "prefs.json");
}

// Call this only after PlaceFolders: the three cache file paths are built from Paths::DataDir(),
// which is set there.
eng::AppOptions ToAppOptions(const GameApp::Options& options) {
    eng::AppOptions app;
    app.headless = options.headless;
    app.frames = static_cast<uint64_t>(options.frames);
    app.dt = options.dt;
    app.width = options.windowWidth;
    app.height = options.windowHeight;
    app.renderDriver = options.renderer;
    app.screenshot = options.screenshot;
    app.fontCacheFile = eng::Paths::DataDir() / "fontcache.txt";
    app.textFitsFile = eng::Paths::DataDir() / "textfits.txt";
    app.drawnTextsFile = eng::Paths::DataDir() / "drawntexts.bin";
    return app;
}

}  // namespace

int main(int argc, char** argv) {
    eng::StartupTrace::Mark("main");
    auto parsed = GameApp::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gaprush: %s\n", parsed.error.c_str());
        // Status 2 means the command line, or a script or replay it names, could not be used; 1
        // means a busy data folder or an exception.
        return 2;
    }
    const GameApp::Options& options = parsed.options;
    // Help and version are answered before any folder is made or locked, so they also work while
    // another copy is running.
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

    const std::filesystem::path data = MakeDataDir(options);
    // Taken before any file there is opened for writing; held until the process ends.
    const eng::DataDirLock dataLock(data);
    if (dataLock.Busy()) {
        TellAlreadyRunning(data, options.headless);
        return 1;
    }
    PlaceFolders(options, data);
    // Unlike a busy lock, a failed one does not stop the game. The warning waits until
    // PlaceFolders has set the log file, so that it is written there.
    if (dataLock.Failed()) eng::Log::Warning("running without the data folder lock: " + dataLock.Error());
    for (const auto& [key, value] : options.settings) GameClient::Settings::Override(key, value);
    // This tests whether a seed was given, not its value, so a seed of 0 is applied too.
    if (options.seed) eng::Random::Seed(*options.seed);
    GameClient::TodayBoardModule::linkedBoard = options.daily;
    eng::StartupTrace::Mark("folders, log and preferences");

    try {
        eng::App app(ToAppOptions(options));
        eng::StartupTrace::Mark("window and renderer");
        GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
        KaloUI::DrawnAdPresenter* shownCards = GameApp::WireGame(app, host);
        host.SceneRenderer().SetRetained(!options.fullRedraw);
        eng::StartupTrace::Mark("plug-in, screens and host wired");
        // The hooks below hold references to `autoplay`, `actions` and `replay`, which are
        // declared after `host` and so destroyed before it. No hook may run once the frame loop
        // has returned.
        GameApp::Autoplay autoplay(app.GetInput());
        if (options.autoplay) host.AddFrameHook([&autoplay](eng::App& a) { autoplay.Step(a); });
        GameApp::ScriptActions actions(host, shownCards);
        host.Script().SetHooks(
            {[&host](std::string_view path) { return GameApp::FindForScript(host.Runtime().world, path); },
             [&actions](std::string_view name) { return actions.Run(name); }});
        // A script that does not load ends the run here, before the menu scene is started.
        if (!options.script.empty() && !host.Script().Load(options.script)) return 2;
        // Declared outside the condition because its exit code is read after the frame loop;
        // without a replay option it stays unloaded and is never stepped.
        GameApp::ReplayCheck replay;
        if (!options.replay.empty()) {
            if (!replay.Load(options.replay)) return 2;
            host.AddFrameHook([&replay](eng::App& a) { replay.Step(a); });
        }
        // Started only after the hooks, script and replay are in place, so they are ready from the
        // first frame.
        host.Start();
        eng::StartupTrace::Mark("menu scene loaded");
        int status = app.Run(host);
        eng::StartupTrace::Mark("frame loop left");
        // A non-zero status from the loop wins over the replay's result. If the loop gives 0 and
        // the replay's ExitCode gives 1, the process ends with 1; without a replay the loop's
        // status is returned as it is.
        return options.replay.empty() || status != 0 ? status : replay.ExitCode();
    } catch (const std::exception& e) {
        // By the time this runs, unwinding has already destroyed the host and the app, so only the
        // log is used here. The data folder lock is declared outside the try block and is still
        // held.
        eng::Log::Exception("gaprush cannot start", e);
        return 1;
    }
}
