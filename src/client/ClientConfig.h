// The client's one configuration record, filled from three sources as they arrive: the enciphered build
// configuration "Config.json" (at creation), the platform plug-in's answer to its start call, and the
// platform server's configuration (its cached copy at start, then after each report). Readers read the
// flags when they need them, since the server part can change several times per run.
//
// The platform centre delivers server configurations to the current client's record
// (Client::Ins()->Config.OnConfigInited), which is what listening to its event amounts to.
#pragma once

#include <functional>
#include <string>

#include "data/json/Json.h"

namespace GameClient {

using KaloPlugin::Data::Json::JArrayPtr;
using KaloPlugin::Data::Json::JObjectPtr;

// Fixed constants of the client. The two build values come from StreamingAssets/Settings.json
// ("gameCenterAppId", "shareUrl"); the built-in fallbacks are used when it has none.
struct Defines {
    static const std::string& KALO_GAME_CENTER_APPID();
    static const std::string& KALO_GAME_SHARE_URL();
    static constexpr const char* SettingUDID = "UDID";
    static constexpr const char* LogoutEvent = "User.Logout";
    static constexpr const char* ShareAssetsImage = "AssetImage";
    static constexpr const char* ShareMacketUrl = "MarketURL";
};

class ClientConfig : public KaloPlugin::Data::Json::IToJson {
  public:
    // A record with the initial values, then the deciphered "Config.json" applied with Set.
    static ClientConfig Load();

    void Set(const JObjectPtr& data);
    void SetNativeConfig(const JObjectPtr& config);
    // `checkUpdateUrl` and `feedbackUrl` are the platform centre's addresses for this configuration.
    void OnConfigInited(const JObjectPtr& config, const std::string& checkUpdateUrl = {},
                        const std::string& feedbackUrl = {});
    JObjectPtr ToJson() const override;

    // Build configuration.
    std::string Version;
    int VersionCode = 0;
    bool TVMode = false;
    bool Log = false;
    bool ShowFPS = false;
    // Native configuration.
    std::string TypeName = "test";
    bool CanAutoLogin = false;
    bool SupportQuit = false;
    bool SupportReview = false;
    bool UseZuno = false;
    std::string ZunoAppID;
    bool IsTavro = false;
    JObjectPtr NativeConfig;
    // Server configuration.
    bool SupportFeedback = true;
    bool SupportUserCenter = true;
    bool SupportCDKey = false;
    bool SupportQRCode = false;
    bool SupportShare = true;
    bool SupportLeaderboard = false;
    bool SupportSNS = true;
    std::string CheckUpdateURL;
    std::string FeedbackURL;
    std::string ShareURL;
    JArrayPtr AdHideTime;
    JObjectPtr ServerConfig;
    std::function<void()> OnChange;

    ClientConfig();
};

}  // namespace GameClient
