/*
 * Answers the game's plug-in calls on a desktop, chosen by method name. Call either returns a
 * value directly or starts work whose result goes through QueueCallback into queue_; Poll then
 * advances the advert presenter and hands the queued answers to the receiver, so nothing arrives
 * unless it is called regularly. Full-screen adverts share fullScreenUp_ and scaleBeforeAd_, which
 * tie the card on screen to the stopped clock. The device id and the notification schedule are
 * read from their JSON files at each use, while the leaderboard object is made on first use and
 * kept.
 */
#include "platform/native/desktop/DesktopPlugin.h"

#include <sys/utsname.h>

#include <ctime>
#include <stdexcept>

#include "client/Settings.h"
#include "data/json/Json.h"
#include "engine/fs/AtomicFile.h"
#include "engine/fs/Paths.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"
#include "platform/native/DeviceIdentity.h"
#include "platform/native/desktop/DesktopFiles.h"

namespace GameClient {

using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JArrayPtr;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JTokenPtr;

namespace {

constexpr const char* kLog = "[DesktopPlugin] ";

// A missing argument, or one of another type, reads as empty text, so a malformed call ends in the
// callers' empty-value branches instead of throwing as std::get would.
std::string ArgString(const NativeArgs& args, size_t i) {
    if (i < args.size()) {
        if (const auto* text = std::get_if<std::string>(&args[i])) return *text;
    }
    return {};
}

// The argument variant keeps int32_t and int64_t apart, so both are tried; `def` covers a missing
// or non-integer argument.
int64_t ArgInteger(const NativeArgs& args, size_t i, int64_t def) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<int32_t>(&args[i])) return *v;
        if (const auto* v = std::get_if<int64_t>(&args[i])) return *v;
    }
    return def;
}

bool ArgBool(const NativeArgs& args, size_t i) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<bool>(&args[i])) return *v;
    }
    return false;
}

// The -1 for an absent id is what QueueCallback drops, so an optional callback needs no check
// where it is used.
int ArgId(const NativeArgs& args, size_t i) {
    return static_cast<int>(ArgInteger(args, i, -1));
}

// The plug-in's own settings (Settings.json "desktopPlugin", or a --set override of it).
JObjectPtr PluginSettings() {
    JObjectPtr settings = Settings::GetToken("desktopPlugin")->GetObject();
    // The empty object lets callers index the result without a null check; each lookup then falls
    // to its own default.
    return settings ? settings : JObject::New();
}

std::string StatusText(bool status) {
    auto answer = JObject::New();
    answer->Add("Status", status);
    return answer->ToString();
}

