// The game's own account service ("RVPass", named "zuno" in login results): visitor ("quick") login,
// user-name login, registration, and the addresses of its password-reset page, user agreement and web
// user centre. All static, like the service it talks to: the last login's open id and token live for
// the process only; the user name persists in the encrypting preferences and the password in the
// credential store (eng::CredentialStore), never in the preferences and never in a log.
//
// Requests log their details only when the client configuration's Log flag is on, and never the
// password, the token or an answer's body. Tips, the wait indicator, the QR-code dialog and the device id
// are seams the screens (and tests) set; without them tips and the QR address go to the log as a notice.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/RequiredService.h"
#include "data/json/Json.h"
#include "engine/net/Net.h"

namespace eng {
class CredentialStore;
}

namespace GameClient {

using KaloPlugin::Data::Json::JObjectPtr;

class RVPassLogin {
  public:
    static constexpr const char* RVPASS_NAME = "zuno";
    static constexpr const char* RVPASS_APPID = "RVPass_AppID";
    static constexpr const char* RVPASS_VERSION = "1000000";
    static constexpr const char* RVPASS_USERNAME = "RVPass_Username";
    static constexpr const char* RVPASS_PASSWORD = "RVPass_Password";

    static constexpr const char* kQuickLoginPath = "/ucenter/user/login_with_visitor";
    static constexpr const char* kLoginPath = "/ucenter/user/login_with_username";
    static constexpr const char* kRegisterPath = "/ucenter/user/register_with_username";
    static constexpr const char* kResetPasswordPath = "/ucenter/user/reset_password.html";
    static constexpr const char* kUserAgreementPath = "/ucenter/user/license.html";
    static constexpr const char* kUserCenterPath = "/user/my.html?data=";
    // Settings holding the two base addresses.
    static constexpr const char* kAccountBaseSetting = "accountBaseUrl";
    static constexpr const char* kUserCenterBaseSetting = "userCenterBaseUrl";

    // A login result object, or a null handle for none.
    using LoginCallback = std::function<void(const JObjectPtr& result)>;

    static void SetAppID(std::string_view appID);
    static const std::string& AppID();
    static const std::string& OpenID();
    static const std::string& Token();

    static std::string Username();
    static void SetUsername(std::string_view username);
    // The stored password; a password an earlier version kept in the preferences is moved first.
    static std::string Password();
    static void SetPassword(std::string_view password);
    // Moves a password stored under "RVPass_Password" in the encrypting preferences into the credential
    // store and removes it from the preferences. Does nothing when there is none; when the credential
    // store refuses the value, the preference stays (so nothing is lost) and the move is tried again.
    static void MoveLegacyPassword();

    static void AutoLogin(LoginCallback cb);
    static void QuickLogin(LoginCallback cb);
    static void Login(std::string_view username, std::string_view password, LoginCallback cb);
    static void Register(std::string_view username, std::string_view password, LoginCallback cb);
    static std::string FindPassword();
    static std::string UserAgreement();
    // The user-centre address; the JSON it carries is escaped for the query.
    static std::string UserCenterURL();
    // In TV mode the QR-code dialog shows the user centre; otherwise the system browser opens it.
    static void OpenUserCenter();

    // Interprets an account-service answer: a login result object, or null (a tip has been shown).
    // `sentPassword` is the password the request carried: after a successful user-name login or
    // registration it becomes the stored one, unless the answer names another (a visitor account's).
    static JObjectPtr RequestCallback(const std::string& error, const eng::HttpResponse& www,
                                      std::string_view sentPassword = {});
    static JObjectPtr LoginResult();

    // What the account screens show, provided by the app: a floating tip, the wait indicator, and the
    // QR-code dialog that shows a web page on TV boxes.
    static inline RequiredService<void(const std::string& text)> showTip{"RVPassLogin::showTip"};
    static inline RequiredService<void(bool shown)> showWait{"RVPassLogin::showWait"};
    static inline RequiredService<void(const std::string& url)> showQrCode{"RVPassLogin::showQrCode"};
    static void SetDeviceIdSource(std::function<std::string()> source);
    static std::string DeviceId();
    // The credential store for the password; null: eng::CredentialStore::Main().
    static void SetCredentialStore(eng::CredentialStore* store);
    // Forgets the session, the device id source and the credential store (tests).
    static void ResetForTest();

  private:
    static void Post(std::string_view path, eng::HttpFields form, LoginCallback cb,
                     std::string sentPassword = {});
    static eng::HttpFields AccountForm(std::string_view username, std::string_view password);
    static bool LogOn();
};

}  // namespace GameClient
