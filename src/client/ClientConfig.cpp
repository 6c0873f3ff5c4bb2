#include "client/ClientConfig.h"

#include "client/ConfigCipher.h"
#include "client/Settings.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceLoader.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;

const std::string& Defines::KALO_GAME_CENTER_APPID() {
    // Read once per process, on the first call; a setting overridden after that has no effect
    // here.
    static const std::string id = Settings::Get("gameCenterAppId", "6f1c2a9e4b7d4e0c9a3f5b8d2e1c7a40");
    return id;
}

const std::string& Defines::KALO_GAME_SHARE_URL() {
    static const std::string url = Settings::Get("shareUrl", "https://gaprush.example/s");
    return url;
}

// Empty objects rather than null let readers look members up before the sources arrive.
ClientConfig::ClientConfig() : NativeConfig(JObject::New()), ServerConfig(JObject::New()) {}

namespace {

// The setting "tvMode" (--set tvMode=true) puts the TV build on or off over what Config.json says, so the
// TV build can be tried on a desktop without enciphering another configuration.
void ApplyTvModeSetting(ClientConfig& config) {
    auto setting = Settings::GetToken("tvMode");
    if (!setting->IsValid()) return;
    if (!setting->IsBool()) {
        eng::Log::Warning("setting tvMode is neither true nor false; Config.json's TVMode kept");
        return;
    }
    config.TVMode = setting->OptBool(config.TVMode);
    eng::Log::Info(std::string("TV mode ") + (config.TVMode ? "on" : "off") + " by the setting tvMode");
}

}  // namespace

ClientConfig ClientConfig::Load() {
    ClientConfig config;
    JObjectPtr data = JObject::New();
    auto file = eng::resources::LoadStreamingAsset("Config.json");
    if (!file.error.empty()) {
        eng::Log::Warning("Config.json not loaded, build defaults used: " + file.error);
    } else {
        auto plain = ConfigCipher::Decrypt(file.text);
        if (plain.text) {
            data = JObject::OptParse(*plain.text);
        } else {
            eng::Log::Warning("Config.json " + plain.error + "; build defaults used");
        }
    }
    config.Set(data);
    ApplyTvModeSetting(config);
    return config;
}

void ClientConfig::Set(const JObjectPtr& data) {
    Version = data["Version"]->OptString();
    VersionCode = data["VersionCode"]->OptInt(0);
    TVMode = data["TVMode"]->OptBool(false);
    Log = data["Log"]->OptBool(false);
    ShowFPS = data["ShowFPS"]->OptBool(false);
}

void ClientConfig::SetNativeConfig(const JObjectPtr& config) {
    if (!config) return;
    // A missing name keeps the current one, but the flags below go back to false: a second answer
    // without CanAutoLogin turns it off.
    TypeName = config["TypeName"]->OptString(TypeName);
    CanAutoLogin = config["CanAutoLogin"]->OptBool(false);
    SupportQuit = config["SupportQuit"]->OptBool(false);
    SupportReview = config["SupportReview"]->OptBool(false);
    UseZuno = config["UseZuno"]->OptBool(false);
    ZunoAppID = config["ZunoAppID"]->OptString("");
    IsTavro = config["IsTavro"]->OptBool(false);
    NativeConfig = config;
}

void ClientConfig::OnConfigInited(const JObjectPtr& config, const std::string& checkUpdateUrl,
                                  const std::string& feedbackUrl) {
    if (config) {
        // A report may be partial: SupportCDKey starts false, and once a report sets it true, a
        // later one without it leaves it true.
        SupportFeedback = config["SupportFeedback"]->OptBool(SupportFeedback);
        SupportUserCenter = config["SupportUserCenter"]->OptBool(SupportUserCenter);
        SupportCDKey = config["SupportCDKey"]->OptBool(SupportCDKey);
        SupportQRCode = config["SupportQRCode"]->OptBool(SupportQRCode);
        SupportShare = config["SupportShare"]->OptBool(SupportShare);
        SupportLeaderboard = config["SupportLeaderboard"]->OptBool(SupportLeaderboard);
        SupportSNS = config["SupportSNS"]->OptBool(SupportSNS);
        // The two addresses are replaced, not merged: a caller that leaves them out clears the
        // earlier ones.
        CheckUpdateURL = checkUpdateUrl;
        FeedbackURL = feedbackUrl;
        ShareURL = config["share_url"]->OptString(Defines::KALO_GAME_SHARE_URL());
        AdHideTime = config["AdHideTime"]->GetArray();
        ServerConfig = config;
    }
    // Runs even for a null configuration, when nothing above has changed.
    if (OnChange) OnChange();
}

JObjectPtr ClientConfig::ToJson() const {
    auto json = JObject::New();
    json->Add("TVMode", TVMode);
    json->Add("Log", Log);
    json->Add("ShowFPS", ShowFPS);
    return json;
}

}  // namespace GameClient
