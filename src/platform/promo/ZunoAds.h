// The cross-promotion ad source of TV boxes: fetches the current advert from the ad server (the account
// service's base address, setting "accountBaseUrl") and holds it, and decides from the server setting
// "AdHideTime" whether the advert may be shown now.
//
// The ad server takes ordinary form POSTs and answers {"code", "data", "msg"}: code 1 is success with the
// result under "data", anything else a failure whose text is "msg". Transport failures, time-outs, error
// statuses, answers that are not JSON objects or are too long, and results of the wrong shape all end
// in the failure path with a text; none of them changes the advert held.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/json/Json.h"
#include "engine/net/Net.h"
#include "platform/ads/AdShowTime.h"
#include "platform/promo/ZunoAdInfo.h"

namespace GameClient {

class ZunoAds : public std::enable_shared_from_this<ZunoAds> {
  public:
    static constexpr const char* kBaseSetting = "accountBaseUrl";
    static constexpr const char* kGetAdPath = "/api/Adv/get_adv";
    static constexpr const char* kRewardPath = "/api/Adv/get_adv_reward";
    // The failure text of an answer that is not a JSON object.
    static constexpr const char* kEmptyAnswer = "返回值为空";

    using Answer =
        std::function<void(bool ok, const KaloPlugin::Data::Json::JTokenPtr& data, const std::string& error)>;
    using OnAd =
        std::function<void(bool ok, const std::shared_ptr<ZunoAdInfo>& ad, const std::string& error)>;

    // GetAd with no listener.
    void Init();
    // On success AdInfo is the new advert and onDone(true, AdInfo, ""); on failure onDone(false, none,
    // text). onDone may be empty. The source may go away meanwhile: then onDone is still told.
    void GetAd(OnAd onDone);
    // True without a hide window setting; otherwise false inside the window.
    bool IsShow();

    // Posts the form to `url` and reads the answer; onDone is called exactly once.
    static void RequestAPI(eng::HttpFields form, const std::string& url, Answer onDone);
    // The reading of one answer (`error` is the transport's text, empty when an answer arrived); also
    // the fuzzing entry. Exceptions of onDone are logged, never passed on.
    static void InterpretAnswer(const std::string& error, const eng::HttpResponse& www, const Answer& onDone);

    // The ad server's address of `path` ("" when no server is set: requests fail at once).
    static std::string Address(std::string_view path);
    // "app_id" (ZunoAppID of the configuration) and "udid" (the device id).
    static eng::HttpFields DeviceForm();

    std::shared_ptr<ZunoAdInfo> AdInfo;
    std::optional<AdShowTime> ShowTime;
};

}  // namespace GameClient
