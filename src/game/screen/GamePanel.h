// The in-game screen: it owns the board scene of the session (built when the screen first sets up a run,
// gone when the player leaves), starts and restarts runs, shows the score, the coin balance, the hit
// streak, the two energy bars and the skill and debuff markers, holds the three play handlers (score,
// coins, energy), the finger guide before the first touch, pause and continue (every third press of the
// pause button shows an interstitial; losing the window's focus pauses without counting), and the
// animated result panel with the end-of-run rewards. Opened by covering the menu stack with "UI/GamePanel".
//
// Two bottom bars reach the skills, rules and skin boards (through SessionServices::openBoard). The bar
// shown before the first touch pauses the run first and sets the run up again when the board closes, so
// a skill or skin chosen there is in play at once; the result panel's bar opens the boards without
// touching the run and only refreshes the bars' pictures, and the next run takes the change.
//
// Keys: Space or P pauses and continues. Back pauses a run, resumes it from the pause card (only the Home
// button leaves a run) and leaves the result panel for the main menu (on the revive dialog above, that
// dialog takes it). While an interstitial is up no key reaches the run; it resumes only from the pause
// card. In play the board keeps every other key; while the pause or result panel shows, the remote's
// focus moves between their buttons (continue first; play again once the result panel has slid in).
// Before the first shot Up lifts the focus from the board onto the bar's buttons (the one above the
// column cursor; the cursor hides meanwhile), where Left, Right and OK work the bar and Down gives the
// keys back to the board; the firing keys fire from either.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"
#include "game/BoardScene.h"
#include "game/BoardSceneValues.h"
#include "game/MoveBoardController.h"
#include "game/RunScore.h"
#include "game/record/RunKeeper.h"
#include "game/screen/SessionRules.h"
#include "game/screen/SessionServices.h"
#include "game/skills/PlaySkills.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"
#include "util/BoardDay.h"

