// httplib's server, held to account for its connections. A per-read time-out lets a client that sends
// a byte now and then keep a worker for ever, and a fixed pool of workers lets a handful of such
// clients stop all service. Here each request must arrive whole within a deadline, one client address
// holds at most so many connections and the server so many in all (more are answered 503 and
// closed), and there is a worker for every connection admitted, so slow clients never queue others.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace refserver {

struct ConnectionLimits {
    // From a request's first byte until its head and body are read.
    std::chrono::milliseconds requestDeadline{10000};
    int perAddress = 32;
    int total = 128;
};

class GuardedHttpServer : public httplib::Server {
  public:
    GuardedHttpServer(ConnectionLimits limits, std::function<void(std::string_view)> log);

    // httplib listens with a queue of 5 waiting connections; a burst of clients beyond that has its
    // handshakes dropped, which costs each of them a second. Call after binding.
    void WidenListenQueue();

    // Asked by a handler that answers before reading the whole body: the rest of the body must not be
    // read as the next request, so the connection ends after this answer.
    static void CloseAfterAnswer(httplib::Response& res);

  private:
    bool process_and_close_socket(socket_t sock) override;
    void Serve(socket_t sock, const std::string& address);
    bool Admit(const std::string& address);
    void Release(const std::string& address);
    bool Running() const { return svr_sock_ != INVALID_SOCKET; }

    ConnectionLimits limits_;
    std::function<void(std::string_view)> log_;
    std::mutex mutex_;
    struct Peer {
        int open = 0;
        bool refusing = false;
    };
    std::unordered_map<std::string, Peer> peers_;  // client addresses with connections open
    int total_ = 0;
    bool refusingAll_ = false;
};

}  // namespace refserver
