// What Net::Poll costs the frame loop: with nothing pending (most frames), and with one request in
// flight to a loopback server that holds its answer, beside an empty function call as the peer.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>

#include "engine/net/Net.h"
#include "support/LoopbackHttpServer.h"

namespace {

[[gnu::noinline]] void EmptyFunction() {
    benchmark::ClobberMemory();
}

void BM_EmptyCallPeer(benchmark::State& state) {
    for (auto _ : state) EmptyFunction();
}
BENCHMARK(BM_EmptyCallPeer);

void BM_NetPollIdle(benchmark::State& state) {
    eng::Net net;
    for (auto _ : state) {
        net.Poll();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NetPollIdle);

// A server whose one route answers only when the benchmark is over.
struct HoldingServer {
    testsupport::LoopbackHttpServer server{[](httplib::Server& s, testsupport::LoopbackHttpServer& self) {
        s.Get("/hold", [&self](const httplib::Request&, httplib::Response& res) {
            self.Hold(std::chrono::hours(1));
            res.set_content("done", "text/plain");
        });
    }};
    std::string Url() const { return server.Url("/hold"); }
};

void BM_NetPollOneInFlight(benchmark::State& state) {
    HoldingServer server;
    eng::Net net;
    bool answered = false;
    auto request =
        net.Send(eng::HttpRequest::Get(server.Url()), [&](const eng::HttpResponse&) { answered = true; });
    // Let the connection and the request go out first: the loop then measures the waiting frames.
    for (int i = 0; i < 200; ++i) {
        net.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (auto _ : state) {
        net.Poll();
        benchmark::ClobberMemory();
    }
    if (answered || net.PendingCount() != 1) state.SkipWithError("the request did not stay in flight");
    request.Cancel();
}
BENCHMARK(BM_NetPollOneInFlight);

}  // namespace
