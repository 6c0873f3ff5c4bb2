// The menu scene's main UI module: the stack that carries every screen and dialog of the game. Its start
// step is the game's entry: it fixes the language (the stored "lang" preference, else the system language
// limited to zh, zht and en), loads the text dictionaries, creates the client, starts the update check and
// initialises the client; when that succeeds it starts the leaderboard and opens the main board. When it is
// destroyed (scene change, restart) its stack and pool go with it and the dictionaries are unloaded, so a
// restart reloads them in the new language. Its stack is the scope of the remote's arrows, OK and Back
// (MenuNavigation).
#pragma once

#include "client/RequiredService.h"
#include "ui/UIMod.h"

namespace GameClient {
class Client;
}

namespace KaloUI {

class ModMenu : public UIMod<ModMenu> {
  public:
    // The pieces that come from other parts of the game, provided by the app.
    // Makes the client the menu starts (the game's: Client::Create; tests give it their own modules).
    static inline GameClient::RequiredService<GameClient::Client&()> MakeClient{"ModMenu::MakeClient"};
    static inline GameClient::RequiredService<void(int versionCode)> InitUpdateCheck{
        "ModMenu::InitUpdateCheck"};
    static inline GameClient::RequiredService<void()> InitLeaderboard{"ModMenu::InitLeaderboard"};
    // Runs once the client is ready, after the leaderboard (the build's first update check).
    static inline GameClient::RequiredService<void()> ClientStarted{"ModMenu::ClientStarted"};
    // The game came back from the background (the update check's three-hour rule).
    static inline GameClient::RequiredService<void()> ApplicationResumed{"ModMenu::ApplicationResumed"};
    // Opens the first screen once the client is ready (the game's: the main board on its page 1).
    static inline GameClient::RequiredService<void()> OpenFirstScreen{"ModMenu::OpenFirstScreen"};

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace KaloUI
