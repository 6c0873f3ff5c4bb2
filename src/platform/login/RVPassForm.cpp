/*
 * Drives the account login panels: typed fields are checked, a request goes out through
 * RVPassLogin, and ReqCallback turns the answer into the caller's result. The three requests share
 * the callback built by Answer, which copes with the form being destroyed meanwhile. The state to
 * watch is onLogin_: it is emptied before it is called, so a success and a later close cannot both
 * report.
 */
#include "platform/login/RVPassForm.h"

#include <map>
#include <regex>

#include "client/Client.h"
#include "engine/browser/Browser.h"
#include "localization/LocalizedUtil.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

// Keeps each compiled regex for the next check. The key is the pointer, not the text, so a pattern
// must be a constant that stays at its address. regex_match needs the whole text to fit, not just
// a part of it.
bool Matches(std::string_view text, const char* pattern) {
    static std::map<const char*, std::regex> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end()) it = compiled.emplace(pattern, std::regex(pattern)).first;
    return std::regex_match(text.begin(), text.end(), it->second);
}

}  // namespace

bool RVPassForm::IsValidUserName(std::string_view username) {
    return Matches(username, kUserNamePattern);
}

bool RVPassForm::IsValidPassword(std::string_view password) {
    return Matches(password, kPasswordPattern);
}

// Empty fields are reported before malformed ones, and a mismatch comes last. With "abc",
// "secret1" and "secret2" the result is UI_RVPASSUI_DOREGISTER_1, since three characters fall
// short of six; the differing passwords are not reached.
std::optional<std::string> RVPassForm::CheckRegistration(std::string_view username, std::string_view password,
                                                         std::string_view check) {
    if (username.empty()) return "UI_RVPASSUI_DOLOGIN";
    if (password.empty()) return "UI_RVPASSUI_DOLOGIN_1";
    if (check.empty()) return "UI_RVPASSUI_DOREGISTER";
    if (!IsValidUserName(username)) return "UI_RVPASSUI_DOREGISTER_1";
    if (!IsValidPassword(password)) return "UI_RVPASSUI_DOREGISTER_2";
    if (password != check) return "UI_RVPASSUI_DOREGISTER_3";
    return std::nullopt;
}

RVPassForm::RVPassForm(std::string_view zunoAppID, RVPassLogin::LoginCallback onLogin,
                       std::function<void()> close)
    : onLogin_(std::move(onLogin)), close_(std::move(close)) {
    RVPassLogin::SetAppID(zunoAppID);
    username_ = RVPassLogin::Username();
    password_ = RVPassLogin::Password();
    panel_ = PanelKind::Login;
}

// Destruction counts as closing, so a caller not yet answered still gets its null.
RVPassForm::~RVPassForm() {
    OnClose();
}

bool RVPassForm::ShowFindPasswordButton() const {
    Client* client = Client::Ins();
    return client && client->Config.SupportQRCode;
}

void RVPassForm::ShowFindPassword() {
    panel_ = PanelKind::FindPassword;
    qrText_ = RVPassLogin::FindPassword();
}

// The wait indicator does not belong to the form, so an answer that comes too late must still take
// it down.
RVPassLogin::LoginCallback RVPassForm::Answer() {
    eng::Handle<RVPassForm> self = this;
    return [self](const JObjectPtr& data) {
        if (self) {
            self->ReqCallback(data);
        } else {
            RVPassLogin::showWait(false);
        }
    };
}

void RVPassForm::DoQuickLogin() {
    RVPassLogin::showWait(true);
    RVPassLogin::QuickLogin(Answer());
}

// Only emptiness is tested here, not the registration patterns. The typed values are remembered
// even when the attempt is turned down.
void RVPassForm::DoLogin(std::string_view username, std::string_view password) {
    username_ = username;
    password_ = password;
    if (username.empty() || password.empty()) {
        RVPassLogin::showTip(
            LocalizedUtil::T(username.empty() ? "UI_RVPASSUI_DOLOGIN" : "UI_RVPASSUI_DOLOGIN_1"));
        ShowLogin();
        return;
    }
    RVPassLogin::showWait(true);
    RVPassLogin::Login(username, password, Answer());
}

void RVPassForm::DoRegister(std::string_view username, std::string_view password, std::string_view check) {
    if (auto tip = CheckRegistration(username, password, check)) {
        RVPassLogin::showTip(LocalizedUtil::T(*tip));
        return;
    }
    username_ = username;
    password_ = password;
    RVPassLogin::showWait(true);
    RVPassLogin::Register(username, password, Answer());
}

void RVPassForm::DoFindPassword() {
    Client* client = Client::Ins();
    if (client && client->Config.TVMode) {
        ShowFindPassword();
    } else {
        eng::Browser::System().Open(RVPassLogin::FindPassword());
    }
}

void RVPassForm::DoUserAgreement() {
    eng::Browser::System().Open(RVPassLogin::UserAgreement());
}

void RVPassForm::ReqCallback(const JObjectPtr& data) {
    RVPassLogin::showWait(false);
    if (!data) return;  // the failure tip has been shown; the screen stays for another try
    // Taken out of the member first, because closing the screen can lead to OnClose, which would
    // otherwise report null after the success. A moved-from std::function has no guaranteed state,
    // hence the explicit null.
    auto onLogin = std::move(onLogin_);
    onLogin_ = nullptr;
    if (onLogin) onLogin(data);
    if (close_) close_();
}

void RVPassForm::OnClose() {
    if (!onLogin_) return;
    auto onLogin = std::move(onLogin_);
    onLogin_ = nullptr;
    onLogin(nullptr);
}

}  // namespace GameClient
