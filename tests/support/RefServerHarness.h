// The reference server in-process on a free loopback port, with its own scratch database, for tests
// of the server and of the client code that talks to it. Header-only: only the tests that link the
// server's core include it.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "server/ReferenceServer.h"

namespace testsupport {

class RefServerHarness {
  public:
    // The server waits keepAliveSeconds for a connection's request, the first one included: with 0 a
    // request that arrives a moment after its connection (a loaded machine, the game's loop sending a
    // frame later) is dropped. One second costs each test up to a second at its stop.
    explicit RefServerHarness(int keepAliveSeconds = 1)
        : dir_(MakeDir()), server_(Options(keepAliveSeconds)) {
        if (server_.Start("127.0.0.1", 0) <= 0) throw std::runtime_error("reference server did not start");
    }
    ~RefServerHarness() {
        server_.Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RefServerHarness(const RefServerHarness&) = delete;
    RefServerHarness& operator=(const RefServerHarness&) = delete;

    refserver::ReferenceServer& Server() { return server_; }
    refserver::ServerDb& Db() { return server_.Db(); }
    const std::string& BaseUrl() const { return server_.BaseUrl(); }
    int Port() const { return server_.Port(); }
    std::filesystem::path DbFile() const { return dir_ / "server.db"; }
    const std::filesystem::path& Dir() const { return dir_; }
    // The request log lines so far.
    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    // Runs a gaprush-server sub-command against this server's database.
    int Command(std::vector<std::string> args) {
        args.insert(args.begin(), "gaprush-server");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return refserver::ServerMain(static_cast<int>(argv.size()), argv.data());
    }

  private:
    static std::filesystem::path MakeDir() {
        static std::atomic<int> counter{0};
        auto dir = std::filesystem::temp_directory_path() /
                   ("gaprush-refserver-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    refserver::ServerOptions Options(int keepAliveSeconds) {
        refserver::ServerOptions options;
        options.dbFile = dir_ / "server.db";
        options.keepAliveSeconds = keepAliveSeconds;
        options.logSink = [this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        return options;
    }

    std::filesystem::path dir_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    refserver::ReferenceServer server_;
};

}  // namespace testsupport
