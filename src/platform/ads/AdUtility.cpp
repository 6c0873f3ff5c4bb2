/*
 * Wraps the client's advert module for the screens, turning its JSON answers into plain callbacks
 * and tips. The module is looked up again at each call and may be absent, so the helpers test it
 * first: a video then counts as not ready, an interstitial as finished, and banner calls do
 * nothing.
 */
#include "platform/ads/AdUtility.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LocalizedUtil.h"
#include "platform/ads/AdsModule.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

// The function-local static is built on first use, so setting the tip does not depend on the order
// in which globals are initialised.
std::function<void(const std::string&)>& TipSeam() {
    static std::function<void(const std::string&)> seam;
    return seam;
}

AdsModule* Ads() {
    Client* client = Client::Ins();
    return client ? client->Ads : nullptr;
}

}  // namespace

void AdUtility::SetShowTip(std::function<void(const std::string& text)> showTip) {
    TipSeam() = std::move(showTip);
}

void AdUtility::ShowTip(const std::string& text) {
    if (TipSeam()) {
        TipSeam()(text);
    } else {
        eng::Log::Info("[AdModule]:tip " + text);
    }
}

void AdUtility::Ads_ShowVideo(Action finishCb, std::string_view placement, Action startCb, Action notReady) {
    AdsModule* ads = Ads();
    if (!ads || !ads->IsVideoReady("")) {
        ShowTip(LocalizedUtil::T("U_ADNOTREADY"));
        if (notReady) notReady();
        return;
    }
    // The lambdas own the moved callbacks, which therefore stay valid if they are called after
    // this function returns.
    ads->ShowVideo(
        placement,
        [startCb = std::move(startCb)](const JObjectPtr&) {
            if (startCb) startCb();
        },
        [finishCb = std::move(finishCb)](const JObjectPtr& result) {
            // The reward callback runs on a true "Status"; a false one leads to the tip, and
            // `finishCb` is not called.
            if (result["Status"]->OptBool(false)) {
                if (finishCb) finishCb();
            } else {
                ShowTip(LocalizedUtil::T("U_ADNOTCOMPLETE"));
            }
        });
}

void AdUtility::ShowInter(std::string_view placement, Action startCb, Action finishCb) {
    AdsModule* ads = Ads();
    if (!ads) {
        // Nobody to show it: the caller's clock still has to run again.
        if (finishCb) finishCb();
        return;
    }
    ads->ShowInter(
        placement,
        [startCb = std::move(startCb)](const JObjectPtr&) {
            if (startCb) startCb();
        },
        [finishCb = std::move(finishCb)](const JObjectPtr&) {
            if (finishCb) finishCb();
        });
}

void AdUtility::Ads_ShowBanner() {
    if (AdsModule* ads = Ads()) ads->ShowBanner("");
}

void AdUtility::Ads_HideBanner() {
    if (AdsModule* ads = Ads()) ads->HideBanner();
}

}  // namespace GameClient
