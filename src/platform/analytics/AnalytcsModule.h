// Analytics: starts the platform centre with the game's identity, keeps the analytics SDK's session in
// step with the application (it ends when the game goes to the background and starts again when it
// returns), reports the player account to both, and forwards named game events to the SDK.
//
// The plug-in's answers this module needs (device id, package type, device info, the analytics app id
// and channel) and the installed patch set come through PlatformInfo, services the app provides from
// the native module and the update manager.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/BaseModule.h"
#include "client/RequiredService.h"
#include "platform/analytics/TalkingDataGA.h"
#include "platform/gamecenter/KaloGameConfig.h"

namespace GameClient {

class AnalytcsModule : public BaseModule {
  public:
    struct PlatformInfo {
        static inline RequiredService<std::string()> TDAppID{"AnalytcsModule::PlatformInfo::TDAppID"};
        static inline RequiredService<std::string()> ChannelName{"AnalytcsModule::PlatformInfo::ChannelName"};
        static inline RequiredService<std::string()> DeviceID{"AnalytcsModule::PlatformInfo::DeviceID"};
        static inline RequiredService<std::string()> PkgType{"AnalytcsModule::PlatformInfo::PkgType"};
        static inline RequiredService<KaloPlugin::Data::Json::JObjectPtr()> DeviceInfo{
            "AnalytcsModule::PlatformInfo::DeviceInfo"};
        // The installed patch set's version code, -1 without one.
        static inline RequiredService<int()> PatchVersionCode{
            "AnalytcsModule::PlatformInfo::PatchVersionCode"};
    };

    // The client's identity for the platform centre.
    class GameConfig : public KaloPlugin::KaloGameConfig {
      public:
        std::string AppID() const override;
        std::string UDID() const override;
        std::string PkgType() const override;
        // "<version code>.<patch version code>", e.g. "12.3".
        std::string PkgVersion() const override;
        KaloPlugin::Data::Json::JObjectPtr DeviceInfo() const override;
    };

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    void OnStart();
    void OnEnd();
    // The session ends when the app goes to the background and starts again when it comes back.
    void OnApplicationPause(bool pause) override { pause ? OnEnd() : OnStart(); }
    void SetAccount(std::string_view id, std::string_view name);
    void SetValid();
    // `label` is not sent.
    void Event(std::string_view id, const std::optional<std::string>& label,
               const std::optional<KaloPlugin::Analytics::EventParams>& param);
    bool SessionOpen() const { return sessionOpen_; }

  private:
    bool sessionOpen_ = false;
};

}  // namespace GameClient
