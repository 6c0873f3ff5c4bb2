#include "app/GameHost.h"

#include "client/Client.h"
#include "client/Utility.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/prefs/Preferences.h"
#include "platform/native/NativeModule.h"

namespace GameApp {

using GameClient::Client;

GameHost::GameHost(SceneSetup menuScene)
    : runtime_(std::make_unique<eng::SceneRuntime>()), menuScene_(std::move(menuScene)) {
    runtime_->world.RegisterScene("Menu", [this](eng::World& world) { menuScene_(world); });
    Client::SetSceneLoader([this](const std::string& scene) { runtime_->world.LoadScene(scene); });
}

GameHost::~GameHost() { Client::SetSceneLoader({}); }

void GameHost::Start() { runtime_->world.LoadScene("Menu"); }

void GameHost::Update(eng::App& app) {
    script_.Step(app, app.FramesRun());
    eng::Net::Main().Poll();
    GameClient::NativeModule::Poll();  // plug-in answers arrive here, also while the game is paused
    runtime_->BeforeRender();
    if (Client* client = Client::Ins()) client->Update();
    if (GameClient::Utility* utility = GameClient::Utility::Ins()) utility->Update();
    for (auto& hook : hooks_) hook(app);
}

void GameHost::Render(eng::Renderer& renderer) {
    renderer.Clear(eng::Color{18, 22, 38, 255});
}

void GameHost::EndFrame(eng::App&) {
    runtime_->AfterRender();
    Client::FlushDestroyed();
    eng::Preferences::Main().FlushIfDirty();
}

void GameHost::OnQuit() {
    if (Client* client = Client::Ins()) client->OnApplicationQuit();
    eng::Preferences::Main().FlushIfDirty();
}

void GameHost::OnPause(bool paused) {
    if (Client* client = Client::Ins()) client->OnApplicationPause(paused);
}

}  // namespace GameApp
