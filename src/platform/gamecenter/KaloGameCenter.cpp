/*
 * Carries play-session records to the platform server and applies the settings it sends back. A
 * record enters through AddLog, is saved to the preferences at once, moves from logList to
 * sendingList when Update lets SendLogs run, and leaves in OnReportAnswer. All functions work on
 * one shared State without a lock, so they must stay on one thread. Init has to come first: it
 * loads the saved queue, and until it has stored a config, Update and the pause and quit handlers
 * do nothing.
 */
#include "platform/gamecenter/KaloGameCenter.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <vector>

#include "client/Client.h"
#include "client/Settings.h"
#include "engine/log/Log.h"
#include "engine/net/PercentEncode.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace KaloPlugin {

using Data::Json::JArray;
using Data::Json::JArrayPtr;
using Data::Json::JObject;
using Data::Json::JToken;

namespace {

struct State {
    // Null until Init is given a config, so it doubles as the "started" flag.
    std::shared_ptr<const KaloGameConfig> appConfig;
    std::optional<std::string> curUid;
    JObjectPtr config = JObject::New();
    std::string baseUrl;
    std::string sessionID;
    int64_t sessionStart = 0;
    int hbInterval = 0;
    std::vector<JObjectPtr> logList;
    // Engaged while a batch awaits its answer, which is what stops SendLogs from starting a second
    // one.
    std::optional<std::vector<JObjectPtr>> sendingList;
    // Despite the names, this and lastSetAlive hold seconds elapsed since the last send or stamp,
    // not points in time.
    float lastHeartbeat = 0;
    float lastSetAlive = 0;
    // Waits after transport failures (0: the last attempt reached the server).
    KaloGameCenter::Backoff report;
    KaloGameCenter::Backoff alive;
    bool aliveInFlight = false;
    std::vector<eng::HttpHandle> requests;
    eng::World* hostWorld = nullptr;
    KaloGameCenterComponent* component = nullptr;
};

State& S() {
    static State state;
    return state;
}

eng::Preferences& Prefs() {
    return eng::Preferences::Main();
}

// Accepts only text that is a decimal number from end to end: "1700000000" parses, while "",
// "12x", " 12" and a value too large for 64 bits give nullopt.
std::optional<int64_t> ParseLong(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// 32 lowercase hex digits of a random (version 4) GUID.
std::string NewGuid() {
    static std::random_device device;
    static std::mt19937_64 generator(
        (static_cast<uint64_t>(device()) << 32) ^ device() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        uint64_t r = generator();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(r >> (8 * j));
    }
    // The high half of byte 6 is the version and the top two bits of byte 8 are the variant: 0xAB
    // becomes 0x4B, and 0xFF becomes 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (uint8_t b : bytes) {
        id.push_back(digits[b >> 4]);
        id.push_back(digits[b & 15]);
    }
    return id;
}

void LogException(std::string_view where, const std::exception& e) {
    eng::Log::Error("[KaloGameCenter] " + std::string(where) + ": " + e.what());
}

}  // namespace

// --- configuration event ---

