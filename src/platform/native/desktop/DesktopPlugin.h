// The platform plug-in of the desktop build: what the Java plug-in does on a phone, done the desktop way.
//   init            answers {"Config": <Settings "desktopPlugin"."Config">, "LoginData": <…"LoginData", if
//   any>} getDeviceID     a random id made on the first call and kept in "<data>/device.json" getTDAppID,
//   getChannelName, getPkgType   Settings "desktopPlugin" members "tdAppId", "channelName",
//                   "pkgType" (default "desktop")
//   getDeviceInfo   {"platform": "desktop", "os", "osVersion", "model"} from uname
//   showVideoAds    a five-second card; start answers {}, finish {"Status": watched to the end}
//   showInterAds    a two-second card; start {}, finish {"Status": shown to the end}
//   show/hideBannerAds  a strip at the bottom edge
//   isVideoAdsReady true unless a card is up or Settings "desktopPlugin"."videoReady" is false
//   review, openWebView   the browser seam (review opens Settings "reviewUrl")
//   quit            the quit seam
//   share           copies the card image to "<data>/Shared/share-<UTC stamp>.png"
//   localNotification, cleanNotification   the schedule in "<data>/notifications.json"
//   initLeaderboard, reportLeaderboard, showLeaderboard   LocalLeaderboard in "<data>/leaderboard.json"
// While a full-screen card is up the game's clock is stopped (time scale 0), as the phone's advert
// activity stops the game; the previous time scale is back before the finish answer is delivered.
//
// Cannot do (logged once, default answer): platform login ("login" answers {"Status": false}), logout,
// the user centre, vibration, native and floating ads, social networks ("connectSNS" answers
// {"Status": false}), unknown methods (false / empty text).
// Answers are queued and delivered by Poll(), never from inside Call, as a real plug-in answers later.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "platform/native/INativePlugin.h"
#include "platform/native/desktop/LocalLeaderboard.h"
#include "ui/ads/AdPresenter.h"

namespace GameClient {

// What the desktop plug-in is given by the start-up wiring (src/app). Every seam is required: the plug-in
// refuses to be made without one (std::invalid_argument naming each missing seam), so a forgotten wire
// fails at start-up instead of leaving a button that quietly does nothing.
struct DesktopPluginSeams {
    // Opens a web page in the system browser; false when it could not.
    std::function<bool(const std::string& url)> openBrowser;
    // Leaves the game through its normal quit path.
    std::function<void()> quit;
    // Shows the local leaderboard screen.
    std::function<void(const std::string& board, const std::vector<LeaderboardEntry>& entries)>
        showLeaderboard;
    // Called with the saved copy of a shared card.
    std::function<void(const std::filesystem::path& saved)> onShared;
    // Draws the adverts (headless runs and tests: HeadlessAdPresenter).
    std::unique_ptr<IAdPresenter> presenter;
    // The clock whose time scale stops during full-screen adverts.
    eng::Clock* clock = nullptr;

    // The names of the seams not given, in the order above.
    std::vector<std::string> Missing() const;
};

class DesktopPlugin final : public INativePlugin {
  public:
    static constexpr double kVideoSeconds = 5;
    static constexpr double kInterstitialSeconds = 2;

    explicit DesktopPlugin(DesktopPluginSeams seams);
    ~DesktopPlugin() override;

    void SetCallback(std::shared_ptr<INativeCallbacks> callbacks) override;
    NativeValue Call(std::string_view method, NativeArgs args, NativeReturn returns) override;
    void Poll() override;

    IAdPresenter& Presenter() { return *seams_.presenter; }
    LocalLeaderboard& Leaderboard();
    size_t QueuedAnswers() const { return queue_.size(); }

    static std::filesystem::path DeviceFile();
    static std::filesystem::path NotificationsFile();
    static std::filesystem::path LeaderboardFile();
    static std::filesystem::path SharedFolder();

  private:
    struct Answer {
        int id = -1;
        std::string content;
    };

    void QueueCallback(int id, std::string content);
    void Unsupported(std::string_view method);

    NativeValue Init(const NativeArgs& args);
    std::string DeviceId();
    std::string DeviceInfo();
    NativeValue ShowFullScreen(AdKind kind, double seconds, const NativeArgs& args);
    bool VideoReady() const;
    void OpenPage(const std::string& url, std::string_view what);
    void Share(const NativeArgs& args);
    void AddNotification(const NativeArgs& args);
    void CleanNotifications();
    void ShowLeaderboard(const std::string& board);

    DesktopPluginSeams seams_;
    std::shared_ptr<INativeCallbacks> callbacks_;
    std::vector<Answer> queue_;
    std::vector<Answer> spare_;  // the emptied list of the last poll, kept for its storage
    std::set<std::string, std::less<>> loggedUnsupported_;
    std::unique_ptr<LocalLeaderboard> leaderboard_;
    bool fullScreenUp_ = false;
    float scaleBeforeAd_ = 1;
};

}  // namespace GameClient
