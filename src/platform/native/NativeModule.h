// The one way to the platform plug-in: every other part of the game that needs adverts, platform login,
// sharing, the leaderboard, notifications, device identity, review or quitting calls an operation here.
// Start-up waits for the plug-in's answer to "init", which carries the plug-in's configuration (for the
// client configuration) and the platform login data (for the login module).
//
// The plug-in object is shared by every module instance for the life of the process; the frame loop
// calls NativeModule::Poll() once per frame so that its answers arrive on the main thread. Answers go to
// the module that initialised last (the current client's), like the Java proxy that forwards to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/BaseModule.h"
#include "client/RequiredService.h"
#include "platform/native/INativePlugin.h"
#include "platform/native/NativeDelegate.h"

namespace GameClient {

class NativeModule : public BaseModule {
  public:
    static constexpr std::string_view kZeroDeviceId = "00000000-0000-0000-0000-000000000000";

    // The shared plug-in, set by the start-up wiring (NativePluginFactory picks it). Plugin() and every
    // operation that reaches the platform throw ServiceNotProvided naming kPluginService while none is set.
    static constexpr std::string_view kPluginService = "NativeModule::Plugin";
    static void SetPlugin(std::unique_ptr<INativePlugin> plugin);
    static INativePlugin& Plugin();
    // Delivers the plug-in's due answers; the frame loop calls it once per frame.
    static void Poll();
    // The module that receives the plug-in's answers, or null.
    static NativeModule* Current();
    // The engine's own device identifier, used when the plug-in has none (the app gives DeviceIdentity's).
    static inline RequiredService<std::string()> engineDeviceId{"NativeModule::engineDeviceId"};
    // In TV mode web pages are shown as a QR code to open on a phone (the app provides the UI's dialog).
    static inline RequiredService<void(const std::string& url)> showQrCode{"NativeModule::showQrCode"};
    // Forgets the shared plug-in and the worked-out device id (tests; a simulated restart).
    static void ResetShared();

    NativeModule() : nativeDelegate_(std::make_unique<NativeDelegate>()) {}
    ~NativeModule() override;
    NativeModule(const NativeModule&) = delete;
    NativeModule& operator=(const NativeModule&) = delete;

    // Installs the callback receiver and sends "init"; `done` runs when the plug-in answers.
    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    void Init(std::function<void()> done);

    // The device's identity, straight from the shared plug-in (no module needs to be running).
    // Fixed at the first run (stored under "UDID" in the encrypting preferences).
    static std::string GetDeviceID();
    static std::string GetTDAppID();
    static std::string GetChannelName();
    static std::string GetPkgType();
    // The plug-in's device description; an empty object when its text is not a JSON object.
    static JObjectPtr GetDeviceInfo();

    void Login(const JObjectPtr& ext, NativeCallback cb);
    void Logout();
    void OpenUserCenter();
    void Quit();
    void OpenNativeView(const std::string& url);
    void Review();

    void InitAds();
    bool IsVideoAdsReady(std::string_view placement);
    // `start` when the video begins; `finish` when it ends, with "Status" true for a completed view.
    void ShowVideoAds(std::string_view placement, NativeCallback start, NativeCallback finish);
    void ShowInterAds(std::string_view placement, NativeCallback start, NativeCallback finish);
    void ShowBannerAds(std::string_view placement);
    void HideBannerAds();
    // `info` is the screen rectangle text "left|top|width|height" (fractions of the screen).
    void ShowNativeAds(std::string_view placement, std::string_view info);
    void HideNativeAds();
    void ShowFloatAds(std::string_view placement, std::string_view info);
    void HideFloatAds();

    void InitLeaderboard();
    void ShowLeaderboard(std::string_view id);
    // `score` as decimal text.
    void ReportLeaderboard(std::string_view id, std::string_view score);
    void Share(std::string_view text, std::string_view imagePath, std::string_view url);
    void Vibrator(int duration, int amplitude);
    // `time` in milliseconds since 1970 (UTC).
    void LocalNotification(std::string_view title, std::string_view message, int64_t time, bool isRepeatDay);
    void CleanNotification();
    void ConnectSNS(std::string_view snsName, NativeCallback cb);

    void RegisterEvent(const std::string& evt, const NativeListener& cb);
    void RemoveEvent(const std::string& evt, const NativeListener& cb);
    // Delivers an event as if the plug-in had sent it.
    void OnEvent(std::string_view evt, std::string_view content);

    // The module's own from its making, so listeners registered before Init keep their place.
    NativeDelegate& Delegate();

  private:
    void OnInitAnswer(const JObjectPtr& answer);
    int Wrap(NativeCallback cb);
    static void CallVoid(std::string_view method, NativeArgs args = {});
    static bool CallBool(std::string_view method, NativeArgs args = {});
    static std::string CallString(std::string_view method, NativeArgs args = {});

    std::unique_ptr<NativeDelegate> nativeDelegate_;
};

}  // namespace GameClient
