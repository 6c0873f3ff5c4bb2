/*
 * Turns the game's platform requests into named plug-in calls and routes the answers back. An
 * operation packs its arguments and goes through CallVoid, CallBool or CallString to the one
 * shared plug-in; callbacks are stored in the module's delegate and travel as integer ids. Answers
 * come back through AndroidDelegate, which finds the current module and lets its delegate run the
 * matching callback or listeners. SetPlugin must come before Init, and Init makes its module the
 * current one.
 */
#include "platform/native/NativeModule.h"

#include <algorithm>
#include <exception>

#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/log/Log.h"
#include "platform/login/LoginModule.h"

namespace GameClient {

using KaloPlugin::Security::PlayerPrefsAES;

namespace {

// State common to all module instances. `current` does not own its module: Init sets it and the
// destructor clears it. An empty `deviceId` means it has not been worked out yet in this process.
struct SharedState {
    std::unique_ptr<INativePlugin> plugin;
    NativeModule* current = nullptr;
    std::string deviceId;
};

// Built on first use, so callers do not depend on the initialisation order of globals in other
// source files.
SharedState& Shared() {
    static SharedState state;
    return state;
}

// The receiver handed to the plug-in (the Java proxy's stand-in). It holds nothing itself: answers go to
// the delegate of the current native module. No exception goes back into the plug-in: a handler that
// throws is logged here.
class AndroidDelegate final : public INativeCallbacks {
  public:
    void onCallback(int id, std::string_view content) override {
        Forward("callback", [&](NativeDelegate& d) { d.OnCallback(id, content); });
    }
    void onEvent(std::string_view evt, std::string_view content) override {
        Forward("event", [&](NativeDelegate& d) { d.OnEvent(evt, content); });
    }