int KaloGameCenter::ConfigEvent::Add(ConfigListener listener) {
    // Ids count up from 1 and are not reused, so a stale id passed to Remove cannot take out a
    // later listener.
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void KaloGameCenter::ConfigEvent::Remove(int id) {
    listeners_.remove_if([id](const auto& entry) { return entry.first == id; });
}

void KaloGameCenter::ConfigEvent::Fire(const JObjectPtr& config) const {
    // A copy: listeners may add or remove listeners while being told.
    auto listeners = listeners_;
    // Each call is guarded separately, so one listener's exception does not keep the rest from
    // being told. A listener removed during the round is still called, because the copy holds it.
    for (const auto& [id, listener] : listeners) {
        try {
            listener(config);
        } catch (const std::exception& e) {
            LogException("OnConfigInited listener", e);
        }
    }
}

KaloGameCenter::ConfigEvent& KaloGameCenter::OnConfigInited() {
    static ConfigEvent event;
    return event;
}

// --- start, sessions and records ---

void KaloGameCenter::ReadValues() {
    // Restores what the previous run saved. Init calls this only while no config is set, since a
    // second read would append the stored records to logList again.
    State& s = S();
    s.hbInterval = Prefs().GetInt(PREF_HB_INTERVAL, 0);
    s.config = JObject::OptParse(Prefs().GetString(PREF_CONFIG));
    std::string now = Prefs().GetString(PREF_SE_NOW);
    if (!now.empty()) {
        // The stored form is "<session id>,<start time>", as NewSession writes it.
        // "ab12,1700000000" gives id "ab12"; a missing comma, an empty id or a bad number leaves
        // sessionID empty, which makes Init open a new session.
        size_t comma = now.find(',');
        auto start =
            comma == std::string::npos ? std::nullopt : ParseLong(std::string_view(now).substr(comma + 1));
        if (start && comma > 0) {
            s.sessionID = now.substr(0, comma);
            s.sessionStart = *start;
        } else {
            // Not written by this game: start afresh rather than report a session nobody can match.
            eng::Log::Warning("[KaloGameCenter] stored session is malformed; a new one starts");
        }
    }
    // This includes a batch that was in flight when the last run ended, so records whose answer
    // never arrived are sent again.
    auto stored = JArray::OptParse(Prefs().GetString(PREF_SE_LOG));
    for (const JTokenPtr& item : stored) {
        if (auto record = item->GetObject())
            s.logList.push_back(record);
        else
            eng::Log::Warning("[KaloGameCenter] stored log record is not an object; skipped");
    }
}

void KaloGameCenter::Init(std::shared_ptr<const KaloGameConfig> config) {
    State& s = S();
    if (!s.appConfig) ReadValues();
    // A null config keeps the one already held.
    if (config) s.appConfig = std::move(config);
    s.baseUrl = GameClient::Settings::Get("platformBaseUrl");
    if (s.sessionID.empty()) {
        NewSession();
    } else {
        // A missing or unreadable stamp counts as 0, which is earlier than a normal start time and
        // so leads to a new session.
        int64_t alive = ParseLong(Prefs().GetString(PREF_SE_ALIVE)).value_or(0);
        int64_t now = eng::Clock::UnixNow();
        // The times contradict each other, for instance after the device clock was set back. No
        // end time can be trusted here, so the old session gets no close record.
        if (alive < s.sessionStart || now < alive) {
            // With a stamp of 1100, a return at 1130 continues the session, because exactly 30 s
            // is still allowed; a return at 1131 closes it with time 1100 and opens another.
            NewSession();
        } else if (now - alive > SESSION_INTERVAL) {
            auto close = JObject::New();
            close->Add("type", "close");
            close->Add("sid", s.sessionID);
            // The session ended when it was last known to be alive, not at the moment of return.
            close->Add("time", alive);
            AddLog(close);
            NewSession();
        }
    }
    // Coming back (or starting) is worth one prompt attempt, whatever failed before.
    s.report.Clear();
    s.alive.Clear();
    EnsureComponent();
    // Announces the cached configuration without waiting for the server, and does so again on
    // every resume, so listeners must cope with repeated calls.
    FireConfigInited();
}

void KaloGameCenter::NewSession() {
    State& s = S();
    s.sessionID = NewGuid();
    s.sessionStart = eng::Clock::UnixNow();
    Prefs().SetString(PREF_SE_NOW, s.sessionID + "," + std::to_string(s.sessionStart));
    // Stamped alive at once: a restart (or a crash) before the first 10 s stamp must find this session
    // alive, to continue it or to close it, rather than leave it open on the server forever.
    WriteAlive();
    auto open = JObject::New();
    open->Add("type", "open");
    open->Add("sid", s.sessionID);
    open->Add("time", s.sessionStart);
    AddLog(open);
}

void KaloGameCenter::SetAccount(std::string_view uid, std::string_view name) {
    // The uid is kept in memory only; after a restart it is unset until SetAccount is called
    // again.
    S().curUid = std::string(uid);
    auto login = JObject::New();
    login->Add("type", "login");
    login->Add("time", eng::Clock::UnixNow());
    // Records carry the session id current at this moment, so this must follow Init, which creates
    // or restores it.
    login->Add("sid", S().sessionID);
    login->Add("uid", uid);
    login->Add("name", name);
    AddLog(login);
}

void KaloGameCenter::SetTodayValid() {
    auto valid = JObject::New();
    valid->Add("type", "valid");
    valid->Add("time", eng::Clock::UnixNow());
    valid->Add("sid", S().sessionID);
    valid->Add("uid", S().curUid);
    AddLog(valid);
}

void KaloGameCenter::AddLog(JObjectPtr log) {
    if (!log) return;
    // Only queues and saves; sending waits for Update, so records added between two frames can
    // share a batch.
    S().logList.push_back(std::move(log));
    WriteQueue();
}

// The stored queue is everything the server has not confirmed: the batch in flight, then the rest.
void KaloGameCenter::WriteQueue() {
    State& s = S();
    auto queue = JArray::New();
    if (s.sendingList)
        for (const auto& record : *s.sendingList) queue->Add(record);
    for (const auto& record : s.logList) queue->Add(record);
    Prefs().SetString(PREF_SE_LOG, queue->ToString());
}

void KaloGameCenter::WriteAlive() {
    Prefs().SetString(PREF_SE_ALIVE, std::to_string(eng::Clock::UnixNow()));
}

// --- the envelope ---

void KaloGameCenter::RequestAPI(std::string_view a, const JObjectPtr& p, ApiCallback cb) {
    State& s = S();
    // The envelope is a form with two fields: A names the call and P carries its parameters as
    // JSON text, "{}" when there are none.
    eng::HttpRequest request =
        eng::HttpRequest::PostForm(eng::HttpRequest::Address(s.baseUrl, "/api"),
                                   {{"A", std::string(a)}, {"P", p ? p->ToString() : std::string("{}")}});
    request.timeoutMs = kRequestTimeoutMs;
    request.maxBodyBytes = kMaxAnswerBytes;
    auto handle = eng::Net::Main().Send(
        std::move(request),
        [cb = std::move(cb)](const eng::HttpResponse& response) { InterpretAnswer(response, cb); });
    // The handle must be kept until the answer arrives, because dropping it cancels the request.
    // Update removes the finished ones.
    s.requests.push_back(std::move(handle));
}

void KaloGameCenter::InterpretAnswer(const eng::HttpResponse& response, const ApiCallback& cb) {
    try {
        // An error status is the request failing (a proxy's page, a server fault): the caller may try
        // again, which for reports keeps the records.
        if (!response.ok || !response.IsSuccess()) {
            std::string error = !response.ok ? response.errorText : "HTTP " + std::to_string(response.status);
            if (error.empty()) error = "request failed";
            if (cb) cb(error, std::nullopt, nullptr);
            return;
        }
        // A successful status with a body that is not a JSON object counts as an application
        // error, not a transport one, so a report answered this way is not repeated.
        JObjectPtr answer = JObject::OptParse(response.body, nullptr);
        if (!answer) {
            if (cb) cb(std::nullopt, std::string("Response format error!"), nullptr);
            return;
        }
        JTokenPtr error = (*answer)["E"];
        // Only a string under "E" means failure, even an empty one. {"E":"bad"} gives err "bad",
        // while {"P":{}} and {"E":null} are read as success.
        if (error->IsString()) {
            if (cb) cb(std::nullopt, error->AsString(), nullptr);
            return;
        }
        if (cb) cb(std::nullopt, std::nullopt, (*answer)["P"]);
    } catch (const std::exception& e) {
        // An exception thrown by the callback ends here; the callback is not called a second time.
        LogException("answer handling failed", e);
    }
}

void KaloGameCenter::CheckFeedbackRedPoint(std::string_view, std::function<void(bool)> cb) {
    State& s = S();
    auto p = JObject::New();
    p->Add("appId", s.appConfig ? s.appConfig->AppID() : std::string());
    p->Add("udid", s.appConfig ? s.appConfig->UDID() : std::string());
    p->Add("uid", s.curUid);
    RequestAPI("Feedback.RedPoint", p,
               [cb = std::move(cb)](const auto& netErr, const auto& err, const JTokenPtr& ret) {
                   // Only a JSON true lights the point; 1, "true" or a missing payload gives
                   // false. The error checks come first because ret is null on failure.
                   bool lit = !netErr && !err && ret && ret->IsBool() && ret->AsBool();
                   if (cb) cb(lit);
               });
}

// --- reporting and heartbeats ---

void KaloGameCenter::SendLogs() {
    State& s = S();
    if (s.sendingList || s.logList.empty()) return;
    auto logs = JArray::New();
    bool hasOpen = false;
    for (const auto& record : s.logList) {
        logs->Add(record);
        // A batch that opens a session must also describe the client and device; other batches go
        // without these fields.
        if ((*record)["type"]->OptString() == "open") hasOpen = true;
    }
    // The stored queue needs no rewrite here, since WriteQueue saves both lists in this same
    // order. The clear that follows guarantees an empty list, which a move alone does not promise.
    s.sendingList = std::move(s.logList);
    s.logList.clear();

    auto p = JObject::New();
    p->Add("logs", logs);
    p->Add("time", eng::Clock::UnixNow());
    if (hasOpen) {
        std::string appId = s.appConfig ? s.appConfig->AppID() : std::string();
        if (appId.empty()) {
            // The batch stays in flight (and stored): it goes out at the next start.
            eng::Log::Error("[KaloGameCenter] Report failed: AppID is null");
            return;
        }
        p->Add("appId", appId);
        // appConfig cannot be null at this point, because a non-empty appId can only have come
        // from it.
        p->Add("pkgType", s.appConfig->PkgType());
        p->Add("pkgVersion", s.appConfig->PkgVersion());
        p->Add("udid", s.appConfig->UDID());
        JObjectPtr info = s.appConfig->DeviceInfo();
        p->Add("info", info ? info : JObject::New());
    }
    RequestAPI("Client.Report", p, OnReportAnswer);
}

void KaloGameCenter::OnReportAnswer(const std::optional<std::string>& netErr,
                                    const std::optional<std::string>& err, const JTokenPtr& ret) {
    State& s = S();
    if (!s.sendingList) return;  // nothing of ours is in flight (state was reset meanwhile)
    if (netErr) {
        eng::Log::Error("[KaloGameCenter] Report failed: " + *netErr);
        // With A and B in flight and C waiting, the queue becomes A, B, C. That is what the
        // preferences already hold, so nothing is written.
        std::vector<JObjectPtr> queue = std::move(*s.sendingList);
        queue.insert(queue.end(), s.logList.begin(), s.logList.end());
        s.logList = std::move(queue);
        s.sendingList.reset();
        s.report.Fail();
        eng::Log::Info("[KaloGameCenter] next report in " + std::to_string(static_cast<int>(s.report.wait)) +
                       " s");
        return;
    }
    s.report.Clear();
    // The server did answer, so the batch is dropped even when it was refused; otherwise one
    // refused record would hold up all later ones.
    if (err) eng::Log::Error("[KaloGameCenter] Report error: " + *err);
    // Must come before WriteQueue, which would otherwise save the confirmed batch again.
    s.sendingList.reset();
    WriteQueue();
    JObjectPtr payload = ret ? ret->GetObject() : nullptr;
    if (!payload) return;
    // An answer without "hbTime" sets the interval to 0, which turns heartbeats off, also for the
    // next run until a report says otherwise.
    s.hbInterval = (*payload)["hbTime"]->OptInt(0);
    Prefs().SetInt(PREF_HB_INTERVAL, s.hbInterval);
    // Without a "config" object the previous configuration stays, yet listeners are still told
    // below.
    if (JObjectPtr config = (*payload)["config"]->GetObject()) {
        s.config = config;
        Prefs().SetString(PREF_CONFIG, config->ToString());
    }
    FireConfigInited();
}

// The answer itself is ignored; only whether the server was reached counts.
void KaloGameCenter::SendAlive() {
    auto p = JObject::New();
    p->Add("sessionId", S().sessionID);
    // Set before the request goes out, so that an answer handled during the call could not be
    // overwritten and leave the flag stuck.
    S().aliveInFlight = true;
    RequestAPI("Client.Alive", p, [](const std::optional<std::string>& netErr, const auto&, const auto&) {
        State& s = S();
        s.aliveInFlight = false;
        // One line an outage, not one a heartbeat: the first failure after an answer, and the answer after.
        if (netErr) {
            // Reads wait before Fail changes it: 0 means the previous heartbeat was answered, so
            // this failure is the first. The success branch checks before Clear for the same
            // reason.
            if (s.alive.wait <= 0) eng::Log::Warning("[KaloGameCenter] Alive failed: " + *netErr);
            s.alive.Fail();
        } else {
            if (s.alive.wait > 0) eng::Log::Info("[KaloGameCenter] Alive answered again");
            s.alive.Clear();
        }
    });
}

void KaloGameCenter::Backoff::Fail() {
    // Successive failures give 2, 4, 8, 16, 32 and then 60 s, since 64 is over the cap.
    wait = wait <= 0 ? kFirstRetrySeconds : std::min(wait * 2, kMaxRetrySeconds);
    left = wait;
}

void KaloGameCenter::Backoff::Clear() {
    wait = 0;
    left = 0;
}

void KaloGameCenter::Backoff::Tick(float delta) {
    // Only left runs down; wait keeps the current step so that the next failure can double it.
    if (left > 0) left -= delta;
}

void KaloGameCenter::Update(float unscaledDelta) {
    State& s = S();
    if (!s.appConfig) return;
    std::erase_if(s.requests, [](const eng::HttpHandle& h) { return !h.Pending(); });
    if (!s.baseUrl.empty()) {
        s.report.Tick(unscaledDelta);
        if (s.report.Ready()) SendLogs();
        // A failed heartbeat waits out its backoff too, and never two are in flight.
        if (s.hbInterval > 0 && !s.aliveInFlight) {
            s.lastHeartbeat += unscaledDelta;
            // The longer of the two applies: an interval of 5 s with a backoff of 8 s waits 8 s,
            // while an interval of 60 s is never shortened by a backoff of 2 s.
            if (s.lastHeartbeat >= std::max(static_cast<float>(s.hbInterval), s.alive.wait)) {
                s.lastHeartbeat = 0;
                SendAlive();
            }
        }
    }
    // Runs without a server too, because the session rule in Init depends on the stamp. After a
    // crash the stamp may be about 10 s old, so a restart 22 s later can already count as more
    // than 30 s away.
    s.lastSetAlive += unscaledDelta;
    if (s.lastSetAlive > ALIVE_INTERVAL) {
        s.lastSetAlive = 0;
        WriteAlive();
    }
}

// --- configuration and addresses ---

void KaloGameCenter::FireConfigInited() {
    State& s = S();
    OnConfigInited().Fire(s.config);
    if (auto* client = GameClient::Client::Ins()) {
        // A failure in the client's configuration must not break off Init or the handling of a
        // report, both of which end with this call.
        try {
            client->Config.OnConfigInited(s.config, CheckUpdateURL(), FeedBackURL());
        } catch (const std::exception& e) {
            LogException("client configuration", e);
        }
    }
}

std::string KaloGameCenter::CheckUpdateURL() {
    return eng::HttpRequest::Address(S().baseUrl, "/api/update/check");
}

std::string KaloGameCenter::FeedBackURL() {
    State& s = S();
    std::string base = eng::HttpRequest::Address(s.baseUrl, "/feedback");
    // Without a server address the result stays empty instead of becoming a bare query string.
    if (base.empty()) return base;
    return base + "?appId=" + eng::PercentEncode(s.appConfig ? s.appConfig->AppID() : "") +
           "&udid=" + eng::PercentEncode(s.appConfig ? s.appConfig->UDID() : "") +
           "&uid=" + eng::PercentEncode(s.curUid.value_or(""));
}

// The pointer is borrowed: it can dangle once Init installs another config or the state is reset.
const KaloGameConfig* KaloGameCenter::AppConfig() {
    return S().appConfig.get();
}
const std::optional<std::string>& KaloGameCenter::CurUid() {
    return S().curUid;
}
const JObjectPtr& KaloGameCenter::Config() {
    return S().config;
}
const std::string& KaloGameCenter::SessionID() {
    return S().sessionID;
}
int64_t KaloGameCenter::SessionStart() {
    return S().sessionStart;
}
int KaloGameCenter::HbInterval() {
    return S().hbInterval;
}
bool KaloGameCenter::ReportInFlight() {
    return S().sendingList.has_value();
}
// Counts only records not yet picked up; a batch in flight is not included.
size_t KaloGameCenter::WaitingLogCount() {
    return S().logList.size();
}
float KaloGameCenter::ReportRetryWait() {
    return S().report.wait;
}
float KaloGameCenter::AliveRetryWait() {
    return S().alive.wait;
}

// --- application life ---

void KaloGameCenter::OnApplicationPause(bool pause) {
    if (!S().appConfig) return;
    if (pause) {
        WriteAlive();
    } else {
        // Since a config is set, Init skips ReadValues and the queue in memory stays as it is;
        // only the session rule, server address, backoffs and announcement are redone.
        Init(S().appConfig);
    }
}

void KaloGameCenter::OnApplicationQuit() {
    // Writes no close record. The next start decides from this stamp whether the session continues
    // or is closed.
    if (S().appConfig) WriteAlive();
}

void KaloGameCenter::SetHostWorld(eng::World* world) {
    // The world is not owned. Set it before Init, because the component is made only there; a
    // world set later takes effect at the next Init or resume.
    S().hostWorld = world;
}

void KaloGameCenter::EnsureComponent() {
    State& s = S();
    if (s.component || !s.hostWorld) return;
    eng::Node& node = s.hostWorld->CreateNode("KaloGameCenter");
    // The node must survive scene changes, or reports, heartbeats and alive stamps would stop with
    // the scene.
    s.hostWorld->DontDestroyOnLoad(node);
    s.component = &node.AddBehaviour<KaloGameCenterComponent>();
}

void KaloGameCenter::ResetForTest() {
    State& s = S();
    eng::World* world = s.hostWorld;
    // With the config gone, the next Init reads the preferences again as a fresh start would.
    // Configuration listeners live outside State and stay registered.
    s = State{};
    s.hostWorld = world;
}

void KaloGameCenterComponent::Update() {
    KaloGameCenter::Update(GetWorld().GetClock().UnscaledDeltaTime());
}

void KaloGameCenterComponent::OnDestroy() {
    KaloGameCenter::OnApplicationQuit();
    // Lets a later Init make a new component. The comparison keeps an older component from
    // clearing the pointer to its successor.
    if (S().component == this) S().component = nullptr;
}

}  // namespace KaloPlugin
