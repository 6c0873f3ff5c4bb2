/*
 * Checks the platform session centre: which session a start continues or opens, how log records
 * are queued, sent and kept after failures, when heartbeats go out, and how server answers are
 * read. Records are written to preferences first, go out in batches from Update, and leave the
 * stored queue once an answer settles them; answers arrive through Net's Poll. The tests therefore
 * look at three places: the stored queue, the requests the server saw, and the centre's own state.
 * Answers come from a scripted loopback server or from the reference server with its database.
 * ResetForTest with the preferences left alone plays the part of a process restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

#include "app/ClientModules.h"
#include "client/Client.h"
#include "client/Settings.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/prefs/Preferences.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefServerHarness.h"
#include "support/ScratchDataDir.h"
#include "support/TimeFixtures.h"

using namespace std::chrono_literals;
using KaloPlugin::KaloGameCenter;
using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JArrayPtr;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JTokenPtr;

namespace {

// Some expected JSON texts spell this number out as 1700000000 and have to change along with it.
constexpr int64_t kNow = 1'700'000'000;

// The two public fields can be changed by a test before Init, which is how the escaping test gets
// awkward identifiers. The other answers are fixed and turn up unchanged in the first report.
class FakeGameConfig : public KaloPlugin::KaloGameConfig {
  public:
    std::string appId = "0123456789abcdef0123456789abcdef";
    std::string udid = "device-1";
    std::string AppID() const override { return appId; }
    std::string UDID() const override { return udid; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "7.-1"; }
    JObjectPtr DeviceInfo() const override { return JObject::Parse(R"({"os":"linux"})"); }
};

// A platform server whose answers the test scripts, recording every request it gets.
class ScriptedPlatform {
  public:
    struct Seen {
        std::string action;
        JObjectPtr p;
    };
    ScriptedPlatform()
        : server_([this](httplib::Server& s, testsupport::LoopbackHttpServer&) {
              s.set_keep_alive_timeout(1);  // the first request too may come a moment after its connection //
                                            // the client's kept-alive connection must not hold the stop
              s.Post("/api",
                     [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
          }) {}
    std::string BaseUrl() const { return server_.Url(""); }
    // Answers for the coming reports, in order; once used up, reports get {"P":{"hbTime":0}}.
    void Script(std::vector<std::string> modes) {
        std::lock_guard lock(mutex_);
        modes_.assign(modes.begin(), modes.end());
    }
    // Requests seen so far (parsed on the test's thread: the document model belongs to it).
    std::vector<Seen> Requests() {
        std::lock_guard lock(mutex_);
        std::vector<Seen> seen;
        for (const auto& [a, p] : raw_) seen.push_back({a, JObject::OptParse(p)});
        return seen;
    }
    // Counts heartbeats as well as reports; a test that needs only one kind uses the overload with
    // an action.
    size_t Count() {
        std::lock_guard lock(mutex_);
        return raw_.size();
    }
    size_t Count(const std::string& action) {
        std::lock_guard lock(mutex_);
        return std::count_if(raw_.begin(), raw_.end(), [&](const auto& r) { return r.first == action; });
    }
    // While down, every request (reports and heartbeats) breaks off mid-answer, a transport failure.
    void SetDown(bool down) {
        std::lock_guard lock(mutex_);
        down_ = down;
    }

  private:
    // The request is recorded and its answer chosen in one locked step, before anything is sent. A
    // test that has seen the outcome of a request will therefore also find it in Requests. The
    // answer itself is built after the lock is released.
    void Answer(const httplib::Request& req, httplib::Response& res) {
        std::string mode = "ok";
        {
            std::lock_guard lock(mutex_);
            raw_.emplace_back(req.get_param_value("A"), req.get_param_value("P"));
            // Being down comes before the script and uses up none of its entries.
            if (down_) {
                // Only reports take a scripted entry. A heartbeat that falls between two reports
                // gets the default answer and does not shift the script.
                mode = "midclose";
            } else if (req.get_param_value("A") == "Client.Report" && !modes_.empty()) {
                mode = modes_.front();
                modes_.pop_front();
            }
        }
        if (mode == "nonjson") return res.set_content("<html>portal</html>", "text/html");
        if (mode == "array") return res.set_content("[1,2,3]", "application/json");
        // The body is 2 MiB of spaces followed by an empty object, which is still valid JSON, so
        // its size is what makes the client refuse it.
        if (mode == "huge") return res.set_content(std::string(2u << 20, ' ') + "{}", "application/json");
        if (mode == "500") {
            // The body carries an "E" text as well, so the test can see that the status decides
            // and "boom" is not taken as the server's error.
            res.status = 500;
            return res.set_content(R"({"E":"boom"})", "application/json");
        }
        if (mode == "apperror") return res.set_content(R"({"E":"Bad parameters"})", "application/json");
        if (mode == "midclose") {
            // The answer promises 1000 bytes, delivers 5 and then gives up, so the client is left
            // with a body cut short.
            res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("{\"P\":", 5);
                return false;
            });
            return;
        }
        // What follows the prefix is put into the JSON as it stands: "hb:2" becomes
        // {"P":{"hbTime":2}}, so it has to be a valid JSON value.
        if (mode.starts_with("hb:"))
            return res.set_content(R"({"P":{"hbTime":)" + mode.substr(3) + "}}", "application/json");
        if (mode == "empty") return res.set_content(R"({"P":{}})", "application/json");
        res.set_content(R"({"P":{"hbTime":0}})", "application/json");
    }

    std::mutex mutex_;
    bool down_ = false;
    std::deque<std::string> modes_;
    std::vector<std::pair<std::string, std::string>> raw_;
    // Declared last on purpose of lifetime: members are built in this order and destroyed in
    // reverse, so the mutex, script and record exist for as long as the server can call Answer.
    testsupport::LoopbackHttpServer server_;
};

// The centre, the settings and the preferences are reached through static calls, so the fixture
// resets the first two around each test. The scratch directory and the pinned clock are members
// and last for the whole test.
class KaloGameCenterTest : public testing::Test {
  protected:
    testsupport::ScratchDataDir data;
    testsupport::ScopedUnixNow clock{kNow};
    std::shared_ptr<FakeGameConfig> config = std::make_shared<FakeGameConfig>();

    void SetUp() override {
        GameClient::Settings::Reset();
        KaloGameCenter::ResetForTest();
        UseBase("");
    }
    void TearDown() override {
        KaloGameCenter::ResetForTest();
        GameClient::Settings::Reset();
    }
    // Works in the middle of a run too: the offline test gives an address after Init, and the
    // waiting records then go out to it.
    static void UseBase(const std::string& url) { GameClient::Settings::Override("platformBaseUrl", url); }
    static eng::Preferences& Prefs() { return eng::Preferences::Main(); }

    // Frames of the game loop until `done` holds.
    template <class Pred>
    static bool Frames(Pred done, float dt = 0.016f, std::chrono::milliseconds limit = 5000ms) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            eng::Net::Main().Poll();
            KaloGameCenter::Update(dt);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Both halves are needed: a report on its way may still fail and have to be sent again, and
    // records may have been added since it left.
    static bool Delivered() {
        return !KaloGameCenter::ReportInFlight() && KaloGameCenter::WaitingLogCount() == 0;
    }
    static std::vector<std::string> Types(const JArrayPtr& logs) {
        std::vector<std::string> types;
        for (const JTokenPtr& record : logs) types.push_back((*record)["type"]->OptString());
        return types;
    }
    // Reads the copy in preferences, which is what a restarted process would find.
    static JArrayPtr StoredQueue() { return JArray::OptParse(Prefs().GetString("KALO_SESSION_LOG")); }
    // The first value has the form "id,start time" and the second is the last moment the session
    // was known to be alive. Both must be stored before Init, which decides from them.
    static void StoreSession(const std::string& now, int64_t alive) {
        Prefs().SetString("KALO_SESSION_NOW", now);
        Prefs().SetString("KALO_ALIVE", std::to_string(alive));
    }
};

TEST_F(KaloGameCenterTest, FirstReportCarriesTheIdentityAndLaterOnesDoNot) {
    ScriptedPlatform platform;
    UseBase(platform.BaseUrl());
    KaloGameCenter::Init(config);
    EXPECT_EQ(KaloGameCenter::SessionID().size(), 32u);
    EXPECT_EQ(Prefs().GetString("KALO_SESSION_NOW"),
              KaloGameCenter::SessionID() + "," + std::to_string(kNow));
    // The record is stored before any frame has run, so a game that ends before the first report
    // does not lose it.
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open"}));
    ASSERT_TRUE(Frames([] { return Delivered(); }));
    EXPECT_EQ(StoredQueue()->Count(), 0);

    KaloGameCenter::SetAccount("device-1", "none");
    // SetAccount adds a login record, which makes the second report.
    ASSERT_TRUE(Frames([&] { return platform.Count() == 2 && Delivered(); }));
    auto seen = platform.Requests();
    ASSERT_EQ(seen.size(), 2u);
    const JObjectPtr& first = seen[0].p;
    EXPECT_EQ(seen[0].action, "Client.Report");
    EXPECT_EQ((*first)["appId"]->OptString(), config->appId);
    EXPECT_EQ((*first)["pkgType"]->OptString(), "desktop");
    EXPECT_EQ((*first)["pkgVersion"]->OptString(), "7.-1");
    EXPECT_EQ((*first)["udid"]->OptString(), "device-1");
    EXPECT_EQ((*first)["info"]->ToString(), R"({"os":"linux"})");
    EXPECT_EQ((*first)["time"]->OptLong(0), kNow);
    EXPECT_EQ((*first)["logs"]->ToString(),
              R"([{"type":"open","sid":")" + KaloGameCenter::SessionID() + R"(","time":1700000000}])");
    const JObjectPtr& second = seen[1].p;
    // The identity goes along until a report has been accepted. This is the second report after a
    // good first one, so it carries the logs without it.
    EXPECT_FALSE(second->Contains("appId"));
    EXPECT_EQ((*second)["logs"]->ToString(), R"([{"type":"login","time":1700000000,"sid":")" +
                                                 KaloGameCenter::SessionID() +
                                                 R"(","uid":"device-1","name":"none"}])");
}

// An earlier session goes on if its alive stamp is at most 30 s old. Beyond that it is closed at
// that stamp and a new one is opened. A stamp that cannot be right, being later than now or
// earlier than the session's start, gives no close record, and neither does a stored session that
// cannot be read.
TEST_F(KaloGameCenterTest, SessionRuleAtStart) {
    struct Case {
        const char* name;
        std::string stored;
        int64_t alive;
        bool sameSession;
        std::vector<std::string> records;
    } cases[] = {
        {"20 s away: same session", "aaaa,1699990000", kNow - 20, true, {}},
        {"30 s away: same session", "aaaa,1699990000", kNow - 30, true, {}},
        {"31 s away: closed and reopened", "aaaa,1699990000", kNow - 31, false, {"close", "open"}},
        {"alive stamp later than now", "aaaa,1699990000", kNow + 5, false, {"open"}},
        {"alive stamp before the start", "aaaa,1699990000", 1699980000, false, {"open"}},
        {"malformed stored session", "no-comma", kNow - 5, false, {"open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: reset the centre, clear the preferences so the last case's queue is
        // gone, store this case's session, and only then call Init.
        KaloGameCenter::ResetForTest();
        Prefs().DeleteAll();
        StoreSession(c.stored, c.alive);
        KaloGameCenter::Init(config);
        EXPECT_EQ(KaloGameCenter::SessionID() == "aaaa", c.sameSession);
        JArrayPtr queue = StoredQueue();
        EXPECT_EQ(Types(queue), c.records);
        if (c.records.size() == 2) {
            EXPECT_EQ((*queue)[0]->ToString(),
                      R"({"type":"close","sid":"aaaa","time":)" + std::to_string(c.alive) + "}");
            // The open record already bears the new id, while the close record above it keeps the
            // old one.
            EXPECT_EQ((*(*queue)[1])["sid"]->OptString(), KaloGameCenter::SessionID());
        }
    }
}

TEST_F(KaloGameCenterTest, ARestartMomentsAfterANewSessionContinuesIt) {
    KaloGameCenter::Init(config);
    const std::string first = KaloGameCenter::SessionID();
    // Init stamps a new session as alive at once. Without that, a restart before the first regular
    // stamp would have nothing to measure from.
    EXPECT_EQ(Prefs().GetString("KALO_ALIVE"), std::to_string(kNow));
    KaloGameCenter::ResetForTest();  // the stored preferences stay, as across a restart of the process
    eng::Clock::PinUnixNow(kNow + 3);
    KaloGameCenter::Init(config);
    EXPECT_EQ(KaloGameCenter::SessionID(), first);
    // Continuing a session adds no second open record.
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open"}));

    // Away for longer than the session interval: the first session is closed at its last stamp.
    KaloGameCenter::ResetForTest();
    // The 40 s count from kNow, because the restart at kNow + 3 left the stamp as it was. That
    // exceeds 30 s, so the close record below carries kNow.
    eng::Clock::PinUnixNow(kNow + 40);
    KaloGameCenter::Init(config);
    EXPECT_NE(KaloGameCenter::SessionID(), first);
    JArrayPtr queue = StoredQueue();
    EXPECT_EQ(Types(queue), (std::vector<std::string>{"open", "close", "open"}));
    EXPECT_EQ((*queue)[1]->ToString(),
              R"({"type":"close","sid":")" + first + R"(","time":)" + std::to_string(kNow) + "}");
}

TEST_F(KaloGameCenterTest, TransportFailureKeepsTheBatchInFrontOfNewRecords) {
    ScriptedPlatform platform;
    platform.Script({"midclose"});
    UseBase(platform.BaseUrl());
    eng::LogCapture log;
    KaloGameCenter::Init(config);
    KaloGameCenter::Update(0.016f);  // the "open" batch goes out
    // Nothing polls the network between here and the two logins, so they are certain to be added
    // while the report is still on its way.
    ASSERT_TRUE(KaloGameCenter::ReportInFlight());
    KaloGameCenter::SetAccount("u1", "one");
    KaloGameCenter::SetAccount("u2", "two");
    // The stored queue keeps the unanswered batch in front, so a crash at this point would lose
    // none of the three records.
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open", "login", "login"}));

    // The failure becomes visible only when Frames polls the network.
    ASSERT_TRUE(Frames([&] { return log.Contains("[KaloGameCenter] Report failed: "); }));
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open", "login", "login"}));
    ASSERT_TRUE(Frames([&] { return platform.Count() == 2 && Delivered(); }));
    auto seen = platform.Requests();
    JArrayPtr resent = (*seen[1].p)["logs"]->GetArray();
    ASSERT_TRUE(resent);
    // The retry merges the failed batch with the records added since into a single report, oldest
    // first.
    EXPECT_EQ(Types(resent), (std::vector<std::string>{"open", "login", "login"}));
    EXPECT_EQ((*(*resent)[1])["uid"]->OptString(), "u1");
    EXPECT_EQ((*(*resent)[2])["uid"]->OptString(), "u2");
    // The first report was not accepted, so the second has to bring the identity again.
    EXPECT_TRUE(seen[1].p->Contains("appId"));
    EXPECT_EQ(StoredQueue()->Count(), 0);
}

TEST_F(KaloGameCenterTest, ServerDownBacksOffAndThenGetsEveryRecordInOrder) {
    ScriptedPlatform platform;
    platform.SetDown(true);
    UseBase(platform.BaseUrl());
    // Stored before Init, which takes the interval up from here. Heartbeats can then fall due
    // although no report has been answered yet.
    Prefs().SetInt("KALO_HB_INTERVAL", 1);  // from an earlier run: a heartbeat every second
    eng::LogCapture log;
    KaloGameCenter::Init(config);
    // Frames of 0.1 s of game time; each waits until the network has answered, so the game time at
    // which a failure arrives is the time the request went out.
    auto frame = [] {
        KaloGameCenter::Update(0.1f);
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (eng::Net::Main().PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            eng::Net::Main().Poll();
        }
    };

    // One minute down, a record added every 10 s.
    for (int i = 0; i < 600; ++i) {
        // True for i = 50, 150, up to 550, which gives six logins, u0 to u5, in 60 s of game time.
        if (i % 100 == 50) KaloGameCenter::SetAccount("u" + std::to_string(i / 100), "none");
        frame();
    }
    // Without a backoff these would be 600 reports and 60 heartbeats.
    EXPECT_GE(platform.Count("Client.Report"), 3u);
    EXPECT_LE(platform.Count("Client.Report"), 6u);
    EXPECT_GE(platform.Count("Client.Alive"), 3u);
    EXPECT_LE(platform.Count("Client.Alive"), 6u);
    // The wait has grown past 16 s by now, but it is capped at 60 s.
    EXPECT_GT(KaloGameCenter::ReportRetryWait(), 16.f);
    EXPECT_LE(KaloGameCenter::ReportRetryWait(), 60.f);
    EXPECT_TRUE(log.Contains("[KaloGameCenter] Report failed: "));
    const std::vector<std::string> all = {"open", "login", "login", "login", "login", "login", "login"};
    EXPECT_EQ(Types(StoredQueue()), all);

    // Back up: within the current wait everything goes out, once, in order, and the backoff is over.
    platform.SetDown(false);
    size_t before = platform.Count("Client.Report");
    // 600 frames make 60 s, which covers even the longest wait, so a retry must fall inside this
    // loop.
    for (int i = 0; i < 600 && !Delivered(); ++i) frame();
    ASSERT_TRUE(Delivered());
    auto seen = platform.Requests();
    std::vector<std::vector<std::string>> delivered;
    for (const auto& request : seen)
        if (request.action == "Client.Report") delivered.push_back(Types((*request.p)["logs"]->GetArray()));
    // Exactly one more report than before: the seven records travel together and are not sent
    // twice.
    ASSERT_EQ(delivered.size(), before + 1);
    EXPECT_EQ(delivered.back(), all);
    JArrayPtr last = (*seen.back().p)["logs"]->GetArray();
    // Index 0 is the open record, so login i is found at i + 1.
    for (int i = 0; i < 6; ++i) EXPECT_EQ((*(*last)[i + 1])["uid"]->OptString(), "u" + std::to_string(i));
    EXPECT_EQ(StoredQueue()->Count(), 0);
    // A good answer clears the wait entirely instead of shortening it step by step.
    EXPECT_EQ(KaloGameCenter::ReportRetryWait(), 0.f);

    // The next record goes out on the next frame again.
    KaloGameCenter::SetTodayValid();
    frame();
    frame();
    EXPECT_TRUE(Delivered());
}

// The cases fall into two groups. If the server answered but the content is an error or has the
// wrong shape, the records count as delivered and are dropped. If the answer did not arrive whole
// or has an error status, they stay queued and are sent again.
TEST_F(KaloGameCenterTest, EachBadReportAnswerTakesItsFailurePath) {
    struct Case {
        const char* mode;
        bool kept;  // records stay queued (transport failure) or count as delivered
        const char* logLine;
    } cases[] = {
        {"nonjson", false, "[KaloGameCenter] Report error: Response format error!"},
        {"array", false, "[KaloGameCenter] Report error: Response format error!"},
        {"apperror", false, "[KaloGameCenter] Report error: Bad parameters"},
        {"huge", true, "[KaloGameCenter] Report failed: "},
        {"midclose", true, "[KaloGameCenter] Report failed: "},
        {"500", true, "[KaloGameCenter] Report failed: HTTP 500"},
    };
    ScriptedPlatform platform;
    UseBase(platform.BaseUrl());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        KaloGameCenter::ResetForTest();
        Prefs().DeleteAll();
        platform.Script({c.mode});
        // A capture per case keeps the log line of one case from ending the wait of the next, as
        // several share the same text.
        eng::LogCapture log;
        KaloGameCenter::Init(config);
        // Read before the first frame, while this case's record is still unsent, so it counts only
        // the requests of earlier cases.
        size_t before = platform.Count();
        ASSERT_TRUE(Frames([&] { return log.Contains(c.logLine); }));
        EXPECT_EQ(StoredQueue()->Count(), c.kept ? 1 : 0);
        // None of the bad answers may set a heartbeat interval.
        EXPECT_EQ(KaloGameCenter::HbInterval(), 0);
        if (!c.kept) {
            EXPECT_FALSE(KaloGameCenter::ReportInFlight());
            EXPECT_EQ(KaloGameCenter::WaitingLogCount(), 0u);
            continue;
        }
        // A later frame sends the same record again (the script is used up: this answer is good).
        ASSERT_TRUE(Frames([] { return Delivered(); }));
        auto seen = platform.Requests();
        // One failed and one good request. No heartbeat adds to the count, since the interval is
        // still 0.
        ASSERT_EQ(seen.size(), before + 2);
        EXPECT_EQ((*seen[before].p)["logs"]->ToString(), (*seen[before + 1].p)["logs"]->ToString());
        EXPECT_EQ(StoredQueue()->Count(), 0);
    }
}

TEST_F(KaloGameCenterTest, HeartbeatFollowsTheIntervalTheServerSets) {
    ScriptedPlatform platform;
    // The first report sets an interval of 2 s and the second is answered without one. The
    // heartbeat in between does not use up "empty", as only reports take from the script.
    platform.Script({"hb:2", "empty"});
    UseBase(platform.BaseUrl());
    int fired = 0;
    JObjectPtr lastConfig;
    int id = KaloGameCenter::OnConfigInited().Add([&](const JObjectPtr& c) {
        ++fired;
        lastConfig = c;
    });
    KaloGameCenter::Init(config);
    // Init announces the stored configuration itself, before any request has been made; the answer
    // to the first report brings the second announcement.
    EXPECT_EQ(fired, 1);
    JObjectPtr before = lastConfig;
    ASSERT_TRUE(Frames([] { return Delivered() && KaloGameCenter::HbInterval() == 2; }));
    EXPECT_EQ(Prefs().GetInt("KALO_HB_INTERVAL"), 2);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(lastConfig.get(), before.get());  // no "config": the same configuration again

    // One second is short of the interval, even with the small steps Frames may have added, so the
    // count stays at 1.
    KaloGameCenter::Update(1.0f);
    eng::Net::Main().Poll();
    EXPECT_EQ(platform.Count(), 1u);
    KaloGameCenter::Update(1.0f);  // 2 s: a heartbeat
    // With dt 0 the wait adds no game time, so no further heartbeat can fall due and the count
    // stops at exactly 2.
    ASSERT_TRUE(Frames([&] { return platform.Count() == 2; }, 0.0f));
    auto seen = platform.Requests();
    EXPECT_EQ(seen[1].action, "Client.Alive");
    EXPECT_EQ(seen[1].p->ToString(), R"({"sessionId":")" + KaloGameCenter::SessionID() + "\"}");

    // An answer without "hbTime" stops the heartbeat.
    KaloGameCenter::SetTodayValid();
    ASSERT_TRUE(Frames([] { return Delivered() && KaloGameCenter::HbInterval() == 0; }, 0.0f));
    size_t count = platform.Count();
    // Five seconds would have been enough for two heartbeats at the former interval of 2 s.
    for (int i = 0; i < 5; ++i) KaloGameCenter::Update(1.0f);
    eng::Net::Main().Poll();
    EXPECT_EQ(platform.Count(), count);
    // The listener refers to local variables of this test and must be gone before they are.
    KaloGameCenter::OnConfigInited().Remove(id);
}

TEST_F(KaloGameCenterTest, ServerConfigurationIsCachedAndReachesTheClient) {
    testsupport::RefServerHarness ref;
    // The configuration is put into the server's database first, so the first report is already
    // answered with it.
    ASSERT_EQ(ref.Command({"set-config", "--db", ref.DbFile().string(), "--hb-time", "0", "--config",
                           R"({"SupportCDKey":true,"share_url":"https://share.example"})"}),
              0);
    UseBase(ref.BaseUrl());
    GameClient::Client::registerModules = GameApp::RegisterGameModules;
    // The client is created before the centre starts, and its Config follows the announcements
    // although client.Init is not called in this test.
    GameClient::Client& client = GameClient::Client::Create();
    std::vector<std::string> seen;
    int id =
        KaloGameCenter::OnConfigInited().Add([&](const JObjectPtr& c) { seen.push_back(c->ToString()); });

    KaloGameCenter::Init(config);
    ASSERT_TRUE(Frames([&] { return Delivered() && seen.size() == 2; }));
    // Nothing was cached before the first run, so the announcement at start is an empty object.
    EXPECT_EQ(seen[0], "{}");
    EXPECT_EQ(seen[1], R"({"SupportCDKey":true,"share_url":"https://share.example"})");
    EXPECT_EQ(Prefs().GetString("KALO_CONFIG"), seen[1]);
    EXPECT_TRUE(client.Config.SupportCDKey);
    EXPECT_EQ(client.Config.ShareURL, "https://share.example");
    EXPECT_EQ(client.Config.CheckUpdateURL, ref.BaseUrl() + "/api/update/check");
    EXPECT_EQ(client.Config.FeedbackURL, KaloGameCenter::FeedBackURL());
    {
        // The server uses the same database, so it is read under its lock. The statement is
        // declared after the lock and so ends before the lock is released, and the block keeps the
        // lock from being held during the steps that follow.
        auto lock = ref.Db().Lock();
        auto st = ref.Db().Prepare("SELECT COUNT(*) FROM report_logs WHERE type = 'open' AND sid = ?1");
        st.Bind(1, KaloGameCenter::SessionID());
        st.Step();
        EXPECT_EQ(st.Int(0), 1);
    }

    // Next run, offline: the cached configuration is announced at start.
    KaloGameCenter::ResetForTest();
    UseBase("");
    // Cleared by hand, so that the true value checked below can only come from the cached
    // configuration.
    client.Config.SupportCDKey = false;
    KaloGameCenter::Init(config);
    EXPECT_EQ(seen.back(), R"({"SupportCDKey":true,"share_url":"https://share.example"})");
    EXPECT_TRUE(client.Config.SupportCDKey);
    KaloGameCenter::OnConfigInited().Remove(id);
    client.Destroy();
    GameClient::Client::FlushDestroyed();
}

TEST_F(KaloGameCenterTest, OfflineRecordsWaitAndRequestsFailAtOnce) {
    KaloGameCenter::Init(config);
    KaloGameCenter::SetAccount("u1", "none");
    // This is 50 s of game time, in which no request may be started and no record lost.
    for (int i = 0; i < 100; ++i) KaloGameCenter::Update(0.5f);
    EXPECT_EQ(eng::Net::Main().PendingCount(), 0u);
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open", "login"}));
    EXPECT_EQ(Prefs().GetString("KALO_ALIVE"), std::to_string(kNow));  // the 10 s stamp runs offline too
    EXPECT_EQ(KaloGameCenter::CheckUpdateURL(), "");

    std::optional<std::string> netErr, err;
    bool called = false;
    KaloGameCenter::RequestAPI("Client.UseRedeemCode", JObject::New(),
                               [&](const auto& n, const auto& e, const JTokenPtr&) {
                                   called = true;
                                   netErr = n;
                                   err = e;
                               });
    // The checks come after a Poll, so they hold whether the callback ran within RequestAPI or is
    // handed over here.
    eng::Net::Main().Poll();
    ASSERT_TRUE(called);
    // Having no connection is reported as a network error, and the server's own error stays unset,
    // so a caller can tell the two apart.
    EXPECT_TRUE(netErr.has_value());
    EXPECT_FALSE(err.has_value());

    // Back online (the game returns from the background 5 s later): everything goes out in order.
    testsupport::RefServerHarness ref;
    UseBase(ref.BaseUrl());
    // Five seconds are within the 30 s limit, so coming back continues the session and adds
    // neither a close nor an open record.
    clock.Set(kNow + 5);
    KaloGameCenter::OnApplicationPause(false);
    ASSERT_TRUE(Frames([] { return Delivered(); }));
    // Taken only after delivery is complete, since it is then held to the end of the test. It is
    // declared after ref and so is released before the server is taken down.
    auto lock = ref.Db().Lock();
    auto st = ref.Db().Prepare("SELECT type FROM report_logs ORDER BY id");
    std::vector<std::string> types;
    while (st.Step()) types.push_back(st.Text(0));
    EXPECT_EQ(types, (std::vector<std::string>{"open", "login"}));
}

TEST_F(KaloGameCenterTest, FeedbackAddressEscapesAndRedPointAsksTheServer) {
    testsupport::RefServerHarness ref;
    UseBase(ref.BaseUrl());
    // The fields are changed before Init, with characters that have a meaning of their own in a
    // query: an ampersand in the app id and a space in the device id.
    config->appId = "a&b";
    config->udid = "d d";
    KaloGameCenter::Init(config);
    KaloGameCenter::SetAccount("u=1?#", "none");
    // Each value is escaped on its own: & becomes %26, the space %20, = %3D, ? %3F and # %23. Left
    // as they are, the ampersand would start a new parameter and the # would cut the address off.
    EXPECT_EQ(KaloGameCenter::FeedBackURL(),
              ref.BaseUrl() + "/feedback?appId=a%26b&udid=d%20d&uid=u%3D1%3F%23");

    // The optional tells "not answered yet" apart from an answer of false.
    std::optional<bool> lit;
    KaloGameCenter::CheckFeedbackRedPoint("ignored", [&](bool on) { lit = on; });
    ASSERT_TRUE(Frames([&] { return lit.has_value(); }));
    EXPECT_FALSE(*lit);
    {
        auto lock = ref.Db().Lock();
        // The row matches the app id, device id and user id set above and carries a reply, which
        // is what turns the red point on. The lock is given back at the end of the block, before
        // the server is asked again.
        ref.Db()
            .Prepare(
                "INSERT INTO feedback(app_id, udid, uid, message, reply, created) VALUES('a&b', 'd d', "
                "'u=1?#', 'm', 'r', 0)")
            .Run();
    }
    // Without the reset the wait below would end at once on the first answer.
    lit.reset();
    KaloGameCenter::CheckFeedbackRedPoint("ignored", [&](bool on) { lit = on; });
    ASSERT_TRUE(Frames([&] { return lit.has_value(); }));
    EXPECT_TRUE(*lit);
}

// Feeds ready-made responses straight into the interpreter, with no server. A failed transfer or
// an error status sets only the network error. A body that is not a JSON object gives the format
// error, a textual "E" is passed on as the server's error, and otherwise "P" is the payload.
TEST(KaloGameCenterAnswer, EnvelopeReadsEachShapeOfAnswer) {
    struct Case {
        const char* name;
        eng::HttpResponse response;
        bool netErr;
        std::optional<std::string> err;
        std::string ret;  // text of the payload, "" for none
    } cases[] = {
        {"transport", {false, eng::HttpError::Transport, "reset", 0, "", {}}, true, std::nullopt, ""},
        {"error status", {true, eng::HttpError::None, "", 502, "<html>", {}}, true, std::nullopt, ""},
        {"not JSON",
         {true, eng::HttpError::None, "", 200, "<html>", {}},
         false,
         "Response format error!",
         ""},
        {"array", {true, eng::HttpError::None, "", 200, "[1]", {}}, false, "Response format error!", ""},
        {"empty", {true, eng::HttpError::None, "", 200, "", {}}, false, "Response format error!", ""},
        {"error",
         {true, eng::HttpError::None, "", 200, R"({"E":"Unknown action"})", {}},
         false,
         "Unknown action",
         ""},
        {"non-text error",
         {true, eng::HttpError::None, "", 200, R"({"E":5,"P":true})", {}},
         false,
         std::nullopt,
         "True"},
        {"payload",
         {true, eng::HttpError::None, "", 200, R"({"P":[["coin",1]]})", {}},
         false,
         std::nullopt,
         R"([["coin",1]])"},
        {"no payload", {true, eng::HttpError::None, "", 200, R"({})", {}}, false, std::nullopt, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        KaloGameCenter::InterpretAnswer(c.response,
                                        [&](const auto& netErr, const auto& err, const JTokenPtr& ret) {
                                            ++calls;
                                            EXPECT_EQ(netErr.has_value(), c.netErr);
                                            EXPECT_EQ(err, c.err);
                                            EXPECT_EQ(ret ? ret->ToString() : "", c.ret);
                                        });
        // Exactly one call per answer, so a caller may finish its waiting state in the handler
        // without guarding against a second call.
        EXPECT_EQ(calls, 1);
    }
    eng::LogCapture log;
    int calls = 0;
    KaloGameCenter::InterpretAnswer({true, eng::HttpError::None, "", 200, R"({"P":1})", {}},
                                    [&](const auto&, const auto&, const JTokenPtr&) {
                                        ++calls;
                                        // An exception from the caller's handler is caught and
                                        // logged. It does not reach the code that delivered the
                                        // answer, and it does not lead to a second call reporting
                                        // an error.
                                        throw std::runtime_error("caller broke");
                                    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("[KaloGameCenter] answer handling failed: caller broke"));
}

}  // namespace