  private:
    template <class F>
    static void Forward(const char* what, F&& deliver) {
        // The module is looked up at each delivery, so the receiver may outlive the module that
        // installed it.
        NativeModule* module = NativeModule::Current();
        if (!module) {
            eng::Log::Warning(std::string("[Native] ") + what + " arrived with no native module; dropped");
            return;
        }
        try {
            deliver(module->Delegate());
        } catch (const std::exception& e) {
            eng::Log::Exception(std::string("[Native] ") + what + " handler", e);
        } catch (...) {
            eng::Log::Error(std::string("[Native] ") + what + " handler failed");
        }
    }
};

// Removes every space, inner ones too, but no other white space: " ab 12 " becomes "ab12". A text
// of spaces alone becomes empty, which GetDeviceID treats as no id.
std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

void NativeModule::SetPlugin(std::unique_ptr<INativePlugin> plugin) {
    // Destroys the previous plug-in, so references obtained from Plugin() end here. The new one
    // has no receiver from this module until Init runs again.
    Shared().plugin = std::move(plugin);
}

INativePlugin& NativeModule::Plugin() {
    auto& shared = Shared();
    // The start-up wiring sets the plug-in before anything reaches the platform; a call before that is a
    // missing wire, never a reason to make a plug-in of our own.
    if (!shared.plugin) throw ServiceNotProvided(std::string(kPluginService));
    return *shared.plugin;
}

void NativeModule::Poll() {
    // Unlike Plugin(), a missing plug-in is no error here, so polling may begin before one is set.
    if (Shared().plugin) Shared().plugin->Poll();
}

NativeModule* NativeModule::Current() {
    return Shared().current;
}

// Leaves the current module and the stored preference alone: the next GetDeviceID reads the saved
// id back if there is one.
void NativeModule::ResetShared() {
    auto& shared = Shared();
    shared.plugin.reset();
    shared.deviceId.clear();
}

NativeModule::~NativeModule() {
    // A newer module may have initialised before this one is destroyed. Clearing only our own
    // pointer keeps the newer one receiving answers.
    if (Shared().current == this) Shared().current = nullptr;
}

// The database and the save are not used; start-up depends only on the plug-in's answer.
void NativeModule::Init(JsonLiteDB&, const JObjectPtr&, std::function<void()> done) {
    Init(std::move(done));
}

void NativeModule::Init(std::function<void()> done) {
    // The module becomes current and the receiver is installed before "init" is sent, so the
    // answer has somewhere to go. The callback may capture `this` because it waits in the delegate
    // this module owns. `done` runs after the configuration is applied, and also when there was no
    // client to apply it to.
    Shared().current = this;
    Plugin().SetCallback(std::make_shared<AndroidDelegate>());
    int id = Wrap([this, done = std::move(done)](const JObjectPtr& answer) {
        OnInitAnswer(answer);
        if (done) done();
    });
    CallVoid("init", {id});
}

void NativeModule::OnInitAnswer(const JObjectPtr& answer) {
    JObjectPtr config = answer["Config"]->GetObject();
    JObjectPtr loginData = answer["LoginData"]->GetObject();
    Client* client = Client::Ins();
    if (!client) {
        eng::Log::Warning("[Native] init answered with no client; configuration not applied");
        return;
    }
    client->Config.SetNativeConfig(config);
    // The login module may be absent; the configuration is applied either way.
    if (client->Login) client->Login->LoginData = loginData;
}

NativeDelegate& NativeModule::Delegate() {
    return *nativeDelegate_;
}

// An empty callback yields -1 and uses up no id, so the plug-in call is still made but nothing
// waits for its answer.
int NativeModule::Wrap(NativeCallback cb) {
    return Delegate().WrapCallback(std::move(cb));
}

// Sources are tried in order: this process's copy, the stored preference, the plug-in, then the
// engine. The stored value comes before the plug-in so that the identity stays the same if the
// plug-in later answers differently.
std::string NativeModule::GetDeviceID() {
    auto& shared = Shared();
    if (!shared.deviceId.empty()) return shared.deviceId;
    if (auto stored = PlayerPrefsAES::GetString(KaloPlugin::Data::PrefKeys::kDeviceId);
        stored && !stored->empty()) {
        shared.deviceId = *stored;
        return shared.deviceId;
    }
    std::string id = WithoutBlanks(CallString("getDeviceID"));
    // An all-zero id counts as no id, since it could not tell devices apart.
    if (id.empty() || id == kZeroDeviceId) {
        id = engineDeviceId();
    }
    // Saved whichever source gave it, so an engine id stays in use on later runs even if the
    // plug-in can supply one by then.
    PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kDeviceId, id);
    shared.deviceId = id;
    return id;
}

std::string NativeModule::GetTDAppID() {
    return CallString("getTDAppID");
}
std::string NativeModule::GetChannelName() {
    return CallString("getChannelName");
}
std::string NativeModule::GetPkgType() {
    return CallString("getPkgType");
}

JObjectPtr NativeModule::GetDeviceInfo() {
    return NativeDelegate::ParseContent(CallString("getDeviceInfo"), "getDeviceInfo");
}

void NativeModule::Login(const JObjectPtr& ext, NativeCallback cb) {
    // A null `ext` is sent as an empty JSON object, so the plug-in still receives JSON text.
    std::string text = ext ? ext->ToString() : "{}";
    CallVoid("login", {std::move(text), Wrap(std::move(cb))});
}

void NativeModule::Logout() {
    CallVoid("logout");
}
void NativeModule::OpenUserCenter() {
    CallVoid("openUserCenter");
}
void NativeModule::Quit() {
    CallVoid("quit");
}

void NativeModule::OpenNativeView(const std::string& url) {
    Client* client = Client::Ins();
    // TV mode never reaches the plug-in. With no client the mode cannot be read, and the page
    // opens through the plug-in.
    if (client && client->Config.TVMode) {
        showQrCode(url);
        return;
    }
    CallVoid("openWebView", {url});
}

void NativeModule::Review() {
    CallVoid("review");
}

void NativeModule::InitAds() {
    CallVoid("initAds");
}

bool NativeModule::IsVideoAdsReady(std::string_view placement) {
    // The explicit std::string is required: a string_view does not convert to NativeArg by itself,
    // and the argument then owns its text.
    return CallBool("isVideoAdsReady", {std::string(placement)});
}

void NativeModule::ShowVideoAds(std::string_view placement, NativeCallback start, NativeCallback finish) {
    // Each callback gets its own id, and the argument position tells the plug-in which is which.
    // If "init" took id 1 and nothing else was wrapped, start gets 2 and finish 3; with an empty
    // start they are -1 and 2.
    int startId = Wrap(std::move(start));
    int finishId = Wrap(std::move(finish));
    CallVoid("showVideoAds", {std::string(placement), startId, finishId});
}

void NativeModule::ShowInterAds(std::string_view placement, NativeCallback start, NativeCallback finish) {
    int startId = Wrap(std::move(start));
    int finishId = Wrap(std::move(finish));
    CallVoid("showInterAds", {std::string(placement), startId, finishId});
}

void NativeModule::ShowBannerAds(std::string_view placement) {
    CallVoid("showBannerAds", {std::string(placement)});
}
void NativeModule::HideBannerAds() {
    CallVoid("hideBannerAds");
}

void NativeModule::ShowNativeAds(std::string_view placement, std::string_view info) {
    CallVoid("showNativeAds", {std::string(placement), std::string(info)});
}
void NativeModule::HideNativeAds() {
    CallVoid("hideNativeAds");
}

void NativeModule::ShowFloatAds(std::string_view placement, std::string_view info) {
    CallVoid("showFloatAds", {std::string(placement), std::string(info)});
}
void NativeModule::HideFloatAds() {
    CallVoid("hideFloatAds");
}

void NativeModule::InitLeaderboard() {
    CallVoid("initLeaderboard");
}
void NativeModule::ShowLeaderboard(std::string_view id) {
    CallVoid("showLeaderboard", {std::string(id)});
}

void NativeModule::ReportLeaderboard(std::string_view id, std::string_view score) {
    CallVoid("reportLeaderboard", {std::string(id), std::string(score)});
}

void NativeModule::Share(std::string_view text, std::string_view imagePath, std::string_view url) {
    CallVoid("share", {std::string(text), std::string(imagePath), std::string(url)});
}

void NativeModule::Vibrator(int duration, int amplitude) {
    CallVoid("vibrator", {int32_t{duration}, int32_t{amplitude}});
}

void NativeModule::LocalNotification(std::string_view title, std::string_view message, int64_t time,
                                     bool isRepeatDay) {
    // The argument's C++ type picks the Java type: `time` must stay int64_t to arrive as a long,
    // as an int would be passed as a Java int.
    CallVoid("localNotification", {std::string(title), std::string(message), time, isRepeatDay});
}

void NativeModule::CleanNotification() {
    CallVoid("cleanNotification");
}

void NativeModule::ConnectSNS(std::string_view snsName, NativeCallback cb) {
    int id = Wrap(std::move(cb));
    CallVoid("connectSNS", {std::string(snsName), id});
}

void NativeModule::RegisterEvent(const std::string& evt, const NativeListener& cb) {
    Delegate().RegisterEvent(evt, cb);
}

void NativeModule::RemoveEvent(const std::string& evt, const NativeListener& cb) {
    Delegate().RemoveEvent(evt, cb);
}

void NativeModule::OnEvent(std::string_view evt, std::string_view content) {
    // Goes straight to this module's delegate, current or not, and past AndroidDelegate's catch
    // blocks, so an exception from a listener reaches the caller.
    Delegate().OnEvent(evt, content);
}

void NativeModule::CallVoid(std::string_view method, NativeArgs args) {
    Plugin().Call(method, std::move(args), NativeReturn::Void);
}

bool NativeModule::CallBool(std::string_view method, NativeArgs args) {
    NativeValue value = Plugin().Call(method, std::move(args), NativeReturn::Bool);
    // An answer of another type is logged and read as false, so IsVideoAdsReady then reports that
    // no video is ready.
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    eng::Log::Warning("[Native] " + std::string(method) + " gave no boolean; false used");
    return false;
}

std::string NativeModule::CallString(std::string_view method, NativeArgs args) {
    NativeValue value = Plugin().Call(method, std::move(args), NativeReturn::String);
    // Moving the text out is fine because `value` is a local copy. The empty fallback makes
    // GetDeviceID turn to the engine's id and GetDeviceInfo return an empty object.
    if (std::string* text = std::get_if<std::string>(&value)) return std::move(*text);
    eng::Log::Warning("[Native] " + std::string(method) + " gave no text; empty text used");
    return {};
}

}  // namespace GameClient
