/*
 * Talks to the account service and keeps the session it grants. The login and registration calls
 * build a form and hand it to Post; when the answer or an error arrives, RequestCallback stores
 * the credentials, open id and token, and only then does the caller's callback run. The session
 * sits in one process-wide State, while the user name and password are persisted separately.
 * SetAppID has to come before a request, because the forms read the app id as they are built.
 */
#include "platform/login/RVPassLogin.h"

#include "client/Client.h"
#include "client/Settings.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "engine/browser/Browser.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/net/PercentEncode.h"
#include "engine/prefs/Preferences.h"
#include "localization/LocalizedUtil.h"
#include "platform/login/HttpManager.h"
#include "platform/native/NativeModule.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Localization::LocalizedUtil;
using KaloPlugin::Security::PlayerPrefsAES;

namespace {

// Lasts until the process ends or ResetForTest runs. The store pointer is borrowed, not owned:
// whoever sets it must keep the object alive while it is in use.
struct State {
    std::string appId, openId, token;
    std::function<std::string()> deviceId;
    eng::CredentialStore* store = nullptr;
};

State& S() {
    static State state;
    return state;
}

eng::CredentialStore& Store() {
    return S().store ? *S().store : eng::CredentialStore::Main();
}

std::string Base(const char* setting) {
    return Settings::Get(setting);
}

}  // namespace

void RVPassLogin::SetAppID(std::string_view appID) {
    S().appId = appID;
}
// The reference points into the shared state, so a later SetAppID changes what its holder reads.
const std::string& RVPassLogin::AppID() {
    return S().appId;
}
const std::string& RVPassLogin::OpenID() {
    return S().openId;
}
const std::string& RVPassLogin::Token() {
    return S().token;
}

std::string RVPassLogin::Username() {
    return PlayerPrefsAES::GetString(RVPASS_USERNAME, "");
}

void RVPassLogin::SetUsername(std::string_view username) {
    PlayerPrefsAES::SetString(RVPASS_USERNAME, username);
}

// A password already in the store wins and the preference is dropped. Otherwise a non-empty one is
// copied, and dropped only if the copy succeeds; an empty or unreadable one is just dropped.
// Deleting the key last is what lets a refused copy be tried again on the next Password call.
void RVPassLogin::MoveLegacyPassword() {
    std::string storedKey = PlayerPrefsAES::StoredKey(RVPASS_PASSWORD);
    if (!eng::Preferences::Main().HasKey(storedKey)) return;
    std::optional<std::string> legacy = PlayerPrefsAES::GetString(RVPASS_PASSWORD);
    eng::CredentialStore& store = Store();
    // A password already in the credential store is newer than the one left in the preferences.
    bool kept = store.Get(RVPASS_PASSWORD).has_value();
    if (!kept && legacy && !legacy->empty()) kept = store.Set(RVPASS_PASSWORD, *legacy);
    if (!kept && legacy && !legacy->empty()) {
        eng::Log::Warning("[RVPass] the stored password could not be moved to the credential store yet");
        return;
    }
    eng::Preferences::Main().DeleteKey(storedKey);
    eng::Log::Info("[RVPass] the stored password moved to the credential store");
}

std::string RVPassLogin::Password() {
    MoveLegacyPassword();
    if (auto value = Store().Get(RVPASS_PASSWORD)) return *value;
    // Not moved yet (the credential store refused it): automatic login keeps working meanwhile.
    return PlayerPrefsAES::GetString(RVPASS_PASSWORD, "");
}

// A refused write is only logged, so the sign-in that led here still succeeds.
void RVPassLogin::SetPassword(std::string_view password) {
    if (!Store().Set(RVPASS_PASSWORD, password))
        eng::Log::Warning("[RVPass] the password could not be stored; automatic login will ask again");
}

bool RVPassLogin::LogOn() {
    Client* client = Client::Ins();
    return client && client->Config.Log;
}

eng::HttpFields RVPassLogin::AccountForm(std::string_view username, std::string_view password) {
    return {{"username", std::string(username)},
            {"pwd", std::string(password)},
            {"appid", AppID()},
            {"device", DeviceId()},
            {"version", RVPASS_VERSION}};
}

// The sent password travels inside the callback, because RequestCallback needs it once the login
// has succeeded and the answer may not repeat it. A missing app id only logs a warning; the
// request still goes out.
void RVPassLogin::Post(std::string_view path, eng::HttpFields form, LoginCallback cb,
                       std::string sentPassword) {
    if (AppID().empty())
        eng::Log::Warning(
            "[RVPass] no account app id is configured (ZunoAppID); the service will refuse this");
    std::string url = eng::HttpRequest::Address(Base(kAccountBaseSetting), path);
    HttpManager::SimplePost(url, std::move(form),
                            [cb = std::move(cb), sentPassword = std::move(sentPassword)](
                                const std::string& error, const eng::HttpResponse& www) {
                                JObjectPtr result = RequestCallback(error, www, sentPassword);
                                if (cb) cb(result);
                            });
}

// With either half missing, cb gets null before this call returns, so callers must be ready for a
// synchronous answer.
void RVPassLogin::AutoLogin(LoginCallback cb) {
    std::string username = Username();
    std::string password = Password();
    if (username.empty() || password.empty()) {
        if (cb) cb(nullptr);
        return;
    }
    Login(username, password, std::move(cb));
}

