#include "server/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace refserver {

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// How soon a connection waiting on its client notices that the server stops.
constexpr Millis kStopCheck{100};
// Workers beyond the connection cap, so that refusals are answered at once even when it is reached.
constexpr size_t kRefusalWorkers = 4;

constexpr std::string_view kRefused =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\nRetry-After: 5\r\n\r\n";
constexpr std::string_view kTooSlow =
    "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The answer of a connection that is given up: written if the socket takes it now, never waited for.
void SendAndForget(socket_t sock, std::string_view text) {
    [[maybe_unused]] ssize_t n = ::send(sock, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::string AddressText(const sockaddr_storage& addr, int* port) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        if (port) *port = ntohs(in.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        if (port) *port = ntohs(in6.sin6_port);
    }
    return text;
}

std::string PeerAddress(socket_t sock, int* port = nullptr) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return "?";
    return AddressText(addr, port);
}

Millis ToMillis(time_t sec, time_t usec) {
    return Millis(sec * 1000 + usec / 1000);
}

// One connection's bytes, read through a buffer. Every wait is bounded by the per-read time-out and,
// while a request is being read, by that request's deadline; once the deadline has passed the client
// is told 408 and the stream refuses all further reading and writing.
class RequestStream final : public httplib::Stream {
  public:
    RequestStream(socket_t sock, const std::atomic<socket_t>& listener, Millis readTimeout,
                  Millis writeTimeout)
        : sock_(sock), listener_(listener), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

    // Waits up to `idle` for the next request to begin; from its first byte it has `deadline` to arrive.
    bool AwaitRequest(Millis idle, Millis deadline) {
        deadline_ = Clock::time_point::max();
        if (!Buffered() && !WaitFor(POLLIN, Clock::now() + idle)) return false;
        deadline_ = Clock::now() + deadline;
        return true;
    }
    bool Expired() const { return expired_; }
    // A read timed out or failed: what is left of the request cannot be told from a next one.
    bool ReadFailed() const { return readFailed_; }

    bool is_readable() const override { return Buffered() || WaitToRead(); }
    bool is_writable() const override { return !expired_ && WaitFor(POLLOUT, Clock::now() + writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (expired_) return -1;
        if (!Buffered()) {
            ssize_t n = WaitToRead() ? ::recv(sock_, buffer_, sizeof buffer_, 0) : -1;
            if (n <= 0) {
                readFailed_ = true;
                return n;
            }
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    // All of it, or -1.
    ssize_t write(const char* ptr, size_t size) override {
        size_t sent = 0;
        while (sent < size) {
            if (!is_writable()) return -1;
            ssize_t n = ::send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
            if (n > 0) sent += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = PeerAddress(sock_, &port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        ip = getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &length) == 0 ? AddressText(addr, &port)
                                                                                  : "?";
    }
    socket_t socket() const override { return sock_; }

  private:
    bool Buffered() const { return begin_ < end_; }

    bool WaitToRead() const {
        auto until = std::min(deadline_, Clock::now() + readTimeout_);
        if (WaitFor(POLLIN, until)) return true;
        if (until == deadline_ && !expired_) {
            expired_ = true;
            SendAndForget(sock_, kTooSlow);
        }
        return false;
    }

    // True when the socket is ready (or has failed, which the next call reports) before `until`.
    bool WaitFor(short events, Clock::time_point until) const {
        pollfd fd{sock_, events, 0};
        while (listener_ != INVALID_SOCKET) {
            auto left = std::chrono::ceil<Millis>(until - Clock::now());
            if (left.count() < 0) return false;
            int ready = ::poll(&fd, 1, static_cast<int>(std::min(left, kStopCheck).count()));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
            if (ready == 0 && left <= kStopCheck) return false;
        }
        return false;
    }

    socket_t sock_;
    const std::atomic<socket_t>& listener_;
    Millis readTimeout_, writeTimeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    mutable bool expired_ = false;
    bool readFailed_ = false;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};

// The close request of the answer being made on this thread's connection.
thread_local bool* closeRequested = nullptr;

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits, std::function<void(std::string_view)> log)
    : limits_(limits), log_(std::move(log)) {
    limits_.perAddress = std::max(1, limits_.perAddress);
    limits_.total = std::max(1, limits_.total);
    size_t workers = static_cast<size_t>(limits_.total) + kRefusalWorkers;
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

void GuardedHttpServer::WidenListenQueue() {
    // Listening again on a listening socket only changes the length of its queue.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

void GuardedHttpServer::CloseAfterAnswer(httplib::Response& res) {
    res.set_header("Connection", "close");
    if (closeRequested) *closeRequested = true;
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    std::string address = PeerAddress(sock);
    if (Admit(address)) {
        Serve(sock, address);
        Release(address);
    } else {
        SendAndForget(sock, kRefused);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

void GuardedHttpServer::Serve(socket_t sock, const std::string& address) {
    RequestStream stream(sock, svr_sock_, ToMillis(read_timeout_sec_, read_timeout_usec_),
                         ToMillis(write_timeout_sec_, write_timeout_usec_));
    bool closeAsked = false;
    closeRequested = &closeAsked;
    for (size_t left = keep_alive_max_count_; left > 0 && Running(); --left) {
        if (!stream.AwaitRequest(std::chrono::seconds(keep_alive_timeout_sec_), limits_.requestDeadline))
            break;
        bool clientCloses = false;
        bool answered = process_request(stream, left == 1, clientCloses, nullptr);
        if (stream.Expired()) {
            log_("connection from " + address + " closed: request not complete within " +
                 std::to_string(limits_.requestDeadline.count()) + " ms");
            break;
        }
        if (!answered || clientCloses || closeAsked || stream.ReadFailed()) break;
    }
    closeRequested = nullptr;
}

// Refusals are logged once per spell, not once per connection.
bool GuardedHttpServer::Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (total_ >= limits_.total) {
        if (!refusingAll_) log_("connections refused: " + std::to_string(total_) + " open in all");
        refusingAll_ = true;
        return false;
    }
    Peer& peer = peers_[address];
    if (peer.open >= limits_.perAddress) {
        if (!peer.refusing)
            log_("connections from " + address + " refused: " + std::to_string(peer.open) +
                 " open from there");
        peer.refusing = true;
        return false;
    }
    ++peer.open;
    ++total_;
    return true;
}

void GuardedHttpServer::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --total_;
    refusingAll_ = false;
    auto it = peers_.find(address);
    if (it == peers_.end()) return;
    it->second.refusing = false;
    if (--it->second.open == 0) peers_.erase(it);
}

}  // namespace refserver