namespace GameClient {

class BottomItem;
class MoveBoardController;
class MultyPlayerHPCtrl;

class GamePanel : public KaloUI::SingleUiBehaviour<GamePanel>,
                  public eng::IBackHandler,
                  public eng::IFocusArea {
  public:
    static constexpr const char* kTemplate = "UI/GamePanel";
    // The board draws below the screen's controls.
    static constexpr int kBoardSortingLayer = -1;
    static constexpr float kResultStep = 0.3f;
    static constexpr float kLessonGoSeconds = 3;
    static constexpr const char* kNewBestSound = "Audio/NewBest";
    // Real seconds an asked-for interstitial may take to start before the pause card answers again.
    static constexpr double kAdvertStartWait = 3;

    static inline KaloUI::UIGroupRef uiGroup;
    // Input and screen of the board scene (tests give their own; null: the process ones).
    static inline BoardSceneOptions boardOptions;

    // Covers the menu stack with the game screen and keeps the group.
    static KaloUI::UIGroupRef Show();

    // ---- run figures ----
    int scoreNumber = 0;
    int coinNumber = 0;
    // One coin for every five points: a run that clears a handful of rows pays something, and a good run
    // of a few minutes pays about what a gift's first level costs.
    float scoreToCoinRate = 0.2f;
    bool isMove = false;
    bool isShowScoreEffect = false;
    eng::Sequence seq;
    // The bar before the first touch and the result panel's bar (null when the layout has none).
    BottomItem* outbottomItem = nullptr;
    BottomItem* inbottomItem = nullptr;

    // ---- stack ----
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnUIClose() override;

    // ---- runs ----
    void InitGame(bool isRefresh);
    // Sets the run up again after another screen changed the skill or skin.
    void RefreshBottomItem();
    // Puts the selected skin's pictures on both bars.
    void RefreshInBottom();
    // The skin board (the run paused), setting the run up again when closed.
    void ShowSkin();
    void AddEvent();
    void Unregister();

    // ---- run state (the board's transitions, and what the screen shows with them) ----
    // Pauses without the pause card (a board opened from the bar covers the run).
    void PauseGame();
    // The pause button: counts towards the interstitial, then pauses with the card.
    void Pause();
    // The window lost its focus or was minimised: a running run pauses as by the pause button, without
    // counting towards the interstitial.
    void PauseForFocusLoss();
    void ContinueGame();
    void HideGuide();
    void FingerMove();
    // Space or P.
    void OnPauseKey();
    // Back: pauses a run, resumes it from the pause card, leaves the result panel for the main menu.
    bool OnBackPressed() override;

    // ---- the remote's focus: nothing in play, the bar before the first shot once Up took it there, the
    // pause buttons, or the result panel ----
    std::vector<eng::Node*> FocusRoots() override;
    eng::Node* DefaultFocus() override;
    bool IsBarFocused() const;

    // ---- markers (world positions) ----
    void ShowSkillText(float x, float y, float z);
    void ShowSpecialText(float x, float y, float z);
    void SetSkillText(const std::string& text, float x, float y, float z);
    void SetSpecialText(const std::string& text, float x, float y, float z);
    void HideSkillText();
    void HideSpecialText();

    // ---- energy ----
    bool IsEnergyFull() const;
    int GetEnergyLayer() const;
    void ResetEnergy();

    // ---- result ----
    void ShowGameResult();
    void BackToMain();
    void RestartGame();
    void NewGame();
    void ShareGame();
    void OnLeaderLoad();
    void OnVideoCoinClick();
    void OnVideoADXClick();
    void ShowRandomTip();
    void ShowScoreEffect();

    // ---- the result's replay: how the run was lost ----
    // The last ten seconds of the run that just ended, drawn again from its record (half speed when
    // asked); one tap, OK or Back ends it, and the result panel is back at once, Play Again and all.
    void WatchLoss();
    void WatchLossSlowly();
    void EndWatch();
    bool IsWatching() const { return watching_; }

    // ---- what the screen shows (tests, the autoplay player) ----
    MoveBoardController* Board() const;
    PlaySkills* Skills() const { return skills_.get(); }
    RunScore& Score() { return score_; }
    bool IsPauseShown() const;
    bool IsResultShown() const;
    bool IsGuideShown() const;
    bool IsNewBestShown() const;
    // A control's node by name inside the screen (the autoplay player finds buttons this way).
    eng::Node* Control(std::string_view name) const;

    // The wave the renderer should draw the frame through now, if any (the screen on the stack).
    static const WaveEffect* ActiveWave();

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Bar {
        eng::NodeRef back, fill, info, layer;
    };

    void BindControls();
    void WireBottomBars();
    void OpenBoard(const char* board, std::function<void()> onClose);
    void Click(std::string_view name, void (GamePanel::*handler)());
    void EnsureBoard();
    void DestroyBoard();
    void WireBoardHooks(MoveBoardController& board);
    void ShowPauseButtons(bool shown);
    void RefreshCoinText();
    void RefreshScoreText();
    void DrawEnergy();
    void DrawBar(const Bar& bar, const MultyPlayerHPCtrl& ctrl);
    void DrawHitTip();
    void DrawMarkerTimes();
    void DrawSkillMarker(const MoveBoardController& board);
    void DrawSpecialMarker(const MoveBoardController& board);
    void PlaceMarkers(const MoveBoardController& board);
    void PlaceAtWorld(eng::Node& node, eng::Vec3 world, float liftY = 0);
    bool BarReachable() const;
    void SetBarFocus(bool focused);
    void ReadBarKeys(eng::Input& input);
    void StopFinger();
    // The guided first run: the step's text over the board and the finger at its column, then a moment
    // of "off you go" once it is over.
    void DrawLesson(float dt);
    void PointFingerAt(int column);
    void WithClockStopped(bool stopped);
    void ShowInterstitial(std::string_view placement);
    void PauseWithCard(MoveBoardController& board);
    bool SlideResultIn();
    void ShowResult(const RunResult& result);
    void OnResultReady();
    // The seed of the run about to begin (NextRunSeed), noting which day's board it is.
    uint64_t ChooseRunSeed();
    // A run of a day's board goes to that day's list and best; the usual best stays what it was.
    RunBest KeepTodaysBest(int finalScore) const;
    std::string BestLine(int best) const;
    bool AdvertUp() const;
    void CelebrateNewBest();
    void StartWatch(bool halfSpeed);
    void SetActive(const eng::NodeRef& node, bool active);

    BoardScene board_;
    eng::NodeRef boardRoot_;
    // Records the run in play, or replays a recorded one.
    RunKeeper record_;
    // What a replay calls when its run's result comes up: made once, as a frame should take no memory.
    std::function<void()> showResultAfterReplay_;
    std::unique_ptr<PlaySkills> skills_;
    // A replayed run's coins were the player's when it was played: they are not paid twice.
    RunScore score_{[](int coins) {
        if (!RunReplayer::Active()) SessionServices::addCoin(coins);
    }};
    int shownCoins_ = -1;
    int shownHits_ = -1;

    eng::NodeRef scoreText_, coinText_, scoreImage_, hitTip_, hitTipText_;
    eng::NodeRef showSkillText_, showSpecialText_;
    // The markers' parts: label, icon; the debuff's name per debuff id and its seconds.
    eng::NodeRef skillLabel_, skillIcon_, specialIcon_, specialTime_;
    std::array<eng::NodeRef, 3> specialNames_;
    std::string shownSkillIcon_;
    int shownDebuff_ = -2;
    bool barFocused_ = false;
    // The interstitial asked for and not closed yet (started: its card is up).
    struct Advert {
        bool asked = false;
        bool started = false;
        double askedAt = 0;
    };
    Advert advert_;
    eng::NodeRef start_, mask_, pauseCard_, continueGame_, backToMain_, pauseTitle_, gameResult_, watchAD_,
        goBtnShare_;
    eng::NodeRef guideObj_, finger_, posFinger_, sliderObject_, outbottomItem_, inbottomItem_;
    eng::NodeRef midBtn_, midBtnPos_, bottom_, botmPos_, resultADObject_;
    eng::NodeRef curScore_, maxScore_, videoCoinText_, randomTipText_, scoreLabel_, newBest_;
    bool newBestPending_ = false;
    std::optional<BoardDay> runBoard_;  // the day's board this run plays; none for a fresh board
    bool runListed_ = false;            // the run ended on today's board and went to its list
    eng::NodeRef watchLoss_, replayOverlay_;
    bool watching_ = false;
    int resultScore_ = 0, resultCoins_ = 0;  // the result's figures, kept while a replay runs
    Bar left_, right_;
    eng::Tween fingerTween_, scoreEffect_, newBestPop_;
    eng::Vec3 fingerRest_;
    bool fingerRestKnown_ = false;
    eng::NodeRef guideText_;
    FirstRunLesson::Step shownLessonStep_ = FirstRunLesson::Step::Off;
    int fingerColumn_ = -1;
    float lessonGoLeft_ = 0;  // seconds the closing words of the lesson stay up
};

}  // namespace GameClient