// Fixed-width fields from the largest unit down make the names sort by time: 0 gives
// 19700101-000000.
std::string UtcStamp(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

std::vector<std::string> DesktopPluginSeams::Missing() const {
    std::vector<std::string> missing;
    auto need = [&missing](bool given, const char* name) {
        if (!given) missing.emplace_back(name);
    };
    need(static_cast<bool>(openBrowser), "openBrowser");
    need(static_cast<bool>(quit), "quit");
    need(static_cast<bool>(showLeaderboard), "showLeaderboard");
    need(static_cast<bool>(onShared), "onShared");
    need(presenter != nullptr, "presenter");
    need(clock != nullptr, "clock");
    return missing;
}

namespace {

// Runs in the constructor's initialiser list, so a missing seam throws before a plug-in exists and
// the other methods can use the seams unchecked. Without quit and clock the message ends in "quit,
// clock".
DesktopPluginSeams Checked(DesktopPluginSeams seams) {
    const std::vector<std::string> missing = seams.Missing();
    if (missing.empty()) return seams;
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    throw std::invalid_argument("the desktop plug-in was made without its seams: " + names);
}

}  // namespace

DesktopPlugin::DesktopPlugin(DesktopPluginSeams seams) : seams_(Checked(std::move(seams))) {}

// The clock is borrowed, not owned, and may be written here, so it must outlive the plug-in.
DesktopPlugin::~DesktopPlugin() {
    // The game must not stay frozen if the plug-in goes away with a card up.
    if (fullScreenUp_) seams_.clock->SetTimeScale(scaleBeforeAd_);
}

std::filesystem::path DesktopPlugin::DeviceFile() {
    return eng::Paths::DataDir() / "device.json";
}
std::filesystem::path DesktopPlugin::NotificationsFile() {
    return eng::Paths::DataDir() / "notifications.json";
}
std::filesystem::path DesktopPlugin::LeaderboardFile() {
    return eng::Paths::DataDir() / "leaderboard.json";
}
std::filesystem::path DesktopPlugin::SharedFolder() {
    return eng::Paths::DataDir() / "Shared";
}

void DesktopPlugin::SetCallback(std::shared_ptr<INativeCallbacks> callbacks) {
    callbacks_ = std::move(callbacks);
}

// `returns` matters only on the last line, for methods not handled here; a known method answers
// with its own type whatever was asked for.
NativeValue DesktopPlugin::Call(std::string_view method, NativeArgs args, NativeReturn returns) {
    if (method == "init") return Init(args);
    if (method == "getDeviceID") return DeviceId();
    if (method == "getTDAppID") return PluginSettings()["tdAppId"]->OptString("");
    if (method == "getChannelName") return PluginSettings()["channelName"]->OptString("");
    if (method == "getPkgType") return PluginSettings()["pkgType"]->OptString("desktop");
    if (method == "getDeviceInfo") return DeviceInfo();
    if (method == "quit") {
        seams_.quit();
        return {};
    }
    if (method == "openWebView") {
        OpenPage(ArgString(args, 0), "web page");
        return {};
    }
    if (method == "review") {
        OpenPage(Settings::Get("reviewUrl"), "review page");
        return {};
    }
    if (method == "initAds") {
        eng::Log::Info(std::string(kLog) + "adverts are simulated on the desktop");
        return {};
    }
    if (method == "isVideoAdsReady") return VideoReady();
    if (method == "showVideoAds") return ShowFullScreen(AdKind::RewardedVideo, kVideoSeconds, args);
    if (method == "showInterAds") return ShowFullScreen(AdKind::Interstitial, kInterstitialSeconds, args);
    if (method == "showBannerAds") {
        // The check keeps a repeated request from restarting a strip that is already up. A
        // duration of 0 means no countdown, and the empty handler means that nobody is told when
        // the strip closes.
        if (!Presenter().IsShowing(AdKind::Banner)) Presenter().Show(AdKind::Banner, 0, {});
        return {};
    }
    if (method == "hideBannerAds") {
        Presenter().Close(AdKind::Banner);
        return {};
    }
    if (method == "initLeaderboard") {
        Leaderboard().Load();
        return {};
    }
    if (method == "reportLeaderboard") {
        Leaderboard().Report(ArgString(args, 0), ArgString(args, 1), eng::Clock::UnixNow());
        return {};
    }
    if (method == "showLeaderboard") {
        ShowLeaderboard(ArgString(args, 0));
        return {};
    }
    if (method == "share") {
        Share(args);
        return {};
    }
    if (method == "localNotification") {
        AddNotification(args);
        return {};
    }
    if (method == "cleanNotification") {
        CleanNotifications();
        return {};
    }
    // Both take their callback id as the second argument; the queued failure lets a caller that
    // waits for the answer go on.
    if (method == "login" || method == "connectSNS") {
        Unsupported(method);
        QueueCallback(ArgId(args, 1), StatusText(false));
        return {};
    }
    Unsupported(method);
    return EmptyAnswer(returns);
}

void DesktopPlugin::Poll() {
    // The presenter goes first: a finish handler that runs inside Update queues its answer in time
    // for the delivery below, in the same poll.
    Presenter().Update();
    if (queue_.empty()) return;
    // Only what was due when the poll began: answers queued by the handlers wait for the next frame. The
    // list delivered from is the emptied one of the last poll, so a stream of answers reuses its storage;
    // a poll from inside a callback finds no spare and starts a list of its own.
    std::vector<Answer> due = std::move(spare_);
    due.clear();
    // The swap also makes the loop safe to run while handlers make new calls: they push to queue_,
    // and `due` is not touched.
    due.swap(queue_);
    for (Answer& answer : due) {
        if (!callbacks_) {
            eng::Log::Warning(std::string(kLog) + "answer with no callback receiver; dropped");
            continue;
        }
        callbacks_->onCallback(answer.id, answer.content);
    }
    due.clear();
    spare_ = std::move(due);
}

LocalLeaderboard& DesktopPlugin::Leaderboard() {
    if (!leaderboard_) leaderboard_ = std::make_unique<LocalLeaderboard>(LeaderboardFile());
    return *leaderboard_;
}

void DesktopPlugin::QueueCallback(int id, std::string content) {
    if (id < 0) return;  // the caller passed no callback
    queue_.push_back({id, std::move(content)});
}

void DesktopPlugin::Unsupported(std::string_view method) {
    // insert tells whether the name was new, which limits the log to one line per method for the
    // life of this object.
    if (loggedUnsupported_.insert(std::string(method)).second) {
        eng::Log::Info(std::string(kLog) + std::string(method) + " is not available on the desktop");
    }
}

NativeValue DesktopPlugin::Init(const NativeArgs& args) {
    JObjectPtr settings = PluginSettings();
    auto answer = JObject::New();
    JObjectPtr config = settings["Config"]->GetObject();
    // Config goes in even when it is not configured, while LoginData is then left out, so without
    // settings the answer is just an empty Config object.
    answer->Add("Config", config ? config : JObject::New());
    if (JObjectPtr login = settings["LoginData"]->GetObject()) answer->Add("LoginData", login);
    QueueCallback(ArgId(args, 0), answer->ToString());
    return {};
}

// A missing file, one that does not parse and an empty "deviceId" all lead to a new id, which is
// written back so that later calls and runs find it. If the write fails, this call still gets its
// id, but the next one draws another.
std::string DesktopPlugin::DeviceId() {
    const auto file = DeviceFile();
    if (JTokenPtr stored = DesktopFiles::Read(file)) {
        std::string id = stored["deviceId"]->OptString("");
        if (!id.empty()) return id;
    }
    std::string id = DeviceIdentity::RandomUuid();
    auto doc = JObject::New();
    doc->Add("deviceId", id);
    DesktopFiles::Write(file, doc);
    return id;
}

std::string DesktopPlugin::DeviceInfo() {
    auto info = JObject::New();
    info->Add("platform", "desktop");
    utsname system{};
    // When uname fails the answer holds the platform alone, so readers must not count on the other
    // members.
    if (uname(&system) == 0) {
        info->Add("os", system.sysname);
        info->Add("osVersion", system.release);
        info->Add("model", system.machine);
    }
    return info->ToString();
}

// An interstitial also makes this false, since both full-screen kinds share one flag.
bool DesktopPlugin::VideoReady() const {
    return !fullScreenUp_ && PluginSettings()["videoReady"]->OptBool(true);
}

NativeValue DesktopPlugin::ShowFullScreen(AdKind kind, double seconds, const NativeArgs& args) {
    const int startId = ArgId(args, 1);
    const int finishId = ArgId(args, 2);
    if (fullScreenUp_) {
        // One card at a time; the caller still hears the end, so nothing waits for ever.
        eng::Log::Warning(std::string(kLog) + std::string(AdKindName(kind)) +
                          " asked for while a card is up");
        // A refused card gets no start answer, only this finish, and leaves the clock and the
        // saved scale to the card that is up.
        QueueCallback(finishId, StatusText(false));
        return {};
    }
    fullScreenUp_ = true;
    // Read before the clock is stopped, and only when no card is up: reading it during a card
    // would save 0 and leave the game frozen afterwards. A game running at 0.5 goes to 0 and back
    // to 0.5.
    scaleBeforeAd_ = seams_.clock->TimeScale();
    seams_.clock->SetTimeScale(0);
    // Queued before Show, so the start answer stays ahead of the finish even if the presenter
    // calls the handler at once.
    QueueCallback(startId, "{}");
    Presenter().Show(kind, seconds, [this, finishId](bool watched) {
        // The flag and the time scale are restored before the answer is queued, so a receiver that
        // hears the finish can ask for the next card straight away.
        fullScreenUp_ = false;
        seams_.clock->SetTimeScale(scaleBeforeAd_);
        QueueCallback(finishId, StatusText(watched));
    });
    return {};
}

void DesktopPlugin::OpenPage(const std::string& url, std::string_view what) {
    if (url.empty()) {
        eng::Log::Warning(std::string(kLog) + "no address for the " + std::string(what));
        return;
    }
    if (!seams_.openBrowser(url))
        eng::Log::Error(std::string(kLog) + "the browser did not open the " + std::string(what));
}

void DesktopPlugin::Share(const NativeArgs& args) {
    const std::filesystem::path image = ArgString(args, 1);
    if (image.empty()) {
        eng::Log::Warning(std::string(kLog) + "share without a card image; nothing saved");
        return;
    }
    eng::ReadOutcome read = eng::ReadWholeFile(image);
    if (read.status != eng::ReadStatus::Ok) {
        eng::Log::Error(std::string(kLog) + "share: card image " + image.string() + " not readable");
        return;
    }
    const std::string base = "share-" + UtcStamp(eng::Clock::UnixNow());
    std::filesystem::path target = SharedFolder() / (base + ".png");
    // Two shares within one second get the same stamp, so a counter starting at 2 keeps the
    // earlier card: share-19700101-000000.png is followed by share-19700101-000000-2.png, then by
    // one ending in -3.
    for (int n = 2; std::filesystem::exists(target); ++n) {
        target = SharedFolder() / (base + "-" + std::to_string(n) + ".png");
    }
    if (auto written = eng::AtomicFile::Write(target, read.bytes); !written) {
        eng::Log::Error(std::string(kLog) + "share: cannot save the card: " + written.error);
        return;
    }
    eng::Log::Info(std::string(kLog) + "share: card saved to " + target.string());
    // Reached only once the copy is on disk, since each failure above returns first; the receiver
    // can open the path.
    seams_.onShared(target);
}

void DesktopPlugin::AddNotification(const NativeArgs& args) {
    JArrayPtr schedule;
    // The whole schedule is read, extended and written back for each notification. A file that is
    // missing, does not parse or holds something other than an array starts a new list.
    if (JTokenPtr stored = DesktopFiles::Read(NotificationsFile())) schedule = stored->GetArray();
    if (!schedule) schedule = JArray::New();
    auto item = JObject::New();
    item->Add("title", ArgString(args, 0));
    item->Add("message", ArgString(args, 1));
    item->Add("time", ArgInteger(args, 2, 0));
    item->Add("repeatDay", ArgBool(args, 3));
    schedule->Add(item);
    DesktopFiles::Write(NotificationsFile(), schedule);
}

void DesktopPlugin::CleanNotifications() {
    // Writing an empty array instead of deleting the file gives Write something to compare with,
    // so clearing an already empty schedule costs a read and no write.
    DesktopFiles::Write(NotificationsFile(), JArray::New());
}

void DesktopPlugin::ShowLeaderboard(const std::string& board) {
    seams_.showLeaderboard(board, Leaderboard().Entries(board));
}

}  // namespace GameClient
