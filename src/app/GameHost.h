// The game on the engine's frame loop: the scene runtime with its UI system and renderer, the network,
// the platform plug-in, the preferences and the scripted input, each stepped in the engine's order.
// Knows which scene starts the game ("Menu"); the client itself is hosted by that scene.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/ScriptPlayer.h"
#include "engine/app/App.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/ui/UISystem.h"

namespace GameApp {

class GameHost : public eng::FrameClient {
  public:
    using SceneSetup = std::function<void(eng::World&)>;

    GameHost(eng::App& app, SceneSetup menuScene);
    ~GameHost() override;

    // Loads the "Menu" scene; its set-up starts the client.
    void Start();
    ScriptPlayer& Script() { return script_; }
    eng::SceneRuntime& Runtime() { return *runtime_; }
    eng::SceneRenderer& SceneRenderer() { return *sceneRenderer_; }
    // Extra per-frame work (the autoplay player, say), run after the scene's update.
    void AddFrameHook(std::function<void(eng::App&)> hook) { hooks_.push_back(std::move(hook)); }

    void Update(eng::App& app) override;
    void Render(eng::Renderer& renderer) override;
    void EndFrame(eng::App& app) override;
    void OnQuit() override;
    void OnPause(bool paused) override;
    void OnLowMemory() override;
    void OnTerminating() override;

  private:
    // The save document and the preferences, now: the process may not see another frame.
    static void SaveEverything();
    // A replay on the game screen goes to its stop frame within this frame: the scene steps on the fixed
    // step without drawing (a resumed run is back in a fraction of a second).
    void FastForwardReplay(eng::App& app);
    // A replay watched at half speed: the scene stands still every other frame (the UI still answers).
    bool HoldForSlowReplay();

    std::unique_ptr<eng::SceneRuntime> runtime_;
    std::unique_ptr<eng::UISystem> ui_;
    std::unique_ptr<eng::SceneRenderer> sceneRenderer_;
    SceneSetup menuScene_;
    ScriptPlayer script_;
    std::vector<std::function<void(eng::App&)>> hooks_;
    uint64_t slowFrames_ = 0;
};

}  // namespace GameApp
