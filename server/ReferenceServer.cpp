/*
 * Joins the store, the shared context and the HTTP listener, and runs the listener on a background
 * thread or on the caller's. Limits and routes are set during construction, before a socket is
 * bound. Start and Run both go through Bind, which settles the port and public address, and then
 * enter the accept loop. Stop ends that loop and, after Start, waits for its thread.
 */
#include "server/ReferenceServer.h"

#include <chrono>

namespace refserver {

// Members are built in the order of their declaration and destroyed in reverse, so the database
// and context outlive the server whose callbacks use them.
ReferenceServer::ReferenceServer(ServerOptions options)
    : db_(std::make_unique<ServerDb>(options.dbFile)),
      ctx_(std::make_unique<ServerContext>(options, *db_)),
      server_(options.connections, [this](std::string_view line) { ctx_->Log(line); }) {
    server_.set_payload_max_length(options.maxBodyBytes);
    server_.set_read_timeout(10, 0);
    server_.set_write_timeout(10, 0);
    server_.set_keep_alive_timeout(options.keepAliveSeconds);
    RegisterPlatformApi(server_, *ctx_);
    RegisterUpdateApi(server_, *ctx_);
    RegisterAccountApi(server_, *ctx_);
    RegisterPromoAdApi(server_, *ctx_);
    RegisterFeedbackPage(server_, *ctx_);
    server_.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            ctx_->Log(req.method + " " + LogSafe(req.path) + " 500");
            res.status = 500;
            res.set_content("{\"E\":\"Server error\"}", "application/json");
        });
}

ReferenceServer::~ReferenceServer() {
    // Destroying a std::thread that is still joinable would terminate the program.
    Stop();
}

bool ReferenceServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        port_ = server_.bind_to_any_port(host);
    } else {
        port_ = server_.bind_to_port(host, port) ? port : -1;
    }
    if (port_ <= 0) return false;
    server_.WidenListenQueue();
    // Uses `port_` rather than `port`, which is 0 when a free port was asked for.
    if (ctx_->publicUrl.empty()) ctx_->publicUrl = "http://" + host + ":" + std::to_string(port_);
    return true;
}

int ReferenceServer::Start(const std::string& host, int port) {
    if (!Bind(host, port)) return -1;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return port_;
}

bool ReferenceServer::Run(const std::string& host, int port) {
    if (!Bind(host, port)) return false;
    ctx_->Log("listening on " + ctx_->publicUrl);
    return server_.listen_after_bind();
}

void ReferenceServer::Stop() {
    if (!thread_.joinable()) {
        server_.stop();
        return;
    }
    server_.stop();
    thread_.join();
}

}  // namespace refserver
