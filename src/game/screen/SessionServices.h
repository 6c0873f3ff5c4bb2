// What the game screen and the revive dialog need from the rest of the game: the coin balance, adverts,
// analytics, tips, the random tip, saving, the main menu, sharing and the leaderboard. The screens sit
// below the modules that provide these, so the app fills them in (AppWiring); tests give their own.
// Every member may be left empty: the screen then does the plain thing written beside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace GameClient {

struct SessionServices {
    using Action = std::function<void()>;

    std::function<int()> coinBalance;              // empty: 0
    std::function<void(int)> addCoin;              // empty: nothing
    std::function<void(int)> consumCoin;           // empty: nothing
    std::function<bool()> isVideoReady;            // empty: never ready
    // A rewarded video: `onStart` when it begins, `onFinish(watched)` when it ends ("Status").
    std::function<void(std::string_view placement, Action onStart, std::function<void(bool)> onFinish)>
        showVideo;
    // An interstitial: `onStart` when shown, `onFinish` when closed (always called).
    std::function<void(std::string_view placement, Action onStart, Action onFinish)> showInterstitial;
    Action showBanner, hideBanner;
    std::function<void(const std::string&)> showTip;  // empty: logged
    std::function<std::string()> randomTip;           // empty: ""
    // An analytics event with one parameter pair (label, value).
    std::function<void(std::string_view eventId, const std::string& label, int value)> statEvent;
    std::function<bool()> clientInited;  // empty: false
    Action saveGame;                     // writes the save document
    Action loadMenuScene;                // reloads the "Menu" scene
    Action showMainMenu;                 // the main menu after leaving the game screen
    std::function<bool()> supportShare;  // empty: false
    std::function<void(int best, int score)> share;
    std::function<void(const std::string& board, const std::string& score)> reportLeaderboard;
    std::function<void(const std::string& board)> showLeaderboard;
    // Opens a board by template name (skins, skills and gifts, rules); `onClose` runs when it closes.
    // Empty: logged, nothing opens.
    std::function<void(const std::string& templateName, Action onClose)> openBoard;

    // Shows `text` as a floating tip, or logs it under `screen` when no tip layer is connected.
    void Tip(const std::string& text, std::string_view screen) const;

    // The set the screens use (the app fills it at start).
    static SessionServices& Main();
};

}  // namespace GameClient
