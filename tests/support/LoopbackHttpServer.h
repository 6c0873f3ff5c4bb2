// A real HTTP server on 127.0.0.1 and a free port, for tests of code that talks to servers.
// Routes are registered in the set-up function before the server starts; handlers that must hang
// (slow answers) wait through Hold(), which returns as soon as the server is shutting down, so a
// test never waits for a sleeping handler at its end.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&, LoopbackHttpServer&)>& setup);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;

    // Waits up to `duration` or until the server stops; false when it is stopping.
    bool Hold(std::chrono::milliseconds duration);
    // Opens the gate that WaitForGate() waits on (at most until the server stops).
    void OpenGate();
    bool WaitForGate();

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool gateOpen_ = false;
};

// A loopback port with nothing listening on it.
int ClosedLoopbackPort();

}  // namespace testsupport
