// What Net::Poll costs the frame loop: with nothing pending (most frames), and with one request in
// flight to a loopback server that holds its answer, beside an empty function call as the peer.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/net/Net.h"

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
class HoldingServer {
public:
    HoldingServer() {
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_; });
            res.set_content("done", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~HoldingServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/hold"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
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
