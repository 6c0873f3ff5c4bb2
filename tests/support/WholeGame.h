// The whole game in the test process, headless: the shipped and generated assets, a scratch data folder,
// and the app and host wired as main wires them. Two forms: the desktop plug-in as main makes it, or the
// recording plug-in (answering "init" with an empty configuration) in its place, for tests that check
// what the game asks of the platform; every other service is wired as main wires it. What it set up is
// undone when it goes: the client, the shared plug-in, the stored play values, the asset folders and the
// texts. The host is not started: a test sets what the first frame should see (preferences) first.
#pragma once

#include <filesystem>
#include <vector>

#include "app/GameHost.h"
#include "engine/app/App.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingPlugin.h"
#include "support/ScratchDataDir.h"

namespace testsupport {

class WholeGame {
  public:
    enum class Plugin { Desktop, Recording };

    explicit WholeGame(eng::AppOptions options = HeadlessOptions(0), Plugin plugin = Plugin::Desktop);
    ~WholeGame();
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    // Runs `frames` frames; a frame that ends the loop fails the test.
    void Steps(int frames);
    const ScratchDataDir& Data() const { return data_; }

  private:
    std::vector<std::filesystem::path> savedAssets_;
    ScratchDataDir data_;

  public:
    eng::App app;
    GameApp::GameHost host;
    // The recording plug-in of the second form (null with the desktop one).
    RecordingPlugin* recording = nullptr;
};

}  // namespace testsupport
