// The whole game in the test process, headless: the shipped and generated assets, a scratch data folder,
// and the app and host wired as main wires them (the desktop plug-in included). What it set up is undone
// when it goes: the client, the shared plug-in, the stored play values, the asset folders and the texts.
#pragma once

#include <filesystem>
#include <vector>

#include "app/GameHost.h"
#include "engine/app/App.h"
#include "support/EngineTestSupport.h"
#include "support/ScratchDataDir.h"

namespace testsupport {

class WholeGame {
  public:
    explicit WholeGame(eng::AppOptions options = HeadlessOptions(0));
    ~WholeGame();
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    // Runs `frames` frames; a frame that ends the loop fails the test.
    void Steps(int frames);

  private:
    std::vector<std::filesystem::path> savedAssets_;
    ScratchDataDir data_;

  public:
    eng::App app;
    GameApp::GameHost host;
};

}  // namespace testsupport
