// The menu scene's main UI module: the stack that carries every screen and dialog of the game. Its start
// step is the game's entry: it fixes the language (the stored "lang" preference, else the system language
// limited to zh, zht and en), loads the text dictionaries, creates the client, starts the update check and
// initialises the client; when that succeeds it starts the leaderboard and opens the main board. When it is
// destroyed (scene change, restart) its stack and pool go with it and the dictionaries are unloaded, so a
// restart reloads them in the new language. Its stack is the scope of the remote's arrows, OK and Back
// (MenuNavigation).
#pragma once

#include <functional>

#include "ui/UIMod.h"

namespace GameClient {
class Client;
}

namespace KaloUI {

class ModMenu : public UIMod<ModMenu> {
  public:
    // Seams for the pieces that come from other parts of the game; each default logs what it would do.
    // Runs right after the client is created, before its Init (tests give it their own modules).
    static inline std::function<void(GameClient::Client&)> PrepareClient;
    static inline std::function<void(int versionCode)> InitUpdateCheck;
    static inline std::function<void()> InitLeaderboard;
    // Runs once the client is ready, after the leaderboard (the build's first update check).
    static inline std::function<void()> ClientStarted;
    // The game came back from the background (the update check's three-hour rule).
    static inline std::function<void()> ApplicationResumed;
    // Opens the first screen once the client is ready (default: the main board on its page 1).
    static inline std::function<void()> OpenFirstScreen;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace KaloUI
