/*
 * Owns the scene runtime with its world, the UI system and the scene renderer, and drives them
 * through the frame loop's calls. In a frame, Update runs the outside inputs, the UI and the
 * runtime's BeforeRender, Render draws, and EndFrame runs AfterRender and writes changed
 * preferences. A running replay can bend this by holding steps back or running many in one Update.
 * The pause, low-memory, terminating and quit calls write progress out through the recorder, the
 * client and the preferences.
 */
#include "app/GameHost.h"

#include <chrono>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Clock.h"
#include "game/record/RunRecorder.h"
#include "game/record/RunReplayer.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "platform/native/NativeModule.h"
#include "platform/update/UpdateManager.h"
#include "ui/ModMenu.h"

namespace GameApp {

using GameClient::Client;

// The runtime is built first because the UI system and renderer are given its world. The menu
// scene is only registered here; Start loads it.
GameHost::GameHost(eng::App& app, SceneSetup menuScene)
    : runtime_(std::make_unique<eng::SceneRuntime>()), menuScene_(std::move(menuScene)) {
    eng::World& world = runtime_->world;
    world.SetService<eng::Audio>(&app.GetAudio());
    ui_ = std::make_unique<eng::UISystem>(world, app.GetInput(), app.GetScreen());
    sceneRenderer_ =
        std::make_unique<eng::SceneRenderer>(world, app.GetRenderer(), &app.GetAtlases(), &app.GetText());
    sceneRenderer_->SetClearColor(eng::Color{18, 22, 38, 255});
    KaloPlugin::KaloGameCenter::SetHostWorld(&world);
    world.RegisterScene("Menu", [this](eng::World& w) { menuScene_(w); });
    // This static callback captures this, so the destructor has to withdraw it before the host
    // goes.
    Client::loadScene = [this](const std::string& scene) { runtime_->world.LoadScene(scene); };
}

GameHost::~GameHost() {
    Client::loadScene.Withdraw();
    KaloPlugin::KaloGameCenter::SetHostWorld(nullptr);
    // The scene's nodes go first, while the UI system and renderer their behaviours may reach are still
    // there; those two hold the world, so they go before it.
    runtime_->world.DestroyAll();
    sceneRenderer_.reset();
    ui_.reset();
    runtime_.reset();
}

// Kept apart from the constructor because the services are wired with an existing host and must be
// in place before the first scene loads.
void GameHost::Start() {
    runtime_->world.LoadScene("Menu");
}

void GameHost::Update(eng::App& app) {
    script_.Step(app, app.FramesRun());
    eng::Net::Main().Poll();
    GameClient::NativeModule::Poll();  // plug-in answers arrive here, also while the game is paused
    KaloPlugin::Update::UpdateManager::Ins().Update();
    ui_->Update();
    if (!HoldForSlowReplay()) runtime_->BeforeRender();
    FastForwardReplay(app);
    // Hooks run last and so see the frame after any replay steps.
    for (auto& hook : hooks_) hook(app);
}

// Holds every second frame: the counter's odd values skip BeforeRender and its even values let it
// run. Frames up to FastUntil() are never held, so fast-forwarding keeps its speed.
bool GameHost::HoldForSlowReplay() {
    const GameClient::RunReplayer* replay = GameClient::RunReplayer::Active();
    if (!replay || !replay->HalfSpeed() || replay->Frame() <= replay->FastUntil()) return false;
    return (++slowFrames_ & 1) != 0;
}

void GameHost::FastForwardReplay(eng::App& app) {
    using GameClient::RunReplayer;
    RunReplayer* replay = RunReplayer::Active();
    if (!replay || replay->Finished()) return;
    const auto started = std::chrono::steady_clock::now();
    int frames = 0;
    // Returning here also keeps the log line below to frames that really fast-forward.
    if (replay->Frame() > replay->FastUntil()) return;
    // Active() is compared first on every turn because a step may end or replace the replay, and
    // the old pointer must not be used after that.
    while (RunReplayer::Active() == replay && !replay->Finished() && replay->Frame() <= replay->FastUntil() &&
           !app.QuitRequested()) {
        // Each turn closes the frame opened by the last BeforeRender, moves the clock by the fixed
        // step and opens the next. The final one stays open for Render and EndFrame, so the calls
        // remain paired.
        runtime_->AfterRender();
        eng::Clock::Main().Advance(app.Options().dt);
        runtime_->BeforeRender();
        ++frames;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    eng::Log::Info("replay: " + std::to_string(frames) + " frames stepped in " + std::to_string(ms) + " ms");
}

void GameHost::Render(eng::Renderer&) {
    sceneRenderer_->Render();
}

void GameHost::EndFrame(eng::App&) {
    runtime_->AfterRender();
    eng::Preferences::Main().FlushIfDirty();
}

// Preferences are flushed last so that whatever the modules store on quitting is still written.
void GameHost::OnQuit() {
    GameClient::RunRecorder::FlushActive();
    if (Client* client = Client::Ins()) client->OnApplicationQuit();
    // The last chance to write: no waiting out an earlier failure.
    if (eng::Preferences::Main().IsDirty()) eng::Preferences::Main().Flush();
}

// The client hears of the pause before saving, so changes it makes in response are included.
void GameHost::OnPause(bool paused) {
    if (Client* client = Client::Ins()) client->OnApplicationPause(paused);
    // A phone ends backgrounded apps without warning: the player's progress is written on the way out.
    if (paused) SaveEverything();
    if (!paused) KaloUI::ModMenu::ApplicationResumed();
}

void GameHost::OnLowMemory() {
    SaveEverything();
}

void GameHost::OnTerminating() {
    GameClient::RunRecorder::FlushActive();
    if (Client* client = Client::Ins()) client->OnApplicationQuit();
    eng::Preferences::Main().FlushIfDirty();
}

// Uses Save, not OnApplicationQuit, because the game may carry on after a pause or a low-memory
// warning.
void GameHost::SaveEverything() {
    GameClient::RunRecorder::FlushActive();
    if (Client* client = Client::Ins()) client->Save();
    eng::Preferences::Main().FlushIfDirty();
}

}  // namespace GameApp
