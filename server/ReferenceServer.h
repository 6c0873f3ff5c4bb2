// The reference platform server: one HTTP listener speaking the platform envelope (/api), the update
// check and its patch files, the account service, the promotion-ad server and the feedback page, all
// kept in one SQLite file. Used by `gaprush-server` and, in-process on a free loopback port, by tests.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "server/ServerContext.h"
#include "server/ServerDb.h"

namespace refserver {

class ReferenceServer {
  public:
    explicit ReferenceServer(ServerOptions options);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // Binds host:port (port 0: a free one) and serves on a background thread; returns the port, or -1.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    // Binds and serves on the calling thread until Stop (from another thread or a signal).
    bool Run(const std::string& host, int port);
    void Stop();

    int Port() const { return port_; }
    // http://host:port, or the configured public address.
    const std::string& BaseUrl() const { return ctx_->publicUrl; }
    ServerDb& Db() { return *db_; }

  private:
    bool Bind(const std::string& host, int port);

    std::unique_ptr<ServerDb> db_;
    std::unique_ptr<ServerContext> ctx_;
    GuardedHttpServer server_;
    std::thread thread_;
    int port_ = -1;
};

// The command line of gaprush-server (serving and the store sub-commands); returns the exit code.
int ServerMain(int argc, char** argv);

}  // namespace refserver
