#include "platform/ads/AdUtility.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LocalizedUtil.h"
#include "platform/ads/AdsModule.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

AdsModule* Ads() {
    Client* client = Client::Ins();
    return client ? client->Ads : nullptr;
}

}  // namespace

void AdUtility::Ads_ShowVideo(Action finishCb, std::string_view placement, Action startCb, Action notReady) {
    AdsModule* ads = Ads();
    if (!ads || !ads->IsVideoReady("")) {
        showTip(LocalizedUtil::T("U_ADNOTREADY"));
        if (notReady) notReady();
        return;
    }
    ads->ShowVideo(
        placement,
        [startCb = std::move(startCb)](const JObjectPtr&) {
            if (startCb) startCb();
        },
        [finishCb = std::move(finishCb)](const JObjectPtr& result) {
            if (result["Status"]->OptBool(false)) {
                if (finishCb) finishCb();
            } else {
                showTip(LocalizedUtil::T("U_ADNOTCOMPLETE"));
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
