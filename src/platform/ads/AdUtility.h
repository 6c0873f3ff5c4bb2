// The screens' advert helpers: a rewarded video with the game's standard handling of a video that is not
// ready ("U_ADNOTREADY" tip) or not watched to the end ("U_ADNOTCOMPLETE" tip), the interstitial, and
// the banner. Tips go through showTip, which the app provides from the UI's short tip. (Kept apart from the
// client's Utility so the client does not depend on the platform layer.)
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "client/RequiredService.h"

namespace GameClient {

class AdUtility {
  public:
    using Action = std::function<void()>;

    // If a video is ready (asked with the empty placement, whatever `placement` is shown): shows it;
    // `startCb` when it begins; at the end `finishCb` when "Status" is true, else the "U_ADNOTCOMPLETE"
    // tip. If none is ready: the "U_ADNOTREADY" tip, then `notReady`.
    static void Ads_ShowVideo(Action finishCb, std::string_view placement = "", Action startCb = {},
                              Action notReady = {});
    // No readiness test and no tip: `startCb` when shown, `finishCb` when closed.
    static void ShowInter(std::string_view placement = "", Action startCb = {}, Action finishCb = {});
    static void Ads_ShowBanner();
    static void Ads_HideBanner();

    // The "not ready" and "not complete" tips, shown by the UI's tip layer (the app provides it).
    static inline RequiredService<void(const std::string& text)> showTip{"AdUtility::showTip"};
};

}  // namespace GameClient
