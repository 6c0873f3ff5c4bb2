/*
 * Runs an httplib server on a background thread whose handlers can block until a timeout, an
 * opened gate or shutdown. All waits share one mutex and one condition variable. The destructor
 * raises the stop flag before stopping and joining, so blocked handlers return and the join can
 * finish.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

LoopbackHttpServer::LoopbackHttpServer(
    const std::function<void(httplib::Server&, LoopbackHttpServer&)>& setup) {
    // Set-up runs before the port is bound, so handlers may capture the server, but Port() still
    // gives -1 here.
    setup(server_, *this);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so a quick test could otherwise never end.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackHttpServer::Hold(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value: an undisturbed 50 ms hold gives true, a shutdown
    // gives false at once.
    return !wake_.wait_for(lock, duration, [this] { return stopping_; });
}

void LoopbackHttpServer::OpenGate() {
    {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
    }
    wake_.notify_all();
}

bool LoopbackHttpServer::WaitForGate() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return gateOpen_ || stopping_; });
    // Shutdown wins even when the gate is open.
    return !stopping_;
}

int ClosedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);  // bound but never listening: connecting is refused
    return port;
}

}  // namespace testsupport
