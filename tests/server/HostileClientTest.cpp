// The reference server under clients that try to wear it down: slow connections, floods of reports,
// guessed redeem codes, bodies it does not take. Each test runs a server with small limits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/ReferenceServer.h"
#include "support/TempFolder.h"

using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// A reference server on a free loopback port with the limits a test sets.
class LimitedServer {
  public:
    explicit LimitedServer(const std::function<void(refserver::ServerOptions&)>& tune)
        : server_(Options(tune)), port_(server_.Start()) {}

    int Port() const { return port_; }
    refserver::ServerDb& Db() { return server_.Db(); }
    std::filesystem::path DbFile() const { return dir_ / "server.db"; }
    bool Logged(std::string_view part) {
        std::lock_guard lock(logMutex_);
        return std::any_of(log_.begin(), log_.end(),
                           [&](auto& line) { return line.find(part) != line.npos; });
    }
    Json Api(const std::string& action, const Json& p) {
        httplib::Client http("127.0.0.1", port_);
        auto res = http.Post("/api", httplib::Params{{"A", action}, {"P", p.dump()}});
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }

  private:
    refserver::ServerOptions Options(const std::function<void(refserver::ServerOptions&)>& tune) {
        refserver::ServerOptions options;
        options.dbFile = dir_ / "server.db";
        options.keepAliveSeconds = 1;
        options.logSink = [this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        tune(options);
        return options;
    }

    testsupport::TempFolder dir_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    refserver::ReferenceServer server_;
    int port_;
};

// Connections from one loopback address that start a request and then send one more header line
// every `interval`, never finishing it: each read comes well within any per-read time-out.
class SlowClients {
  public:
    SlowClients(int port, const char* from, int count, std::chrono::milliseconds interval)
        : interval_(interval) {
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            inet_pton(AF_INET, from, &addr.sin_addr);
            EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << from;
            addr.sin_port = htons(static_cast<uint16_t>(port));
            inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
            EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            Send(fd, "POST /api HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            conns_.push_back({fd, false, {}});
        }
        thread_ = std::thread([this] { Trickle(); });
    }
    ~SlowClients() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
        for (auto& c : conns_) ::close(c.fd);
    }

    // Waits until the server has closed `n` of the connections; false when it has not after `limit`.
    bool WaitUntilClosed(int n, std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return closed_ >= n; });
    }
    int Closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    // What the server answered on each connection it closed.
    std::vector<std::string> Answers() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> answers;
        for (auto& c : conns_)
            if (c.closed) answers.push_back(c.answer);
        return answers;
    }

  private:
    struct Connection {
        int fd;
        bool closed = false;
        std::string answer;
    };
    static bool Send(int fd, std::string_view text) {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    void Trickle() {
        auto nextLine = std::chrono::steady_clock::now() + interval_;
        for (int line = 0;; ++line) {
            std::vector<pollfd> fds;
            for (auto& c : conns_) fds.push_back({c.fd, static_cast<short>(c.closed ? 0 : POLLIN), 0});
            ::poll(fds.data(), fds.size(), 20);
            std::lock_guard lock(mutex_);
            if (stop_) return;
            bool sendLine = std::chrono::steady_clock::now() >= nextLine;
            if (sendLine) nextLine += interval_;
            for (size_t i = 0; i < conns_.size(); ++i) {
                Connection& c = conns_[i];
                if (c.closed) continue;
                bool gone = false;
                if (fds[i].revents) {
                    char buffer[512];
                    ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n > 0) c.answer.append(buffer, static_cast<size_t>(n));
                    gone = n == 0 || (n < 0 && errno != EAGAIN);
                }
                if (!gone && sendLine) gone = !Send(c.fd, "X-Line-" + std::to_string(line) + ": slow\r\n");
                if (gone) {
                    c.closed = true;
                    ++closed_;
                    changed_.notify_all();
                }
            }
        }
    }

    std::chrono::milliseconds interval_;
    std::vector<Connection> conns_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int closed_ = 0;
    bool stop_ = false;
};

