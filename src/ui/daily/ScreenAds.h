// The adverts the meta-game screens ask for: a rewarded video (the sign-in's double reward, the wheel's
// spins) and the banner shown while those dialogs are up. The screens sit below the advert module, so
// the app connects these seams to it (AdUtility::Ads_ShowVideo, Ads_ShowBanner, Ads_HideBanner); the
// connected video call shows its own "not ready" and "not complete" tips.
//
// Until the seams are connected no video can be shown: the "U_ADNOTREADY" tip, a log line, and the
// not-ready action, exactly as when no video is ready; the banner calls only log.
#pragma once

#include <functional>
#include <string_view>

namespace GameClient {

class ScreenAds {
  public:
    using Action = std::function<void()>;
    // finish (watched to the end), placement, start, notReady: AdUtility::Ads_ShowVideo's shape.
    using ShowVideoFn =
        std::function<void(Action finish, std::string_view placement, Action start, Action notReady)>;

    static inline ShowVideoFn showVideo;
    static inline Action showBanner;
    static inline Action hideBanner;

    // A rewarded video of the default (empty) placement.
    static void ShowVideo(Action finish, Action notReady = {});
    static void ShowBanner();
    static void HideBanner();
    // Forgets the connections (tests).
    static void Reset();
};

}  // namespace GameClient
