#include "platform/ads/AdsModule.h"

#include <algorithm>
#include <charconv>

#include "client/Client.h"
#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "platform/ads/AdUtility.h"
#include "platform/native/NativeModule.h"
#include "platform/promo/ZunoAdDialog.h"
#include "platform/promo/ZunoAds.h"
#include "ui/ScreenHelpers.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;

namespace {

// Without a plug-in to ask, the caller still hears that nothing was shown, so no flow waits for ever.
void AnswerNotShown(const NativeCallback& finish) {
    if (!finish) return;
    auto answer = JObject::New();
    answer->Add("Status", false);
    finish(answer);
}

// A float in general form with seven significant digits ("0.1", "1E-05"), the same in every language,
// so the plug-in reads it back whatever the player's culture; seven digits keep float noise out.
std::string GeneralText(float value) {
    // Seven digits with sign, point and exponent need far fewer than 32 characters, so the result
    // of to_chars is used without an error test.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7).ptr;
    std::string out(text, end);
    // to_chars writes a small "e", while the text form used here has a capital one.
    std::replace(out.begin(), out.end(), 'e', 'E');
    // A tiny negative zero from the float arithmetic would otherwise be sent as "-0".
    return out == "-0" ? "0" : out;
}

// Without a camera the corner is taken as pixels: x = 540 on a width of 1080 gives 0.5. The width
// and height must not be zero.
AdPoint ToViewport(AdPoint corner, const IAdCamera* camera, AdScreenSize screen) {
    if (camera) return camera->ScreenToViewportPoint(camera->WorldToScreenPoint(corner));
    return {corner.x / screen.width, corner.y / screen.height, corner.z};
}

}  // namespace

// The client's own module comes first; NativeModule::Current() serves when there is no client or
// it holds none.
NativeModule* AdsModule::Native(std::string_view operation) {
    Client* client = Client::Ins();
    NativeModule* native = client && client->Native ? client->Native : NativeModule::Current();
    if (!native) eng::Log::Error("[AdModule]:" + std::string(operation) + " without a native module");
    return native;
}

// The database and save are not used; the work is in the overload below.
void AdsModule::Init(JsonLiteDB&, const JObjectPtr&, std::function<void()> cb) {
    Init(std::move(cb));
}

void AdsModule::Init(std::function<void()> cb) {
    if (cb) cb();
    if (auto* native = Native("InitAds")) native->InitAds();
}

bool AdsModule::IsTVMode() {
    Client* client = Client::Ins();
    return client && client->Config.TVMode;
}

void AdsModule::Ready() {
    if (!IsTVMode()) return;
    zunoAds_ = std::make_shared<ZunoAds>();
    zunoAds_->Init();
}

void AdsModule::ShowZunoAd(std::function<void(bool)> onReward) {
    if (!IsTVMode() || !zunoAds_) {
        eng::Log::Warning("[AdModule]:ShowZunoAd outside TV mode");
        if (onReward) onReward(false);
        return;
    }
    if (zunoAds_->AdInfo && !zunoAds_->AdInfo->IsRewarded) {
        ZunoAdDialog::Show(std::move(onReward));
        return;
    }
    WaitTip::Show();
    zunoAds_->GetAd([onReward = std::move(onReward)](bool ok, const auto&, const std::string& error) {
        WaitTip::Hide();
        if (ok) {
            ZunoAdDialog::Show(onReward);
            return;
        }
        AdUtility::showTip(error);
        if (onReward) onReward(false);
    });
}

void AdsModule::CloseZunoAd() {
    // The empty callback means nobody is told the outcome of this fetch.
    if (IsTVMode() && zunoAds_) zunoAds_->GetAd({});
}

bool AdsModule::IsZunoAdReady() const {
    return zunoAds_ && zunoAds_->IsShow();
}

std::shared_ptr<ZunoAdInfo> AdsModule::ZunoAdInfo() const {
    return zunoAds_ ? zunoAds_->AdInfo : nullptr;
}

void AdsModule::ShowBanner(std::string_view placement) {
    if (auto* native = Native("ShowBanner")) native->ShowBannerAds(placement);
}

void AdsModule::HideBanner() {
    if (auto* native = Native("HideBanner")) native->HideBannerAds();
}

void AdsModule::ShowInter(std::string_view placement, NativeCallback start, NativeCallback finish) {
    if (auto* native = Native("ShowInter")) {
        // `finish` is moved in this branch alone, so the other one can still answer through it;
        // `start` is not called there.
        native->ShowInterAds(placement, std::move(start), std::move(finish));
    } else {
        AnswerNotShown(finish);
    }
}

bool AdsModule::IsVideoReady(std::string_view placement) {
    auto* native = Native("IsVideoReady");
    // No plug-in counts as not ready, which sends AdUtility down its "not ready" path.
    return native && native->IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(std::string_view placement, NativeCallback start, NativeCallback finish) {
    if (auto* native = Native("ShowVideo")) {
        native->ShowVideoAds(placement, std::move(start), std::move(finish));
    } else {
        AnswerNotShown(finish);
    }
}

void AdsModule::ShowNative(const AdRectCorners* rect, const IAdCamera* mainCamera,
                           std::string_view placement) {
    if (!rect) {
        eng::Log::Error("[AdModule]:ShowNative Rect is NULL");
        return;
    }
    if (auto* native = Native("ShowNative"))
        native->ShowNativeAds(placement, GetCornerInfo(*rect, mainCamera));
}

void AdsModule::HideNative() {
    if (auto* native = Native("HideNative")) native->HideNativeAds();
}

void AdsModule::ShowFloat(const AdRectCorners* rect, const IAdCamera* mainCamera,
                          std::string_view placement) {
    if (!rect) {
        eng::Log::Error("[AdModule]:ShowFloat Rect is NULL");
        return;
    }
    if (auto* native = Native("ShowFloat")) native->ShowFloatAds(placement, GetCornerInfo(*rect, mainCamera));
}

void AdsModule::HideFloat() {
    if (auto* native = Native("HideFloat")) native->HideFloatAds();
}

// Two opposite corners are enough: index 1 is top-left, index 3 bottom-right. Without a camera on
// 1080 x 1920, corners (270, 1440) and (810, 960) become (0.25, 0.75) and (0.75, 0.5), giving
// "0.25|0.25|0.5|0.25". The top is 1 - y because viewport y grows upwards.
std::string AdsModule::GetCornerInfo(const AdRectCorners& rect, const IAdCamera* mainCamera,
                                     AdScreenSize screen) {
    const AdPoint tl = ToViewport(rect[1], mainCamera, screen);
    const AdPoint br = ToViewport(rect[3], mainCamera, screen);
    return GeneralText(tl.x) + "|" + GeneralText(1 - tl.y) + "|" + GeneralText(br.x - tl.x) + "|" +
           GeneralText(tl.y - br.y);
}

std::string AdsModule::GetCornerInfo(const AdRectCorners& rect, const IAdCamera* mainCamera) const {
    return GetCornerInfo(rect, mainCamera, screenSize());
}

}  // namespace GameClient
