// The login module: holds the platform's login data handed over with the plug-in's start answer, and
// chooses between the platform login of the plug-in and the game's own account service (RVPass, when
// the configuration's UseZuno is on or an RVPass user name is stored). Its operations are what a screen
// calls to sign the player in, open the user centre or sign out; the module saves nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/BaseModule.h"
#include "client/Listener.h"
#include "client/RequiredService.h"
#include "engine/scene/Handle.h"
#include "platform/login/RVPassLogin.h"

namespace GameClient {

class LoginModule : public StatelessModule, public eng::Tracked {
  public:
    // Module start: ready at once.
    using StatelessModule::Init;
    // Account start: RVPass automatic login when RVPass is in use (its result becomes LoginData).
    void Init(std::function<void()> cb);
    // RVPass: the login screen; otherwise the plug-in's login with {"autoVisitor": isAuto}.
    void Login(bool isAuto, RVPassLogin::LoginCallback cb);
    void Logout();
    void OpenUserCenter();
    void DoLogout() {}

    // Opens the account login screen for this RVPass app id; the screen reports its one result to `cb`
    // (the app provides the UI's screen).
    static inline RequiredService<void(const std::string& zunoAppID, RVPassLogin::LoginCallback cb)>
        openRVPassScreen{"LoginModule::openRVPassScreen"};

    // The platform's login data handed over with the plug-in's start answer, or an RVPass automatic
    // login's result; null when there is none.
    JObjectPtr LoginData;

  private:
    Listener<const JObjectPtr&> logoutListener_{[](const JObjectPtr&) {}};
};

}  // namespace GameClient