// Sends no password, so RequestCallback leaves the stored one alone unless the answer brings its
// own. The wait indicator goes up here but does not come down; that falls to the caller's
// callback, as in RVPassForm::ReqCallback.
void RVPassLogin::QuickLogin(LoginCallback cb) {
    eng::HttpFields form = {{"appid", AppID()}, {"device", DeviceId()}, {"version", RVPASS_VERSION}};
    if (LogOn())
        eng::Log::Info("[RVPass] QuickLogin: AppID=" + AppID() + " Device=" + DeviceId() +
                       " Version=" + RVPASS_VERSION);
    showWait(true);
    Post(kQuickLoginPath, std::move(form), std::move(cb));
}

// Unlike Register, this raises no wait indicator, so AutoLogin runs without one;
// RVPassForm::DoLogin raises it itself.
void RVPassLogin::Login(std::string_view username, std::string_view password, LoginCallback cb) {
    if (LogOn())
        eng::Log::Info("[RVPass] Login: AppID=" + AppID() + " Device=" + DeviceId() +
                       " Version=" + RVPASS_VERSION + " Username=" + std::string(username));
    Post(kLoginPath, AccountForm(username, password), std::move(cb), std::string(password));
}

void RVPassLogin::Register(std::string_view username, std::string_view password, LoginCallback cb) {
    if (LogOn())
        eng::Log::Info("[RVPass] Register: AppID=" + AppID() + " Device=" + DeviceId() +
                       " Version=" + RVPASS_VERSION + " Username=" + std::string(username));
    showWait(true);
    Post(kRegisterPath, AccountForm(username, password), std::move(cb), std::string(password));
}

std::string RVPassLogin::FindPassword() {
    return eng::HttpRequest::Address(Base(kAccountBaseSetting), kResetPasswordPath);
}

std::string RVPassLogin::UserAgreement() {
    return eng::HttpRequest::Address(Base(kAccountBaseSetting), kUserAgreementPath);
}

// An empty result tells OpenUserCenter that no address is configured. Only the JSON is escaped:
// kUserCenterPath already ends in "?data=", whose ? and = must stay as they are, while the JSON's
// opening { goes out as %7B.
std::string RVPassLogin::UserCenterURL() {
    std::string base = Base(kUserCenterBaseSetting);
    if (base.empty()) return {};
    JObjectPtr data = JObject::New();
    data->Add("appid", AppID());
    data->Add("device", DeviceId());
    data->Add("openid", OpenID());
    data->Add("token", Token());
    data->Add("username", Username());
    data->Add("redirect", false);
    // Escaped, so a user name or token can never add parameters or break the address.
    return eng::HttpRequest::Address(base, kUserCenterPath) + eng::PercentEncode(data->ToString());
}

void RVPassLogin::OpenUserCenter() {
    std::string url = UserCenterURL();
    if (LogOn()) eng::Log::Info("[RVPass] OpenUserCenter");
    if (url.empty()) {
        eng::Log::Warning("[RVPass] no user centre address is configured");
        return;
    }
    Client* client = Client::Ins();
    if (client && client->Config.TVMode) {
        showQrCode(url);
    } else {
        eng::Browser::System().Open(url);
    }
}

JObjectPtr RVPassLogin::LoginResult() {
    JObjectPtr result = JObject::New();
    result->Add("type", RVPASS_NAME);
    result->Add("appid", AppID());
    result->Add("openid", OpenID());
    result->Add("token", Token());
    return result;
}

// An error or a refusal shows a tip and returns before anything is stored, so the earlier
// credentials and session stay in place.
JObjectPtr RVPassLogin::RequestCallback(const std::string& error, const eng::HttpResponse& www,
                                        std::string_view sentPassword) {
    if (!error.empty()) {
        if (LogOn()) eng::Log::Info("[RVPass] RequestCallback: " + error);
        showTip(LocalizedUtil::T("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1"));
        return nullptr;
    }
    // The body is never logged: it carries the token and possibly a password.
    JObjectPtr body = JObject::OptParse(www.body);
    // The fallback -1 differs from 0, so an answer without a usable code counts as refused.
    if (body["code"]->OptInt(-1) != 0) {
        std::string msg = body["msg"]->OptString();
        showTip(msg.empty() ? LocalizedUtil::T("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK") : msg);
        return nullptr;
    }
    // A missing data object is replaced by an empty one, so the reads below have an object to work
    // on.
    JObjectPtr data = body["data"]->OptObject(JObject::New());
    if (auto username = data["username"]->GetString()) SetUsername(*username);
    // The password that just signed in belongs to the stored user name now: keeping an older one would
    // make the next automatic login send this name with another account's password.
    if (auto password = data["password"]->GetString()) {
        SetPassword(*password);
    } else if (!sentPassword.empty() && Store().Get(RVPASS_PASSWORD) != sentPassword) {
        // Reached when the answer names no password. If "oldpass" is stored and the login used
        // "newpass1", then "newpass1" replaces it; an equal value skips the write, and an empty
        // store compares as different, so the password is saved.
        SetPassword(sentPassword);
    }
    // Both must be set before LoginResult, which reads them back through OpenID and Token.
    S().openId = data["open_id"]->OptString();
    S().token = data["token"]->OptString();
    return LoginResult();
}

void RVPassLogin::SetDeviceIdSource(std::function<std::string()> source) {
    S().deviceId = std::move(source);
}

// A source that has been set wins over the native module. With neither, the id is an empty string
// and requests still carry the field.
std::string RVPassLogin::DeviceId() {
    if (S().deviceId) return S().deviceId();
    Client* client = Client::Ins();
    return client && client->Native ? client->Native->GetDeviceID() : std::string();
}

void RVPassLogin::SetCredentialStore(eng::CredentialStore* store) {
    S().store = store;
}

// Clears the app id as well; a user name and password already saved stay where they are.
void RVPassLogin::ResetForTest() {
    S() = State{};
}

}  // namespace GameClient
