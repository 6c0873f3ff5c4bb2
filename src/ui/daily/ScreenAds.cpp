/*
 * Forwards the screens' advert requests to the functions the app has stored in the static seams,
 * and takes a fallback while a seam is empty.
 */
#include "ui/daily/ScreenAds.h"

#include <utility>

#include "engine/log/Log.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "ui/ScreenHelpers.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;
using KaloPlugin::Localization::LString;

void ScreenAds::ShowVideo(Action finish, Action notReady) {
    if (showVideo) {
        // Both actions are handed over here, so the return is needed: the lines below would report
        // a second outcome.
        showVideo(std::move(finish), "", {}, std::move(notReady));
        return;
    }
    eng::Log::Warning("[ScreenAds] no advert service is connected: no video can be shown");
    CommonTip::Show(LocalizedUtil::T(LString::U_ADNOTREADY));
    if (notReady) notReady();
}

void ScreenAds::ShowBanner() {
    if (showBanner)
        showBanner();
    else
        eng::Log::Info("[ScreenAds] no advert service is connected: no banner");
}

void ScreenAds::HideBanner() {
    if (hideBanner) hideBanner();
}

void ScreenAds::Reset() {
    showVideo = {};
    showBanner = {};
    hideBanner = {};
}

}  // namespace GameClient
