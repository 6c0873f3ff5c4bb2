/*
 * Turns the update manager's outcomes into menu actions: a full update opens its page, a patch set
 * starts downloading, and the next check that passes restarts the game. hasPatch carries that path
 * from kNoPatch through kFetching to kRestartDue and back. passUpdateTime is shared by all
 * listeners and spaces out the checks made on resume.
 */
#include "platform/update/MenuUpdateListener.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "platform/native/NativeModule.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Update::UpdateManager;

int64_t MenuUpdateListener::passUpdateTime = 0;

void MenuUpdateListener::OnPassUpdate() {
    passUpdateTime = eng::Clock::UnixNow();
    // Only a pass that follows an announced patch set leads to a restart; an ordinary pass leaves
    // kNoPatch as it is.
    if (hasPatch == kFetching) hasPatch = kRestartDue;
    RestartIfUpdate();
}

void MenuUpdateListener::OnFindMainUpdate(const std::string&) {
    UpdateManager::Ins().GoToMainUpdate();
}

void MenuUpdateListener::OnFindPatchUpdate(const std::string& info, float size) {
    eng::Log::Info("Find patch: " + info + ", " + KaloPlugin::Data::Json::JToken::Create(size)->ToString());
    hasPatch = kFetching;
    UpdateManager::Ins().GotoPatchUpdate();
}

void MenuUpdateListener::OnError(const std::string& error) {
    eng::Log::Error("热更新出错: " + error);
}

void MenuUpdateListener::RestartIfUpdate() {
    if (hasPatch != kRestartDue) return;
    // Cleared before the restart, so a second call does not restart again.
    hasPatch = kNoPatch;
    if (Client* client = Client::Ins()) {
        client->RestartGame();
    } else {
        eng::Log::Warning("[UpdateManager] patches are in place but there is no client to restart");
    }
}

JObjectPtr MenuUpdateListener::CustomData() {
    JObjectPtr data = JObject::New();
    Client* client = Client::Ins();
    NativeModule* native = client ? client->Native : nullptr;
    data->Add("appId", Defines::KALO_GAME_CENTER_APPID());
    data->Add("pkgType", native ? native->GetPkgType() : std::string());
    data->Add("udid", native ? native->GetDeviceID() : std::string());
    return data;
}

std::string MenuUpdateListener::CheckUpdateURL() {
    Client* client = Client::Ins();
    if (client && !client->Config.CheckUpdateURL.empty()) return client->Config.CheckUpdateURL;
    return KaloPlugin::KaloGameCenter::CheckUpdateURL();
}

void MenuUpdateListener::CheckUpdate() {
    // shared_from_this needs this listener to be owned by a shared_ptr already.
    UpdateManager::Ins().CheckUpdate(CheckUpdateURL(), CustomData(), shared_from_this());
}

void MenuUpdateListener::CheckUpdateIfNeed() {
    // Exactly 10800 seconds after a pass still counts as too early. With passUpdateTime at 0 the
    // difference is huge, so the check goes out.
    if (eng::Clock::UnixNow() - passUpdateTime <= kCheckIntervalSeconds) return;
    CheckUpdate();
}

void MenuUpdateListener::OnApplicationResume() {
    if (passUpdateTime != 0 && Client::IsInited()) CheckUpdateIfNeed();
}

}  // namespace GameClient
