// What the account login screen does, without drawing anything: the panel shown, the checks of the
// typed fields, the requests, and the one result the caller gets. The screen ("UI/RVPass") binds its
// fields and buttons to these operations and shows `Panel()`, `ShowFindPasswordButton()` and
// `FindPasswordQrText()`; `close` is how it leaves the UI stack after a successful login.
//
// `OnLogin` runs at most once: with the login result after a successful request, or with none when the
// screen closes without one. An answer that arrives after the form is gone is dropped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "platform/login/RVPassLogin.h"

namespace GameClient {

class RVPassForm : public eng::Tracked {
  public:
    enum class PanelKind { None, Login, Register, FindPassword };

    static constexpr const char* kUserNamePattern = "^[a-zA-Z0-9_]{6,16}$";
    // "=-_" is a range: every character from '=' (61) to '_' (95), so "@[\]^" pass and '-' does not.
    static constexpr const char* kPasswordPattern = "^[A-Za-z0-9+=-_.,<>?]{6,16}$";

    // The registration checks in order; the localization key of the first failing one, or nothing.
    static std::optional<std::string> CheckRegistration(std::string_view username, std::string_view password,
                                                        std::string_view check);
    static bool IsValidUserName(std::string_view username);
    static bool IsValidPassword(std::string_view password);

    RVPassForm(std::string_view zunoAppID, RVPassLogin::LoginCallback onLogin, std::function<void()> close);
    ~RVPassForm();
    RVPassForm(const RVPassForm&) = delete;
    RVPassForm& operator=(const RVPassForm&) = delete;

    PanelKind Panel() const { return panel_; }
    bool ShowFindPasswordButton() const;
    // The values the login fields start with: the stored user name and password.
    const std::string& username() const { return username_; }
    const std::string& password() const { return password_; }
    // The text of the QR code on the find-password panel (empty until that panel shows).
    const std::string& FindPasswordQrText() const { return qrText_; }

    void ShowLogin() { panel_ = PanelKind::Login; }
    void ShowRegister() { panel_ = PanelKind::Register; }
    void ShowFindPassword();

    void DoQuickLogin();
    void DoLogin(std::string_view username, std::string_view password);
    void DoRegister(std::string_view username, std::string_view password, std::string_view check);
    void DoFindPassword();
    void DoUserAgreement();
    void ReqCallback(const JObjectPtr& data);
    // The screen is closing: a caller still waiting hears none.
    void OnClose();

    bool HasOnLogin() const { return static_cast<bool>(onLogin_); }

  private:
    RVPassLogin::LoginCallback Answer();

    RVPassLogin::LoginCallback onLogin_;
    std::function<void()> close_;
    PanelKind panel_ = PanelKind::None;
    std::string username_, password_, qrText_;
};

}  // namespace GameClient