TEST(HostileClients, SlowConnectionsAreCappedPerAddressAndOthersAreStillServed) {
    LimitedServer server([](refserver::ServerOptions& o) {
        o.connections.perAddress = 4;
        o.connections.requestDeadline = 60s;  // only the cap is at work here
    });
    SlowClients slow(server.Port(), "127.0.0.2", 40, 200ms);
    ASSERT_TRUE(slow.WaitUntilClosed(36, 20s)) << slow.Closed() << " of 40 refused";
    EXPECT_TRUE(server.Logged("connections from 127.0.0.2 refused: 4 open from there"));

    httplib::Client http("127.0.0.1", server.Port());
    http.set_read_timeout(5, 0);
    auto start = std::chrono::steady_clock::now();
    auto res = http.Post("/api", httplib::Params{{"A", "Client.Alive"}, {"P", R"({"sessionId":"s1"})"}});
    auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(res) << "no answer while slow clients hold their connections";
    EXPECT_EQ(Json::parse(res->body)["P"], true);
    std::printf("Client.Alive answered in %lld ms beside 40 slow connections\n",
                static_cast<long long>(took.count()));
    EXPECT_EQ(slow.Closed(), 36);  // the four admitted are still being waited for
}

TEST(HostileClients, ARequestMustArriveWholeWithinTheDeadline) {
    LimitedServer server([](refserver::ServerOptions& o) { o.connections.requestDeadline = 700ms; });
    SlowClients slow(server.Port(), "127.0.0.1", 3, 100ms);
    ASSERT_TRUE(slow.WaitUntilClosed(3, 20s)) << slow.Closed() << " of 3 closed";
    for (const auto& answer : slow.Answers()) EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
    EXPECT_TRUE(server.Logged("closed: request not complete within 700 ms"));
    // A request that comes at once is served as before.
    EXPECT_EQ(server.Api("Client.Alive", {{"sessionId", "s"}})["P"], true);
}

Json Records(int count, size_t nameLength, const std::string& uid = "") {
    Json logs = Json::array();
    for (int i = 0; i < count; ++i) {
        Json record = {{"type", "login"}, {"time", i}, {"sid", "s"}, {"name", std::string(nameLength, 'n')}};
        if (!uid.empty()) record["uid"] = uid;
        logs.push_back(record);
    }
    return logs;
}

TEST(HostileClients, ReportsAreBoundedInSizeAndInRatePerDevice) {
    LimitedServer server([](refserver::ServerOptions& o) {
        o.maxRecordBytes = 300;
        o.maxReportBytes = 4000;
        o.reportsPerMinute = 2;
    });
    // A record over the limit is skipped, the others are kept; a report over the limit is refused.
    Json mixed =
        server.Api("Client.Report", {{"logs", {Records(1, 10)[0], Records(1, 400)[0]}}, {"time", 1}});
    EXPECT_EQ(mixed["P"]["accepted"], 1) << mixed.dump();
    EXPECT_EQ(mixed["P"]["skipped"], 1);
    EXPECT_EQ(server.Api("Client.Report", {{"logs", Records(20, 250)}, {"time", 1}})["E"],
              "Report too large");

    // The device is the report's "udid", else its records' "uid", else the client's address (which
    // has sent one report above; the refused one was not read far enough to count).
    struct Case {
        Json p;
        bool taken;
    } cases[] = {
        {{{"logs", Records(1, 5)}, {"udid", "d1"}, {"appId", "a"}}, true},
        {{{"logs", Records(1, 5, "d1")}}, true},
        {{{"logs", Records(1, 5)}, {"udid", "d1"}, {"appId", "a"}}, false},
        {{{"logs", Records(1, 5, "d2")}}, true},
        {{{"logs", Records(1, 5)}}, true},
        {{{"logs", Records(1, 5)}}, false},
    };
    for (const auto& c : cases) {
        Json answer = server.Api("Client.Report", c.p);
        if (c.taken)
            EXPECT_EQ(answer["P"]["accepted"], 1) << c.p.dump() << " " << answer.dump();
        else
            EXPECT_EQ(answer["E"], "Too many reports") << c.p.dump() << " " << answer.dump();
    }
}

int64_t StoredReports(refserver::ServerDb& db, const char* where) {
    auto lock = db.Lock();
    auto st = db.Prepare(std::string("SELECT COUNT(*) FROM report_logs WHERE ") + where);
    st.Step();
    return st.Int(0);
}

