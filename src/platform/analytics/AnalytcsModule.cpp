#include "platform/analytics/AnalytcsModule.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "platform/gamecenter/KaloGameCenter.h"

namespace GameClient {

using KaloPlugin::KaloGameCenter;
using KaloPlugin::Analytics::TalkingDataGA;
using KaloPlugin::Analytics::TDGAAccount;

std::string AnalytcsModule::GameConfig::AppID() const {
    return Defines::KALO_GAME_CENTER_APPID();
}
std::string AnalytcsModule::GameConfig::UDID() const {
    return PlatformInfo::DeviceID();
}
std::string AnalytcsModule::GameConfig::PkgType() const {
    return PlatformInfo::PkgType();
}

std::string AnalytcsModule::GameConfig::PkgVersion() const {
    int versionCode = Client::Ins() ? Client::Ins()->Config.VersionCode : 0;
    return std::to_string(versionCode) + "." + std::to_string(PlatformInfo::PatchVersionCode());
}

KaloPlugin::Data::Json::JObjectPtr AnalytcsModule::GameConfig::DeviceInfo() const {
    return PlatformInfo::DeviceInfo();
}

void AnalytcsModule::Init(JsonLiteDB&, const JObjectPtr&, std::function<void()> done) {
    // The platform centre first, so its session and stored records are ready for the account record.
    KaloGameCenter::Init(std::make_shared<GameConfig>());
    TalkingDataGA::OnStart(PlatformInfo::TDAppID(), PlatformInfo::ChannelName());
    sessionOpen_ = true;
    SetAccount(PlatformInfo::DeviceID(), "none");
    done();
}

void AnalytcsModule::OnStart() {
    TalkingDataGA::OnStart(PlatformInfo::TDAppID(), PlatformInfo::ChannelName());
    sessionOpen_ = true;
    KaloGameCenter::OnApplicationPause(false);
}

void AnalytcsModule::OnEnd() {
    TalkingDataGA::OnEnd();
    sessionOpen_ = false;
    KaloGameCenter::OnApplicationPause(true);
}

void AnalytcsModule::SetAccount(std::string_view id, std::string_view name) {
    KaloGameCenter::SetAccount(id, name);
    // The name can be set just on a returned account; with null, the game centre alone has
    // received it.
    if (TDGAAccount* account = TDGAAccount::SetAccount(id)) account->SetAccountName(name);
}

void AnalytcsModule::SetValid() {
    KaloGameCenter::SetTodayValid();
}

// The unnamed second argument is dropped; the id and parameters go to TalkingData, not to the game
// centre.
void AnalytcsModule::Event(std::string_view id, const std::optional<std::string>&,
                           const std::optional<KaloPlugin::Analytics::EventParams>& param) {
    TalkingDataGA::OnEvent(id, param);
}

}  // namespace GameClient
