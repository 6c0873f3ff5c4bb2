// The client module through which screens show adverts: rewarded videos, interstitials, banners, and
// native and floating adverts placed over a rectangle of the screen. The adverts come from the platform
// plug-in (NativeModule); this module forwards the requests and turns a screen rectangle into the text
// the plug-in expects. Screens mostly go through the helpers of AdUtility. On TV boxes it also owns the
// cross-promotion ad source (ZunoAds), which fetches an advert as soon as the client is ready.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/BaseModule.h"
#include "client/RequiredService.h"
#include "platform/native/NativeDelegate.h"

namespace GameClient {

class NativeModule;
class ZunoAds;
class ZunoAdInfo;

struct AdPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

// The four world-space corners of a screen rectangle in the engine's order: bottom-left, top-left,
// top-right, bottom-right.
using AdRectCorners = std::array<AdPoint, 4>;

// What the rectangle text needs of a camera.
class IAdCamera {
  public:
    virtual ~IAdCamera() = default;
    // World point to screen pixels (origin bottom-left).
    virtual AdPoint WorldToScreenPoint(AdPoint world) const = 0;
    // Screen pixels to viewport fractions (0..1 from the bottom-left).
    virtual AdPoint ScreenToViewportPoint(AdPoint screen) const = 0;
};

struct AdScreenSize {
    float width = 1080;
    float height = 1920;
};

class AdsModule : public BaseModule {
  public:
    // Runs `cb` first, then asks the plug-in to initialise its adverts, so start-up does not wait.
    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> cb) override;
    void Init(std::function<void()> cb);
    // In TV mode: makes the cross-promotion source and fetches an advert at once.
    void Ready() override;

    void ShowBanner(std::string_view placement = "");
    void HideBanner();
    void ShowInter(std::string_view placement, NativeCallback start, NativeCallback finish);
    bool IsVideoReady(std::string_view placement = "");
    // `finish` receives an object whose "Status" is true when the video was watched to the end.
    void ShowVideo(std::string_view placement, NativeCallback start, NativeCallback finish);
    // A null `rect` is logged and ignored; a null camera measures the corners in screen pixels.
    void ShowNative(const AdRectCorners* rect, const IAdCamera* mainCamera, std::string_view placement = "");
    void HideNative();
    void ShowFloat(const AdRectCorners* rect, const IAdCamera* mainCamera, std::string_view placement = "");
    void HideFloat();

    // "left|top|width|height" as fractions of the screen, top measured down from the top edge.
    static std::string GetCornerInfo(const AdRectCorners& rect, const IAdCamera* mainCamera,
                                     AdScreenSize screen);
    std::string GetCornerInfo(const AdRectCorners& rect, const IAdCamera* mainCamera) const;
    // The screen size in pixels for rectangles measured without a camera (the app provides the window's).
    static inline RequiredService<AdScreenSize()> screenSize{"AdsModule::screenSize"};

    // Cross-promotion (TV mode only). ShowZunoAd opens the advert dialog when an advert not yet rewarded
    // is held; otherwise it fetches one first (wait indicator meanwhile; a failure shows its text as a tip
    // and gives onReward(false)). Outside TV mode it answers onReward(false) at once.
    void ShowZunoAd(std::function<void(bool)> onReward);
    // The dialog closed: fetch the next advert.
    void CloseZunoAd();
    // False inside the server's hide window (and without a source).
    bool IsZunoAdReady() const;
    // The advert held, or none.
    std::shared_ptr<GameClient::ZunoAdInfo> ZunoAdInfo() const;
    GameClient::ZunoAds* Zuno() const { return zunoAds_.get(); }

  private:
    // The client's native module; null (logged) when there is none.
    static NativeModule* Native(std::string_view operation);
    static bool IsTVMode();

    std::shared_ptr<GameClient::ZunoAds> zunoAds_;
};

}  // namespace GameClient
