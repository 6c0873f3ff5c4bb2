// What the game screen and the revive dialog need from the rest of the game: the coin balance, adverts,
// analytics, tips, the random tip, saving, the main menu, sharing and the leaderboard. The screens sit
// below the modules that provide these, so the app provides them (AppWiring); tests give their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "client/RequiredService.h"

namespace GameClient {

struct SessionServices {
    using Action = std::function<void()>;

    static inline RequiredService<int()> coinBalance{"SessionServices::coinBalance"};
    static inline RequiredService<void(int)> addCoin{"SessionServices::addCoin"};
    static inline RequiredService<void(int)> consumCoin{"SessionServices::consumCoin"};
    static inline RequiredService<bool()> isVideoReady{"SessionServices::isVideoReady"};
    // A rewarded video: `onStart` when it begins, `onFinish(watched)` when it ends ("Status").
    static inline RequiredService<void(std::string_view placement, Action onStart,
                                       std::function<void(bool)> onFinish)>
        showVideo{"SessionServices::showVideo"};
    // An interstitial: `onStart` when shown, `onFinish` when closed (always called).
    static inline RequiredService<void(std::string_view placement, Action onStart, Action onFinish)>
        showInterstitial{"SessionServices::showInterstitial"};
    static inline RequiredService<void()> showBanner{"SessionServices::showBanner"};
    static inline RequiredService<void()> hideBanner{"SessionServices::hideBanner"};
    // A floating tip.
    static inline RequiredService<void(const std::string&)> showTip{"SessionServices::showTip"};
    static inline RequiredService<std::string()> randomTip{"SessionServices::randomTip"};
    // The analytics events of a finished run: a new best score, and the count of today's runs.
    static inline RequiredService<void(int best)> reportBestScore{"SessionServices::reportBestScore"};
    static inline RequiredService<void(int runsToday)> reportRunsToday{"SessionServices::reportRunsToday"};
    static inline RequiredService<bool()> clientInited{"SessionServices::clientInited"};
    // Writes the save document.
    static inline RequiredService<void()> saveGame{"SessionServices::saveGame"};
    // Reloads the "Menu" scene.
    static inline RequiredService<void()> loadMenuScene{"SessionServices::loadMenuScene"};
    // The main menu after leaving the game screen.
    static inline RequiredService<void()> showMainMenu{"SessionServices::showMainMenu"};
    static inline RequiredService<bool()> supportShare{"SessionServices::supportShare"};
    // The share card; `boardDay` names the day's board the run played ("2027-01-05"), empty for a fresh one.
    static inline RequiredService<void(int best, int score, const std::string& boardDay)> share{
        "SessionServices::share"};
    static inline RequiredService<void(const std::string& board, const std::string& score)> reportLeaderboard{
        "SessionServices::reportLeaderboard"};
    static inline RequiredService<void(const std::string& board)> showLeaderboard{
        "SessionServices::showLeaderboard"};
    // Opens a board by template name (skins, skills and gifts, rules); `onClose` runs when it closes.
    static inline RequiredService<void(const std::string& templateName, Action onClose)> openBoard{
        "SessionServices::openBoard"};
};

}  // namespace GameClient
