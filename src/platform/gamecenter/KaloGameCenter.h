// The game's link to its platform server: play sessions (an id with a start time and an alive stamp;
// more than 30 s away closes the session and opens a new one), a queue of small log records kept in the
// plain preferences and reported in batches with one batch in flight, the server configuration that
// comes back with each report (cached across runs, announced through OnConfigInited and delivered to
// the client's configuration), heartbeats at the interval the server sets, the generic request envelope
// RequestAPI, and the addresses of the update check and the feedback page.
//
// A static service. Everything runs on the main thread: answers arrive from eng::Net::Main().Poll(),
// and Update(unscaledDelta) does the per-frame work (the component made in Init calls it when a host
// world is set; otherwise the frame loop or a test calls it). The server is reachable when the setting
// "platformBaseUrl" is not empty; without it nothing is reported, records wait in the stored queue, and
// RequestAPI fails at once as a transport error. A report that fails in transport is put back in front
// of the records added meanwhile, so nothing is lost and the order holds; it goes out again after a
// backoff of 2 s, doubling with each further failure up to 60 s, counted in the frames' unscaled time
// and cleared by the next answer from the server (or a new Init). A failing heartbeat backs off alike.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/json/Json.h"
#include "engine/net/Net.h"
#include "engine/scene/Behaviour.h"
#include "platform/gamecenter/KaloGameConfig.h"

namespace eng {
class World;
}

namespace KaloPlugin {

using Data::Json::JObjectPtr;
using Data::Json::JTokenPtr;

class KaloGameCenter {
  public:
    static constexpr int SESSION_INTERVAL = 30;
    static constexpr float ALIVE_INTERVAL = 10;
    static constexpr const char* PREF_SE_LOG = "KALO_SESSION_LOG";
    static constexpr const char* PREF_SE_NOW = "KALO_SESSION_NOW";
    static constexpr const char* PREF_SE_ALIVE = "KALO_ALIVE";
    static constexpr const char* PREF_HB_INTERVAL = "KALO_HB_INTERVAL";
    static constexpr const char* PREF_CONFIG = "KALO_CONFIG";
    // Envelope requests give up after this long (a hung report would hold every later one).
    static constexpr long kRequestTimeoutMs = 30000;
    // Answers longer than this fail as transport errors.
    static constexpr size_t kMaxAnswerBytes = 1u << 20;
    // Waits after transport failures: the first, and the cap of the doubling.
    static constexpr float kFirstRetrySeconds = 2;
    static constexpr float kMaxRetrySeconds = 60;

    // The wait before the next attempt on one channel (reports or heartbeats).
    struct Backoff {
        float wait = 0;  // the current step; 0 while the server answers
        float left = 0;  // unscaled seconds until the next attempt may go out
        void Fail();
        void Clear();
        void Tick(float delta);
        bool Ready() const { return left <= 0; }
    };

    // (netErr, err, ret): a transport error text; or an application error text; or the payload (a JNone
    // when the answer has no "P"). Exactly one of netErr and err is set on failure, neither on success.
    using ApiCallback = std::function<void(const std::optional<std::string>& netErr,
                                           const std::optional<std::string>& err, const JTokenPtr& ret)>;
    using ConfigListener = std::function<void(const JObjectPtr& config)>;

    // Listeners of the server configuration, called in the order added.
    class ConfigEvent {
      public:
        int Add(ConfigListener listener);
        void Remove(int id);
        void Fire(const JObjectPtr& config) const;

      private:
        std::list<std::pair<int, ConfigListener>> listeners_;
        int nextId_ = 1;
    };
    static ConfigEvent& OnConfigInited();

    // Starts or resumes: reads the stored state on the first call, applies the session rule, makes the
    // per-frame component (when a host world is set) and announces the current configuration.
    static void Init(std::shared_ptr<const KaloGameConfig> config);
    static void SetAccount(std::string_view uid, std::string_view name);
    static void SetTodayValid();
    static void AddLog(JObjectPtr log);
    static void RequestAPI(std::string_view a, const JObjectPtr& p, ApiCallback cb);
    // cb(true) when the server says the player has an unread feedback reply; false on any error.
    static void CheckFeedbackRedPoint(std::string_view uid, std::function<void(bool)> cb);

    static std::string CheckUpdateURL();
    // Every value in the query is escaped.
    static std::string FeedBackURL();
    static const KaloGameConfig* AppConfig();
    static const std::optional<std::string>& CurUid();
    static const JObjectPtr& Config();

    // The per-frame work: reporting and heartbeats while reachable, the alive stamp every 10 s.
    static void Update(float unscaledDelta);
    // Going to the background writes the alive stamp; coming back applies the session rule again.
    static void OnApplicationPause(bool pause);
    static void OnApplicationQuit();
    // Where Init puts its persistent component; none: the caller drives Update.
    static void SetHostWorld(eng::World* world);

    // Introspection for tests and tools.
    static const std::string& SessionID();
    static int64_t SessionStart();
    static int HbInterval();
    static bool ReportInFlight();
    static size_t WaitingLogCount();
    // The current backoff steps in seconds (0: none).
    static float ReportRetryWait();
    static float AliveRetryWait();
    // Forgets all state and cancels requests in flight (tests); stored preferences are untouched.
    static void ResetForTest();

    // The envelope's reading of one answer (also the fuzzing entry); exceptions from cb are caught.
    static void InterpretAnswer(const eng::HttpResponse& response, const ApiCallback& cb);
    // What a report's answer does to the queue, the heartbeat and the configuration.
    static void OnReportAnswer(const std::optional<std::string>& netErr,
                               const std::optional<std::string>& err, const JTokenPtr& ret);

  private:
    static void ReadValues();
    static void NewSession();
    static void SendLogs();
    static void SendAlive();
    static void WriteAlive();
    static void WriteQueue();
    static void FireConfigInited();
    static void EnsureComponent();
};

// The per-frame component: drives KaloGameCenter::Update from its world's clock and writes the alive
// stamp when destroyed.
class KaloGameCenterComponent : public eng::Behaviour {
  protected:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace KaloPlugin
