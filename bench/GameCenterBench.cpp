// The platform centre's share of a frame: eng::Net::Main().Poll() plus KaloGameCenter::Update with a
// report held in flight by the server and a heartbeat every second, against the idle frame's network
// work (Poll with nothing pending) and a started but offline centre. Budget: under 0.5% of a 60 Hz
// frame, 83 µs.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "client/Settings.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/prefs/Preferences.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "support/LoopbackHttpServer.h"

namespace {

using KaloPlugin::KaloGameCenter;

class BenchIdentity : public KaloPlugin::KaloGameConfig {
  public:
    std::string AppID() const override { return "0123456789abcdef0123456789abcdef"; }
    std::string UDID() const override { return "bench"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "1.-1"; }
    KaloPlugin::Data::Json::JObjectPtr DeviceInfo() const override { return nullptr; }
};

// Holds every report until it is destroyed; answers heartbeats at once.
struct HoldingServer {
    testsupport::LoopbackHttpServer server{[](httplib::Server& s, testsupport::LoopbackHttpServer& self) {
        s.set_keep_alive_timeout(1);
        s.Post("/api", [&self](const httplib::Request& req, httplib::Response& res) {
            if (req.get_param_value("A") == "Client.Report") self.Hold(std::chrono::hours(1));
            res.set_content(R"({"P":true})", "application/json");
        });
    }};
    std::string Url() const { return server.Url(""); }
};

void StartCentre(const std::string& base, int heartbeat) {
    eng::Log::SetEcho(false);
    static auto prefsFile = std::filesystem::temp_directory_path() / "gaprush-bench-gamecenter-prefs.json";
    eng::Preferences::OpenMain(prefsFile).DeleteAll();
    eng::Preferences::Main().SetInt(KaloGameCenter::PREF_HB_INTERVAL, heartbeat);
    GameClient::Settings::Override("platformBaseUrl", base);
    KaloGameCenter::ResetForTest();
    KaloGameCenter::Init(std::make_shared<BenchIdentity>());
}

void BM_IdleFrameNetPoll(benchmark::State& state) {
    KaloGameCenter::ResetForTest();
    for (auto _ : state) eng::Net::Main().Poll();
}
BENCHMARK(BM_IdleFrameNetPoll);

void BM_FrameOfflineCentre(benchmark::State& state) {
    StartCentre("", 1);
    for (auto _ : state) {
        eng::Net::Main().Poll();
        KaloGameCenter::Update(1.0f / 60);
    }
    state.counters["pending"] = static_cast<double>(eng::Net::Main().PendingCount());
    KaloGameCenter::ResetForTest();
}
BENCHMARK(BM_FrameOfflineCentre);

void BM_FrameReportInFlightWithHeartbeat(benchmark::State& state) {
    HoldingServer server;
    StartCentre(server.Url(), 1);
    KaloGameCenter::Update(1.0f / 60);  // the report goes out and is held
    uint64_t frames = 0;
    for (auto _ : state) {
        eng::Net::Main().Poll();
        KaloGameCenter::Update(1.0f / 60);
        ++frames;
    }
    state.counters["inFlight"] = KaloGameCenter::ReportInFlight() ? 1 : 0;
    state.counters["heartbeats"] = static_cast<double>(frames / 60);
    KaloGameCenter::ResetForTest();  // cancels the held report before the server goes
    eng::Net::Main().Poll();
}
BENCHMARK(BM_FrameReportInFlightWithHeartbeat)->MinTime(1.0);

}  // namespace
