/*
 * Feeds two analytics services, TalkingData and the game centre, keeping their sessions and
 * accounts in step. Device and package facts come from the replaceable functions in Platform(),
 * which GameConfig hands on to the game centre. Init starts both services and sets a first
 * account; OnStart and OnEnd then resume and pause them together, with `sessionOpen_` following.
 */
#include "platform/analytics/AnalytcsModule.h"

#include "client/Client.h"
#include "client/Settings.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/log/Log.h"
#include "platform/gamecenter/KaloGameCenter.h"

namespace GameClient {

using KaloPlugin::KaloGameCenter;
using KaloPlugin::Analytics::TalkingDataGA;
using KaloPlugin::Analytics::TDGAAccount;
using KaloPlugin::Data::Json::JObject;

namespace {
// A missing or non-text setting gives `def`.
std::string DesktopPlugin(std::string_view path, std::string_view def) {
    auto token = Settings::GetToken("desktopPlugin")->Get(path);
    return token->IsString() ? token->AsString() : std::string(def);
}
}  // namespace

AnalytcsModule::PlatformInfo AnalytcsModule::DefaultPlatform() {
    PlatformInfo info;
    // The functions read the settings when called, not when the table is built.
    info.TDAppID = [] { return DesktopPlugin("tdAppId", ""); };
    info.ChannelName = [] { return DesktopPlugin("channelName", ""); };
    info.DeviceID = [] {
        return KaloPlugin::Security::PlayerPrefsAES::GetString(KaloPlugin::Data::PrefKeys::kDeviceId,
                                                               "desktop");
    };
    info.PkgType = [] { return DesktopPlugin("Config.TypeName", "desktop"); };
    info.DeviceInfo = [] {
        // This inner `info` is the JSON object, not the table being filled; when the setting is no
        // object, an empty one is returned instead of null.
        auto info = Settings::GetToken("desktopPlugin")->Get("deviceInfo")->GetObject();
        return info ? info : JObject::New();
    };
    info.PatchVersionCode = [] { return -1; };
    return info;
}

AnalytcsModule::PlatformInfo& AnalytcsModule::Platform() {
    // Built once on first use and returned by reference, so a function replaced here serves later
    // calls. Replace them before Init, which already reads the ids.
    static PlatformInfo info = DefaultPlatform();
    return info;
}

std::string AnalytcsModule::GameConfig::AppID() const {
    return Defines::KALO_GAME_CENTER_APPID();
}
std::string AnalytcsModule::GameConfig::UDID() const {
    return Platform().DeviceID();
}
std::string AnalytcsModule::GameConfig::PkgType() const {
    return Platform().PkgType();
}

std::string AnalytcsModule::GameConfig::PkgVersion() const {
    int versionCode = Client::Ins() ? Client::Ins()->Config.VersionCode : 0;
    // Version code 120 with the default patch code gives "120.-1"; without a client the first
    // number is 0.
    return std::to_string(versionCode) + "." + std::to_string(Platform().PatchVersionCode());
}

KaloPlugin::Data::Json::JObjectPtr AnalytcsModule::GameConfig::DeviceInfo() const {
    return Platform().DeviceInfo();
}

void AnalytcsModule::Init(JsonLiteDB&, const JObjectPtr&, std::function<void()> done) {
    // The platform centre first, so its session and stored records are ready for the account record.
    KaloGameCenter::Init(std::make_shared<GameConfig>());
    TalkingDataGA::OnStart(Platform().TDAppID(), Platform().ChannelName());
    sessionOpen_ = true;
    // The device id serves as the account until SetAccount is called with another; both services
    // must be started by now.
    SetAccount(Platform().DeviceID(), "none");
    // Called without a test, so `done` must hold a function.
    done();
}

void AnalytcsModule::OnStart() {
    TalkingDataGA::OnStart(Platform().TDAppID(), Platform().ChannelName());
    sessionOpen_ = true;
    // Coming to the front is reported to the game centre as the end of a pause; OnEnd reports its
    // beginning.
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
