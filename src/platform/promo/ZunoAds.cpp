/*
 * Fetches an advert over HTTP and decides whether one may be shown. GetAd passes the device form
 * and address to RequestAPI, which posts them; InterpretAnswer turns the reply into a success
 * flag, data and failure text, and GetAd's callback parses that data into AdInfo before telling
 * the listener. The posting and reading steps are static, so they don't need the ZunoAds object to
 * outlive the request. IsShow is independent of the fetch: it looks at the configuration, not at
 * whether AdInfo is filled.
 */
#include "platform/promo/ZunoAds.h"

#include "client/Client.h"
#include "client/Settings.h"
#include "engine/log/Log.h"
#include "platform/login/HttpManager.h"
#include "platform/native/NativeModule.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JTokenPtr;

namespace {

NativeModule* Native() {
    Client* client = Client::Ins();
    // Falls back to the current module when there is no client or its Native is unset, so the form
    // can still carry a device id.
    return client && client->Native ? client->Native : NativeModule::Current();
}

}  // namespace

void ZunoAds::Init() {
    GetAd({});
}

void ZunoAds::GetAd(OnAd onDone) {
    // weak_from_this gives an empty pointer unless a shared_ptr owns the object; onDone would
    // still be told, but AdInfo would stay as it was.
    std::weak_ptr<ZunoAds> weak = weak_from_this();
    RequestAPI(DeviceForm(), Address(kGetAdPath),
               [weak, onDone = std::move(onDone)](bool ok, const JTokenPtr& data, const std::string& error) {
                   std::shared_ptr<ZunoAdInfo> ad;
                   std::string why = error;
                   if (ok) {
                       try {
                           ad = ZunoAdInfo::FromJson(data ? data->GetObject() : nullptr);
                       } catch (const std::exception& e) {
                           eng::Log::Error(std::string("[ZunoAds] GetAd: ") + e.what());
                           why = e.what();
                       }
                   } else {
                       eng::Log::Warning("[ZunoAds] GetAd failed: " + error);
                   }
                   // AdInfo is replaced before onDone runs, so a listener that reads it finds the
                   // new advert.
                   if (ad) {
                       if (auto self = weak.lock()) self->AdInfo = ad;
                   }
                   if (onDone) onDone(ad != nullptr, ad, ad ? std::string() : why);
               });
}

bool ZunoAds::IsShow() {
    Client* client = Client::Ins();
    const auto& setting = client ? client->Config.AdHideTime : nullptr;
    if (!setting) return true;
    // Rebuilt from the current setting on each call that has one, so a changed AdHideTime counts
    // from the next call.
    ShowTime.emplace(setting);
    return ShowTime->IsShow();
}

void ZunoAds::RequestAPI(eng::HttpFields form, const std::string& url, Answer onDone) {
    HttpManager::SimplePost(
        url, std::move(form),
        [onDone = std::move(onDone)](const std::string& error, const eng::HttpResponse& www) {
            InterpretAnswer(error, www, onDone);
        });
}

void ZunoAds::InterpretAnswer(const std::string& error, const eng::HttpResponse& www, const Answer& onDone) {
    bool ok = false;
    JTokenPtr data;
    std::string why;
    if (!error.empty()) {
        eng::Log::Error("[ZunoAds] " + error);
        why = error;
    } else {
        try {
            JObjectPtr answer = JObject::OptParse(www.body, nullptr);
            if (!answer) {
                why = kEmptyAnswer;
            } else if ((*answer)["code"]->AsInt() == 1) {
                ok = true;
                data = (*answer)["data"];
            } else {
                // For example, {"code": 0, "msg": "none left"} leaves ok false and makes why "none
                // left"; a missing text becomes "".
                why = (*answer)["msg"]->OptString("");
            }
        } catch (const std::exception& e) {
            eng::Log::Exception("[ZunoAds] answer", e);
            why = e.what();
        }
    }
    if (!onDone) return;
    // The listener runs outside the reading, so its own exception never turns success into failure.
    try {
        onDone(ok, data, why);
    } catch (const std::exception& e) {
        eng::Log::Exception("[ZunoAds] answer listener", e);
    }
}

std::string ZunoAds::Address(std::string_view path) {
    return eng::HttpRequest::Address(Settings::Get(kBaseSetting), path);
}

eng::HttpFields ZunoAds::DeviceForm() {
    Client* client = Client::Ins();
    NativeModule* native = Native();
    // A missing client or native module gives an empty value, so both fields are present either
    // way.
    return {{"app_id", client ? client->Config.ZunoAppID : std::string()},
            {"udid", native ? native->GetDeviceID() : std::string()}};
}

}  // namespace GameClient
