// What the shop, currency and settings screens need from services that sit above the UI in the layer
// order (adverts, the platform plug-in, reminders, the redeem-code board), provided by the app.
#pragma once

#include <functional>
#include <string_view>

#include "client/RequiredService.h"

namespace GameClient {

class ShopSettingsServices {
  public:
    using Action = std::function<void()>;
    // `watched`: the video was shown to the end (the advert result's "Status").
    using VideoFinished = std::function<void(bool watched)>;

    // Whether a rewarded video can be shown now (asked with the default placement).
    static inline RequiredService<bool()> isVideoReady{"ShopSettingsServices::isVideoReady"};
    // Shows a rewarded video of `placement`; `onStart` when it begins, `onFinish` once when it ends.
    static inline RequiredService<void(std::string_view placement, Action onStart, VideoFinished onFinish)>
        showVideo{"ShopSettingsServices::showVideo"};
    static inline RequiredService<void()> showBanner{"ShopSettingsServices::showBanner"};
    static inline RequiredService<void()> hideBanner{"ShopSettingsServices::hideBanner"};
    // The store's review page (the plug-in's Review).
    static inline RequiredService<void()> review{"ShopSettingsServices::review"};
    // Cancels every scheduled notification.
    static inline RequiredService<void()> cleanNotifications{"ShopSettingsServices::cleanNotifications"};
    // Sets up the daily reminder (the notification module's Ready).
    static inline RequiredService<void()> readyNotifications{"ShopSettingsServices::readyNotifications"};
    // Opens the redeem-code board.
    static inline RequiredService<void()> openRedeemBoard{"ShopSettingsServices::openRedeemBoard"};
};

}  // namespace GameClient
