// Platform server answers as they reach the platform centre: the envelope's reading of the body, then
// what a report's answer does to the queue, the heartbeat and the configuration. The first byte picks
// the HTTP status; the rest is the body. No request ever goes out (the frame loop's Poll is never run).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "client/Settings.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "platform/gamecenter/KaloGameCenter.h"

namespace {

class Identity : public KaloPlugin::KaloGameConfig {
  public:
    std::string AppID() const override { return "0123456789abcdef0123456789abcdef"; }
    std::string UDID() const override { return "fuzz"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "1.-1"; }
    KaloPlugin::Data::Json::JObjectPtr DeviceInfo() const override { return nullptr; }
};

bool Setup() {
    eng::Log::SetEcho(false);
    eng::Preferences::OpenMain(std::filesystem::temp_directory_path() / "gaprush-fuzz-gamecenter-prefs.json");
    // A closed port: the report is "sent" but never polled, so it stays in flight.
    GameClient::Settings::Override("platformBaseUrl", "http://127.0.0.1:9");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    using KaloPlugin::KaloGameCenter;
    KaloGameCenter::ResetForTest();
    eng::Preferences::Main().DeleteAll();
    KaloGameCenter::Init(std::make_shared<Identity>());
    KaloGameCenter::Update(0.016f);

    eng::HttpResponse response;
    response.ok = size == 0 || data[0] != 0xff;
    response.status = size > 0 && data[0] >= 0xf0 ? 500 : 200;
    if (!response.ok) response.errorText = "reset";
    if (size > 0) response.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    KaloGameCenter::InterpretAnswer(response, KaloGameCenter::OnReportAnswer);
    // Whatever came back, the records are either delivered or still queued, and the state is usable.
    if (!KaloGameCenter::ReportInFlight() && KaloGameCenter::WaitingLogCount() > 1) __builtin_trap();
    KaloGameCenter::SetTodayValid();
    (void)KaloGameCenter::FeedBackURL();
    eng::Preferences::Main().DeleteAll();
    return 0;
}
