/*
 * Passes requests from the screens on to functions installed from outside, and logs a warning
 * where none is installed. Simple actions share Run, while the two video calls have fallbacks of
 * their own because their callers need an answer. The functions are static, so all screens share
 * them and a replacement counts from the next call.
 */
#include "ui/shop/ShopSettingsServices.h"

#include <string>

#include "engine/log/Log.h"

namespace GameClient {

namespace {

void Missing(std::string_view what) {
    eng::Log::Warning("ShopSettingsServices: " + std::string(what) + " is not wired");
}

void Run(const ShopSettingsServices::Action& seam, std::string_view what) {
    if (seam)
        seam();
    else
        Missing(what);
}

}  // namespace

bool ShopSettingsServices::IsVideoReady() {
    if (isVideoReady) return isVideoReady();
    Missing("isVideoReady");
    return false;
}

void ShopSettingsServices::ShowVideo(std::string_view placement, Action onStart, VideoFinished onFinish) {
    if (showVideo) {
        showVideo(placement, std::move(onStart), std::move(onFinish));
        return;
    }
    Missing("showVideo");
    // The finish step still runs, so a caller that marked a video as showing can clear its mark.
    // The start step is left out because no video began.
    if (onFinish) onFinish(false);
}

void ShopSettingsServices::ShowBanner() {
    Run(showBanner, "showBanner");
}
void ShopSettingsServices::HideBanner() {
    Run(hideBanner, "hideBanner");
}
void ShopSettingsServices::Review() {
    Run(review, "review");
}
void ShopSettingsServices::CleanNotifications() {
    Run(cleanNotifications, "cleanNotifications");
}
void ShopSettingsServices::ReadyNotifications() {
    Run(readyNotifications, "readyNotifications");
}
void ShopSettingsServices::OpenRedeemBoard() {
    Run(openRedeemBoard, "openRedeemBoard");
}

// Static functions outlive the screens that use them, so without this one test's functions would
// reach into the next.
void ShopSettingsServices::Reset() {
    isVideoReady = {};
    showVideo = {};
    showBanner = {};
    hideBanner = {};
    review = {};
    cleanNotifications = {};
    readyNotifications = {};
    openRedeemBoard = {};
}

}  // namespace GameClient
