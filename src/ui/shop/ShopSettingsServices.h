// What the shop, currency and settings screens need from services that sit above the UI in the layer
// order (adverts, the platform plug-in, reminders, the redeem-code board). The app sets each seam when it
// wires the screens; an unset seam is logged once per use and answers the safe way (no video ready, no
// banner, nothing scheduled), so a screen never acts as if a service were there when it is not.
#pragma once

#include <functional>
#include <string_view>

namespace GameClient {

class ShopSettingsServices {
  public:
    using Action = std::function<void()>;
    // `watched`: the video was shown to the end (the advert result's "Status").
    using VideoFinished = std::function<void(bool watched)>;

    // Whether a rewarded video can be shown now (asked with the default placement).
    static inline std::function<bool()> isVideoReady;
    // Shows a rewarded video of `placement`; `onStart` when it begins, `onFinish` once when it ends.
    static inline std::function<void(std::string_view placement, Action onStart, VideoFinished onFinish)>
        showVideo;
    static inline Action showBanner;
    static inline Action hideBanner;
    // The store's review page (the plug-in's Review).
    static inline Action review;
    // Cancels every scheduled notification.
    static inline Action cleanNotifications;
    // Sets up the daily reminder (the notification module's Ready).
    static inline Action readyNotifications;
    // Opens the redeem-code board.
    static inline Action openRedeemBoard;

    static bool IsVideoReady();
    static void ShowVideo(std::string_view placement, Action onStart, VideoFinished onFinish);
    static void ShowBanner();
    static void HideBanner();
    static void Review();
    static void CleanNotifications();
    static void ReadyNotifications();
    static void OpenRedeemBoard();

    // Clears every seam (tests).
    static void Reset();
};

}  // namespace GameClient
