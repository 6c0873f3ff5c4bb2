// The adverts the meta-game screens ask for: a rewarded video (the sign-in's double reward, the wheel's
// spins) and the banner shown while those dialogs are up. The screens sit below the advert module, so
// the app provides these from it (AdUtility::Ads_ShowVideo, Ads_ShowBanner, Ads_HideBanner); the
// provided video call shows its own "not ready" and "not complete" tips.
#pragma once

#include <functional>
#include <string_view>

#include "client/RequiredService.h"

namespace GameClient {

class ScreenAds {
  public:
    using Action = std::function<void()>;

    // finish (watched to the end), placement, start, notReady: AdUtility::Ads_ShowVideo's shape.
    static inline RequiredService<void(Action finish, std::string_view placement, Action start,
                                       Action notReady)>
        showVideo{"ScreenAds::showVideo"};
    static inline RequiredService<void()> showBanner{"ScreenAds::showBanner"};
    static inline RequiredService<void()> hideBanner{"ScreenAds::hideBanner"};

    // A rewarded video of the default (empty) placement.
    static void ShowVideo(Action finish, Action notReady = {});
};

}  // namespace GameClient