TEST(HostileClients, TheStoreStaysWithinItsQuotaByDroppingTheOldestReports) {
    constexpr int64_t kQuota = 300 << 10;
    LimitedServer server([](refserver::ServerOptions& o) {
        o.storeQuotaBytes = kQuota;
        o.maxReportBytes = 600 << 10;
        o.reportsPerMinute = 0;
    });
    ASSERT_LT(server.Db().BytesInUse(), kQuota / 2) << "the empty store alone is near the quota";
    // 1.2 MB of records, each report's stamped with its number in "time".
    for (int report = 0; report < 40; ++report) {
        Json logs = Records(8, 3800);
        for (auto& record : logs) record["time"] = report;
        Json answer = server.Api("Client.Report", {{"logs", logs}, {"time", report}});
        ASSERT_EQ(answer["P"]["accepted"], 8) << report << " " << answer.dump();
    }
    EXPECT_LE(server.Db().BytesInUse(), kQuota);
    {
        // On disk too, once the write-ahead log is folded in.
        auto lock = server.Db().Lock();
        server.Db().Prepare("PRAGMA wal_checkpoint(TRUNCATE)").Step();
    }
    EXPECT_LE(std::filesystem::file_size(server.DbFile()), static_cast<uintmax_t>(kQuota) + (64 << 10));
    EXPECT_EQ(StoredReports(server.Db(), "time = 39"), 8);  // the newest are all there
    EXPECT_EQ(StoredReports(server.Db(), "time = 0"), 0);   // the oldest made room
    EXPECT_TRUE(server.Logged("oldest report records dropped"));

    // One report that does not fit even in an emptied store is refused whole; the others stay.
    int64_t before = StoredReports(server.Db(), "1");
    Json huge = server.Api("Client.Report", {{"logs", Records(100, 3800)}, {"time", 99}});
    EXPECT_EQ(huge["E"], "Store full") << huge.dump().substr(0, 200);
    EXPECT_EQ(StoredReports(server.Db(), "1"), before);
}

TEST(HostileClients, RedeemAttemptsAreLimitedPerDevice) {
    LimitedServer server([](refserver::ServerOptions& o) { o.redeemAttemptsPerMinute = 3; });
    {
        auto lock = server.Db().Lock();
        server.Db()
            .Prepare("INSERT INTO redeem_codes(code, coins, diamonds, uses_left) VALUES('GOOD', 10, 0, 9)")
            .Run();
    }
    auto use = [&](const char* code, const char* uid) {
        return server.Api("Client.UseRedeemCode",
                          {{"appId", "a"}, {"uid", uid}, {"code", code}, {"lang", "en"}});
    };
    for (const char* guess : {"AAAA", "AAAB", "AAAC"})
        EXPECT_EQ(use(guess, "u1")["E"], "This code does not exist.");
    EXPECT_EQ(use("GOOD", "u1")["E"], "Too many attempts. Please try again in a minute.");
    EXPECT_EQ(use("GOOD", "u2")["P"], Json::parse(R"([["coin",10]])"));
}

// A multipart body is refused in each service's own answer form, and the connection it came on is
// not confused by the unread rest of it.
TEST(HostileClients, MultipartBodiesAreRefusedInEachServicesAnswerForm) {
    LimitedServer server([](refserver::ServerOptions&) {});
    httplib::Client http("127.0.0.1", server.Port());
    httplib::MultipartFormDataItems items = {
        {"A", "Client.Alive", "", ""},
        {"P", R"({"sessionId":"s"})", "", ""},
        {"file", std::string(20000, 'x'), "a.bin", "application/octet-stream"}};
    struct Case {
        const char* path;
        const char* key;  // the member that carries the refusal
    } cases[] = {
        {"/api", "E"},
        {"/api/update/check", "E"},
        {"/ucenter/user/login_with_username", "msg"},
        {"/ucenter/user/register_with_username", "msg"},
        {"/api/Adv/get_adv", "msg"},
        {"/feedback", nullptr},
    };
    for (const auto& c : cases) {
        auto res = http.Post(c.path, items);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 400) << c.path << " " << res->body;
        if (!c.key) {
            EXPECT_NE(res->body.find("<html>"), std::string::npos) << res->body;
            continue;
        }
        Json body = Json::parse(res->body, nullptr, false);
        EXPECT_TRUE(body[c.key].is_string()) << c.path << " " << res->body;
        EXPECT_NE(body.value("code", 0), 500) << c.path;
    }
    auto after = http.Post("/api", httplib::Params{{"A", "Client.Alive"}, {"P", R"({"sessionId":"s"})"}});
    ASSERT_TRUE(after);
    EXPECT_EQ(Json::parse(after->body)["P"], true);
}

}  // namespace
