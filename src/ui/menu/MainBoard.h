// The home screen: the player's coins and diamonds with buttons to the shop, the settings button, the
// title, the big start button, the button of today's board (with today's best once played) and a
// gameplay tip under them, the side buttons of the daily sign-in, the
// lucky wheel and the redeem code (the first two carry red dots while something waits there), and the
// bottom bar (BottomItem). Shown by covering the menu stack with "UI/MainBoard"; the returned group is
// kept in uiGroup so that the game can come back to it. When shown it gives the shooter the selected
// skin's sound, mutes music and effects as the settings say, plays the menu's music loop, and opens the
// sign-in dialog by itself when today's reward waits. The remote's focus starts on the start button; Back
// on the main board (it is the last screen) asks the plug-in to quit when the key comes up again, so the
// press that closed a dialog over the board never quits as well.
//
// Screens and services that live elsewhere are required services the app provides:
//   onStart         the game screen
//   openScreen      a screen by template name (settings, redeem code)
//   openBoard       a board by template name with the callback it runs when it closes (shop, skins,
//                   skills and gifts, rules)
//   coinCount / diamondCount   the balances
//   setShooterSound the shot sound of the selected skin ("Audio/<name>" is the shooter's business)
//   applyAudioMute  (music muted, effects muted)
//   showLeaderboard (leaderboard id, best score as decimal text): report the score, then show the board
//   quit            the plug-in's quit (Back on the main board)
//   hasUnfinishedRun / continueRun / endUnfinishedRun   a run the app did not see to its end: the board
//                   offers "Continue your run" in place of the tip, and "End it" beside it

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/RequiredService.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class BottomItem;
class CommonRedPoint;

class MainBoard : public KaloUI::SingleUiBehaviour<MainBoard>,
                  public eng::IBackHandler,
                  public eng::IFocusArea {
  public:
    static constexpr const char* kTemplate = "UI/MainBoard";
    static constexpr const char* kShop = "UI/ShopDialog";
    static constexpr const char* kSettings = "UI/SettingBoard";
    static constexpr const char* kExchangeCode = "UI/ExchangeCodeBoard";
    static constexpr const char* kMenuMusic = "Audio/MusicMenu";
    // Bound nodes, by path or name inside the layout.
    static constexpr const char* kStartButton = "StartBtn";
    static constexpr const char* kTodayButton = "TodayBtn";
    static constexpr const char* kCoinLabel = "CoinText";
    static constexpr const char* kDiamondLabel = "DiamondText";

    static inline KaloUI::UIGroupRef uiGroup;
    static inline RequiredService<void()> onStart{"MainBoard::onStart"};
    static inline RequiredService<void(std::string)> openScreen{"MainBoard::openScreen"};
    static inline RequiredService<void(std::string, std::function<void()>)> openBoard{"MainBoard::openBoard"};
    static inline RequiredService<int64_t()> coinCount{"MainBoard::coinCount"};
    static inline RequiredService<int64_t()> diamondCount{"MainBoard::diamondCount"};
    static inline RequiredService<void(std::string)> setShooterSound{"MainBoard::setShooterSound"};
    static inline RequiredService<void(bool musicMuted, bool effectsMuted)> applyAudioMute{
        "MainBoard::applyAudioMute"};
    static inline RequiredService<void(std::string board, std::string score)> showLeaderboard{
        "MainBoard::showLeaderboard"};
    static inline RequiredService<void()> quit{"MainBoard::quit"};
    static inline RequiredService<bool()> hasUnfinishedRun{"MainBoard::hasUnfinishedRun"};
    static inline RequiredService<void()> continueRun{"MainBoard::continueRun"};
    static inline RequiredService<void()> endUnfinishedRun{"MainBoard::endUnfinishedRun"};

    // Covers the menu stack with the board (nothing below is destroyed) and keeps the group.
    static KaloUI::UIGroupRef Show(int pageID);
    // Opens a board through openBoard; `onClose` runs when it closes.
    static void OpenBoard(const std::string& templateName, std::function<void()> onClose);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;

    void RefreshCoinDiamond();
    void RefreshBottom();

    // Leaves the board (destroying it) for the game screen, on a fresh board.
    void OnStartClick();
    // Opens today's board card; its Play leaves for the game screen on today's board.
    void OnTodayBoardClick();
    // The unfinished run's offer: continue it (on the pause card), or end it as a game over.
    void OnContinueRunClick();
    void OnEndRunClick();
    // The offer shows in place of the tip while a run waits to be continued.
    void RefreshContinueOffer();
    bool IsContinueOffered() const;
    void OnHelpClick();
    void OnDailySignClick();
    void OnLuckyTurnClick();
    void OnExchangeCodeClick();
    void OnAddCoinClick();
    void OnAddDiamondClick();
    void OnSkillSettingClick();
    void OnScreenClick(const std::string& templateName);

    // Back: taken on the way down, the quit asked for on the way up.
    bool OnBackPressed() override { return true; }
    void OnBackReleased() override;
    std::vector<eng::Node*> FocusRoots() override { return {&GetNode()}; }
    eng::Node* DefaultFocus() override;

    bool isMoveEnd = false;
    int PageID() const { return pageID_; }
    BottomItem* Bottom() const { return bottomItem_; }
    CommonRedPoint* RedSign() const { return redSign_; }
    CommonRedPoint* RedTurn() const { return redTurn_; }

  protected:
    void Awake() override;
    // The redeem-code button follows the server's permission, as the settings board's does.
    void Update() override;

  private:
    void GiveShooterTheSkinSound();
    void BindRedPoints();
    void ApplyAudioSettings();
    void RefreshTodayBest();
    void ChooseBoard(bool todays);
    void LeaveForGame();

    eng::NodeRef coinText_, diamondText_, codeButton_, todayBest_, continueRun_, tipPanel_;
    BottomItem* bottomItem_ = nullptr;
    CommonRedPoint* redSign_ = nullptr;
    CommonRedPoint* redTurn_ = nullptr;
    int pageID_ = 0;
};

}  // namespace GameClient
