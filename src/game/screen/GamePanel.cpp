/*
 * Runs the play screen: it builds the board, starts and ends runs, and mirrors the board's,
 * score's and skills' state into UI controls each frame. Control comes in through buttons, keys
 * and the board's hooks, and each run passes through InitGame, which records the old run's end,
 * opens a new record and then sets up the board. At a run's end ShowGameResult settles the score
 * and slides in the result panel, from which the run can be replayed, restarted or left. The flags
 * isMove, watching_ and barFocused_, with the advert state, decide which input counts at a given
 * moment. Parts the layout lacks are mostly skipped.
 */
#include "game/screen/GamePanel.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/EventManager.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/AudioManager.h"
#include "game/FloatTip.h"
#include "game/KeyGesture.h"
#include "game/MoveBoardController.h"
#include "game/RunSeed.h"
#include "game/SkillType.h"
#include "game/screen/ResurrenceBoard.h"
#include "game/screen/SessionRules.h"
#include "game/screen/SessionServices.h"
#include "game/skills/PlaySkills.h"
#include "game/view/BoardView.h"
#include "localization/LocalizedUtil.h"
#include "localization/TvText.h"
#include "progress/common/CommonDefine.h"
#include "progress/skill/SkillModule.h"
#include "progress/today/TodayBoardModule.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"
#include "ui/menu/BottomItem.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

void Tip(const std::string& text) {
    SessionServices::showTip(text);
}

// Localization keys of the skill names, by skill id.
constexpr const char* kSkillNameKeys[] = {"U_SKILL_BOOM",         "U_SKILL_GOLD",   "U_SKILL_BLOCK",
                                          "U_SKILL_DECELERATION", "U_SKILL_SCORES", "U_SKILL_ASSIMILATION",
                                          "U_SKILL_AUTO",         "U_SKILL_IMMUNE"};

// Rounds up, so 2.1 seconds reads "3s" and the label stays at "1s" until the time is really gone;
// a value below zero reads "0s".
std::string Seconds(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, seconds)))) + "s";
}

// The markers follow the red line, just below it where the board is mostly empty, so they neither hide
// the line nor the rows about to reach it; a second marker goes below the first (reference pixels from
// the line to the first marker's centre, and between the markers' centres).
constexpr float kMarkerDrop = 84;
constexpr float kMarkerStep = 124;

// The text a marker's label shows: its own label child, or the marker itself in a layout without one.
eng::Node* LabelOf(const eng::NodeRef& label, const eng::NodeRef& marker) {
    // At least one of the two must be live, because callers dereference the result without a test.
    // They check the marker itself first, which guarantees it.
    return label ? label.Get() : marker.Get();
}

eng::UIImage* ImageOf(const eng::NodeRef& node) {
    return node ? node->GetBehaviour<eng::UIImage>() : nullptr;
}

// The row kind a debuff comes from, by debuff id: the marker shows its colour and pattern.
BoardPattern DebuffPattern(int debuff) {
    // Any id other than the mirror gives Waves, including the -1 that DrawSpecialMarker passes
    // when no debuff is on.
    return debuff == PlaySkills::kMirrorDebuff ? BoardPattern::Dots : BoardPattern::Waves;
}

}  // namespace

// ---- opening and closing ----

KaloUI::UIGroupRef GamePanel::Show() {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("GamePanel: no menu stack");
        return nullptr;
    }
    eng::Log::Info("[GamePanel] open");
    uiGroup = menu->Cover({kTemplate});
    return uiGroup;
}

void GamePanel::Awake() {
    // The skills must exist before the first InitGame: EnsureBoard installs them on the board and
    // the run setup resets their energy. The two callbacks hand world positions to the panel,
    // which turns them into marker positions.
    skills_ = std::make_unique<PlaySkills>(
        SkillSources::FromClient(),
        SkillMarkers{.showSkillText = [this](eng::Vec3 at) { ShowSkillText(at.x, at.y, at.z); },
                     .showSpecialText = [this](eng::Vec3 at) { ShowSpecialText(at.x, at.y, at.z); }});
    // The panel keeps its own copy of the score, because the result and a replay later write
    // scoreNumber apart from score_. The picture effect plays once a run: the panel's flag latches
    // here and InitGame clears it.
    score_.onScoreChanged = [this](int score) {
        scoreNumber = score;
        RefreshScoreText();
        if (score_.isShowScoreEffect && !isShowScoreEffect) {
            isShowScoreEffect = true;
            ShowScoreEffect();
        }
    };
    BindControls();
}

void GamePanel::OnUIShowArgs(const KaloUI::UIArgs&) {
    // The bars come first, since InitGame starts by redrawing them through the pointers this call
    // fills in.
    WireBottomBars();
    InitGame(false);
}

void GamePanel::OnUIClose() {
    // Leaving the screen ends the run; the process ending does not (the next start offers to continue it).
    record_.EndRun(RunEnd::Left, score_.scoreNumber);
    Unregister();
    DestroyBoard();
    SingleUiBehaviour::OnUIClose();
}

void GamePanel::OnDestroy() {
    // The screen can be destroyed without being closed first, so the board is taken down here too;
    // after a normal close there is no root left to destroy.
    DestroyBoard();
    SingleUiBehaviour::OnDestroy();
}

eng::Node* GamePanel::Control(std::string_view name) const {
    // The const_cast only reaches the non-const GetNode; nothing is changed. The result is null
    // when no descendant has the name.
    return KaloUI::FindDescendant(const_cast<GamePanel*>(this)->GetNode(), name);
}

// A missing button costs a warning in the log and nothing more, so a layout may leave one out and
// the screen still opens.
void GamePanel::Click(std::string_view name, void (GamePanel::*handler)()) {
    eng::Node* node = Control(name);
    if (!node) {
        eng::Log::Warning("GamePanel: the layout has no " + std::string(name));
        return;
    }
    KaloUI::AddClickListener(*node, eng::Weak(this, handler));
}

void GamePanel::BindControls() {
    // A name the layout lacks gives an empty reference, not an error, so every use of these fields
    // has to test for null first.
    auto find = [this](std::string_view name) { return eng::NodeRef(Control(name)); };
    scoreText_ = find("ScoreText");
    coinText_ = find("CoinText");
    scoreImage_ = find("ScoreImage");
    hitTip_ = find("HitTip");
    hitTipText_ = find("HitTipText");
    showSkillText_ = find("SkillMarker");
    showSpecialText_ = find("SpecialMarker");
    // Both markers have a child called "Icon". Searching under each marker's own root keeps the
    // two apart; a search from the panel would find the same one twice.
    auto inside = [](const eng::NodeRef& root, std::string_view name) {
        return eng::NodeRef(root ? KaloUI::FindDescendant(*root, name) : nullptr);
    };
    skillLabel_ = inside(showSkillText_, "SkillMarkerText");
    skillIcon_ = inside(showSkillText_, "Icon");
    specialIcon_ = inside(showSpecialText_, "Icon");
    specialTime_ = inside(showSpecialText_, "SpecialMarkerTime");
    // The position in this list is the debuff's id: DrawSpecialMarker shows the entry whose index
    // equals the current debuff. Reordering the names here would label debuffs wrongly.
    specialNames_ = {inside(showSpecialText_, "Wave"), inside(showSpecialText_, "Swing"),
                     inside(showSpecialText_, "Mirror")};
    start_ = find("StartPanel");
    mask_ = find("Mask");
    pauseCard_ = find("PauseCard");
    continueGame_ = find("ContinueBtn");
    backToMain_ = find("HomeBtn");
    pauseTitle_ = find("PauseTitle");
    gameResult_ = find("GameResult");
    watchAD_ = find("VideoCoin");
    goBtnShare_ = find("ShareBtn");
    guideObj_ = find("FingerGuide");
    guideText_ = find("TipText");
    finger_ = find("Finger");
    posFinger_ = find("PosFinger");
    sliderObject_ = find("InPlayBar");
    outbottomItem_ = find("PreTouchBar");
    inbottomItem_ = find("InBottomBar");
    midBtn_ = find("MidBtn");
    midBtnPos_ = find("MidBtnPos");
    bottom_ = find("Bottom");
    botmPos_ = find("BotmPos");
    // The same node as watchAD_. That field switches the offer on and off, this one is scaled by
    // SlideResultIn, so the two effects meet on one control.
    resultADObject_ = find("VideoCoin");
    curScore_ = find("CurScore");
    maxScore_ = find("MaxScore");
    videoCoinText_ = find("VideoCoinText");
    randomTipText_ = find("RandomTipText");
    scoreLabel_ = find("ScoreLabel");
    newBest_ = find("NewBest");
    watchLoss_ = find("WatchLoss");
    replayOverlay_ = find("ReplayOverlay");
    auto bar = [this](std::string_view name) {
        eng::Node* node = Control(name);
        // An empty Bar makes DrawBar skip all four parts, so a layout without this energy bar
        // needs no special case.
        if (!node) return Bar{};
        auto part = [node](std::string_view part) {
            return eng::NodeRef(KaloUI::FindDescendant(*node, part));
        };
        return Bar{part("Back"), part("Fill"), part("Info"), part("Layer")};
    };
    left_ = bar("EnergyLeft");
    right_ = bar("EnergyRight");

    Click("PauseBtn", &GamePanel::Pause);
    Click("ContinueBtn", &GamePanel::ContinueGame);
    Click("HomeBtn", &GamePanel::BackToMain);
    Click("RestartBtn", &GamePanel::RestartGame);
    Click("ResultHomeBtn", &GamePanel::BackToMain);
    Click("ShareBtn", &GamePanel::ShareGame);
    Click("LeaderboardBtn", &GamePanel::OnLeaderLoad);
    Click("VideoCoinBtn", &GamePanel::OnVideoCoinClick);
    Click("VideoCoinClose", &GamePanel::OnVideoADXClick);
    Click("WatchLossBtn", &GamePanel::WatchLoss);
    Click("WatchLossSlowBtn", &GamePanel::WatchLossSlowly);
    Click("SkipReplayBtn", &GamePanel::EndWatch);
}

// ---- the bottom bars ----

void GamePanel::WireBottomBars() {
    // An existing BottomItem is reused, so opening the screen again on the same layout does not
    // stack a second one on the bar.
    auto bar = [](const eng::NodeRef& ref) -> BottomItem* {
        eng::Node* node = ref.Get();
        if (!node) return nullptr;
        BottomItem* item = node->GetBehaviour<BottomItem>();
        return item ? item : &node->AddBehaviour<BottomItem>();
    };
    outbottomItem = bar(outbottomItem_);
    inbottomItem = bar(inbottomItem_);
    const auto opener = eng::Weak(this, &GamePanel::OpenBoard);
    if (BottomItem* before = outbottomItem) {
        // A board opened from this bar can change the skin or skill before the first shot. Its
        // refresh is therefore RefreshBottomItem, which sets the whole run up again so that the
        // choice takes effect.
        const auto pause = eng::Weak(this, &GamePanel::PauseGame),
                   refresh = eng::Weak(this, &GamePanel::RefreshBottomItem);
        before->InitCallBack(opener, refresh, refresh, refresh, pause, pause, pause);
    }
    if (BottomItem* after = inbottomItem) {
        // During play the refresh only redraws the bars. Using RefreshBottomItem here would throw
        // away the run in progress.
        const auto refresh = eng::Weak(this, &GamePanel::RefreshInBottom);
        after->InitCallBack(opener, refresh, refresh, refresh, {}, {}, {});
    }
}

void GamePanel::OpenBoard(const char* board, std::function<void()> onClose) {
    SessionServices::openBoard(board, std::move(onClose));
}

void GamePanel::RefreshInBottom() {
    for (BottomItem* bar : {outbottomItem, inbottomItem})
        if (bar) bar->SetBottomBg();
}

void GamePanel::ShowSkin() {
    // The score handlers go while the skin board is open; its close callback, RefreshBottomItem,
    // registers them again before it sets up the new run.
    Unregister();
    PauseGame();
    OpenBoard(BottomItem::kSkinBoard, eng::Weak(this, &GamePanel::RefreshBottomItem));
}

void GamePanel::SetActive(const eng::NodeRef& node, bool active) {
    if (eng::Node* n = node.Get()) n->SetActive(active);
}

// ---- the board scene ----

MoveBoardController* GamePanel::Board() const {
    // The plain pointer is handed out only while the root reference also holds. Callers ask again
    // each time and test for null, since the board is absent before the first run and after
    // DestroyBoard.
    return board_.root && boardRoot_ ? board_.board : nullptr;
}

void GamePanel::EnsureBoard() {
    // One board serves run after run; only the first InitGame, or the first after DestroyBoard,
    // gets past this line.
    if (Board()) return;
    BoardSceneOptions options = boardOptions;
    // A TV box plays with the remote's column cursor.
    options.tvMode = options.tvMode || KaloUI::TvText::IsTvMode();
    board_ = BuildBoardScene(GetWorld(), BoardSceneValues{}, options);
    boardRoot_ = board_.root;
    board_.root->SetSorting(kBoardSortingLayer, 0);
    // The panel fills some hooks and the skills fill others, so both calls have to come before the
    // check for missing ones. The view is attached last, to a board that is complete.
    WireBoardHooks(*board_.board);
    skills_->Install(*board_.board);
    // The board plays only with every hook provided; a forgotten one is named here, not mid-run.
    if (const std::vector<std::string> missing = board_.board->hooks.Missing(); !missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        throw std::logic_error("the game screen's board lacks the hooks " + names);
    }
    AttachBoardView(GetWorld(), *board_.board);
}

void GamePanel::DestroyBoard() {
    // The skills were installed on this board, so they are taken off it before its root goes.
    if (skills_) skills_->Uninstall();
    if (eng::Node* root = boardRoot_.Get()) root->Destroy();
    // Emptying both makes Board() return null, and the next InitGame then builds a fresh scene.
    boardRoot_ = nullptr;
    board_ = {};
}

void GamePanel::WireBoardHooks(MoveBoardController& board) {
    BoardHooks& hooks = board.hooks;
    // The lambdas hold a handle and test it before use, because the board may call a hook when the
    // panel is already gone.
    eng::Handle<GamePanel> self = this;
    hooks.hideSkillText = eng::Weak(this, &GamePanel::HideSkillText);
    hooks.hideSpecialText = eng::Weak(this, &GamePanel::HideSpecialText);
    hooks.hideGuide = eng::Weak(this, &GamePanel::HideGuide);
    hooks.showResult = eng::Weak(this, &GamePanel::ShowGameResult);
    hooks.pause = eng::Weak(this, &GamePanel::OnPauseKey);
    // A replay plays the revives and adverts of its record: no dialog or card of its own.
    hooks.openRevive = [](int extraLife) {
        if (!RunReplayer::Active()) ResurrenceBoard::Show(extraLife);
    };
    hooks.showInterstitial = [self](std::string_view placement) {
        if (self && !RunReplayer::Active()) self->ShowInterstitial(placement);
    };
    hooks.onRevived = [self] {
        if (!self) return;
        self->AddEvent();
        self->RefreshCoinText();
    };
    // Tells the board whether a touch landed on UI. With no panel or no UI system the answer is
    // false, and the touch counts as one on the board.
    hooks.isTouchButton = [self](eng::Vec2 window) {
        if (!self) return false;
        eng::UISystem* ui = eng::UISystem::Of(self->GetWorld());
        return ui && ui->IsPointerOverUI(window);
    };
}

// ---- runs ----

void GamePanel::InitGame(bool isRefresh) {
    // Sets up a new run on the existing board. isRefresh is false only when the screen opens; a
    // restart or a choice made on the bar passes true, and then the event handlers and the bar's
    // focus are left as they are.
    RefreshInBottom();
    HideSkillText();
    HideSpecialText();
    // On a refresh the handlers are in place already: RestartGame never removed them, and
    // RefreshBottomItem adds them just before it calls here.
    if (!isRefresh) AddEvent();
    SetActive(gameResult_, false);
    // A result slide still running would end by calling OnResultReady, which would pull the focus
    // to Play Again in the middle of the new run. Once it is killed, nothing else would clear
    // isMove, so the next line does.
    seq.Kill();
    isMove = false;
    // Has to come before SetBarFocus and BeginRun, which both read board_.keys, and before Board()
    // is used below without a null test.
    EnsureBoard();
    if (!isRefresh) SetBarFocus(false);
    MoveBoardController* board = Board();
    // A run set up again before it ended (a skin or skill chosen before the first shot) is left.
    record_.EndRun(RunEnd::Left, score_.scoreNumber);
    // The record opens before board->InitGame, because a replayed record puts its settings back at
    // this point and the board must be set up from them. ChooseRunSeed also sets runBoard_ while
    // the arguments are built, and the result later uses it to pick the right best.
    const bool lesson = record_.BeginRun({board_.keys && board_.keys->tvMode, FirstRunLesson::Due(),
                                          skills_->SelectedRecord(), ChooseRunSeed()},
                                         GameState::Start, GetWorld().GetClock());
    board->InitGame();
    // The order is fixed: the board is reset, the skill is applied to the reset board, and only
    // then does the lesson take hold of it.
    board->SelectedSkill();
    if (lesson) {
        board->BeginLesson();
        eng::Log::Info("[Lesson] the guided first run begins");
    }
    // With Off as the step last shown, DrawLesson sees the lesson's first step as a change and
    // draws its text and finger.
    shownLessonStep_ = FirstRunLesson::Step::Off;
    lessonGoLeft_ = 0;
    SetActive(start_, false);
    SetActive(mask_, false);
    ShowPauseButtons(false);
    score_.Reset();
    coinNumber = 0;
    scoreNumber = 0;
    scoreEffect_.Kill();
    // The picture is flattened to zero height with its width kept, ready for ShowScoreEffect to
    // grow it again. The tween is killed first, or it would go on stretching the picture.
    if (eng::Node* picture = scoreImage_.Get()) {
        eng::Vec3 scale = picture->LocalScale();
        picture->SetLocalScale({scale.x, 0, scale.z});
    }
    isShowScoreEffect = false;
    RefreshScoreText();
    // The controls follow the state the board came up in: before the first shot the outer bar and
    // the finger guide show, otherwise the in-play bar does.
    const bool beforeTouch = board->curGameState == GameState::Start;
    SetActive(outbottomItem_, beforeTouch);
    SetActive(sliderObject_, !beforeTouch);
    SetActive(guideObj_, beforeTouch);
    if (eng::Node* text = guideText_.Get())
        KaloUI::SetText(*text, KaloUI::TvText::T("GamePanel_FingerSlide_TipText"));
    SetActive(finger_, true);
    // No column has this number, so the lesson's first PointFingerAt moves the finger even if the
    // column is the one used last.
    fingerColumn_ = -1;
    if (beforeTouch) {
        if (eng::Node* anchor = posFinger_.Get()) {
            eng::Vec3 position = anchor->LocalPosition();
            // The board works in world units and the layout in pixels: at 100 pixels a unit, a
            // column at -1.5 puts the anchor at -150.
            position.x = board->GetShootPosXBegin() * board->values.pixelsPerUnit;
            anchor->SetLocalPosition(position);
        }
        FingerMove();
    }
    // RefreshCoinText skips a balance it has already drawn; forgetting the last one forces the
    // label to be written.
    shownCoins_ = -1;
    RefreshCoinText();
    // Cleared before DrawEnergy, so the bars do not show the last run's energy for a frame.
    skills_->energy.SetBoth(0);
    DrawEnergy();
}

void GamePanel::RefreshBottomItem() {
    // A board opened by ShowSkin took the play handlers away; the new run needs them.
    AddEvent();
    InitGame(true);
    RefreshInBottom();
}

void GamePanel::AddEvent() {
    EventManager* events = EventManager::Ins();
    if (!events) return;
    score_.AddEvent(*events);
    skills_->AddEvent(*events);
}

void GamePanel::Unregister() {
    if (EventManager* events = EventManager::Ins()) score_.Unregister(*events);
}

// ---- pause ----

// The bar's boards cover the run: it pauses without the pause card.
void GamePanel::PauseGame() {
    if (MoveBoardController* board = Board(); board && board->CanPause()) board->PauseRun();
}

void GamePanel::Pause() {
    MoveBoardController* board = Board();
    // Only a run that can be paused counts: the button is not there in other states, a key may be.
    if (!board || !board->CanPause()) return;
    // ShowInterstitial marks the advert as asked for, so ContinueGame refuses from here until the
    // advert closes or fails to start in time. The card put up on the next line waits behind it.
    if (CountPausePress()) ShowInterstitial("pause");
    PauseWithCard(*board);
}

void GamePanel::PauseForFocusLoss() {
    // Losing the window is not the player's press, so it is not counted and brings no advert.
    if (MoveBoardController* board = Board(); board && board->CanPause()) PauseWithCard(*board);
}

void GamePanel::PauseWithCard(MoveBoardController& board) {
    // When the board refuses to pause, the card stays hidden; a card over a moving board would
    // mislead the player.
    if (!board.PauseRun()) return;
    // StartPause is a pause taken before the first shot, when the finger guide is still sliding.
    // ContinueGame starts the finger again when the run returns to Start.
    if (board.curGameState == GameState::StartPause) StopFinger();
    ShowPauseButtons(true);
    eng::Log::Info("[GamePanel] paused");
}

void GamePanel::ContinueGame() {
    MoveBoardController* board = Board();
    // The run goes on only from the pause card the player can see, never from behind an advert.
    if (!board || AdvertUp()) return;
    // ResumeRun has to run first, because the state tested after it is the one the run returns to.
    if (board->ResumeRun() && board->curGameState == GameState::Start) FingerMove();
    ShowPauseButtons(false);
    eng::Log::Info("[GamePanel] the run goes on");
}

void GamePanel::ShowPauseButtons(bool shown) {
    SetActive(continueGame_, shown);
    SetActive(backToMain_, shown);
    SetActive(pauseTitle_, shown);
    SetActive(pauseCard_, shown);
    SetActive(mask_, shown);
}

// The continue button's own active flag is the only record that the pause card is up.
// ShowPauseButtons must therefore keep switching that button together with the rest, and without
// it in the layout the card counts as not shown.
bool GamePanel::IsPauseShown() const {
    const eng::Node* button = continueGame_.Get();
    return button && button->ActiveSelf();
}

bool GamePanel::IsResultShown() const {
    const eng::Node* panel = gameResult_.Get();
    return panel && panel->ActiveSelf();
}

bool GamePanel::IsGuideShown() const {
    const eng::Node* guide = guideObj_.Get();
    return guide && guide->ActiveSelf();
}

void GamePanel::OnPauseKey() {
    // The pause key toggles the card, but does nothing while an advert, the result or the revive
    // dialog has the screen.
    if (AdvertUp() || IsResultShown() || ResurrenceBoard::Ins()) return;
    if (IsPauseShown())
        ContinueGame();
    else
        Pause();
}

// Back is the key players press without thinking, so it never throws a run away: on the pause card it
// resumes (leaving takes the Home button); only a finished run's result panel leaves with it.
bool GamePanel::OnBackPressed() {
    // A replay is tested first: the result panel is hidden while it plays, so the tests below
    // would take it for a live run and try to pause it.
    if (watching_) {
        EndWatch();
        return true;
    }
    if (AdvertUp() || ResurrenceBoard::Ins()) return true;  // the card or dialog on top takes Back itself
    if (IsResultShown())
        BackToMain();
    else if (IsPauseShown())
        ContinueGame();
    else
        Pause();
    // The key counts as handled on every path, even where BackToMain ignored it because the result
    // was still sliding in.
    return true;
}

std::vector<eng::Node*> GamePanel::FocusRoots() {
    // The tests run from the topmost layer down, and the first that matches owns the focus. An
    // empty list leaves the keys to the board.
    if (watching_) return {replayOverlay_.Get()};
    // Nothing takes the focus while the result panel slides in (its buttons do not answer yet).
    if (IsResultShown())
        return isMove ? std::vector<eng::Node*>{} : std::vector<eng::Node*>{gameResult_.Get()};
    if (IsPauseShown()) return {continueGame_.Get(), backToMain_.Get()};
    if (IsBarFocused()) return {outbottomItem_.Get()};
    return {};
}

eng::Node* GamePanel::DefaultFocus() {
    if (watching_) return Control("SkipReplayBtn");
    if (IsResultShown()) return Control("RestartBtn");
    // Of the cursor's quarters, 0 leads to Skills, 3 to Rule, and 1 and 2 to Skins. Without a key
    // cursor the quarter counts as 1, which also gives Skins.
    if (!IsPauseShown() && IsBarFocused()) {
        // The button above the column cursor: the one the player looked up to.
        const int quarter = board_.keys ? board_.keys->cursorQuarter : 1;
        const char* name = quarter == 0 ? "SkillsBtn" : quarter == 3 ? "RuleBtn" : "SkinsBtn";
        // The bar can be dereferenced here, because IsBarFocused is true only when BarReachable
        // has found it.
        return KaloUI::FindDescendant(*outbottomItem_, name);
    }
    return continueGame_.Get();
}

bool GamePanel::IsBarFocused() const {
    // The flag remembers that the player chose the bar and counts only while the bar can be
    // reached. It may thus stay set behind a pause card or an open board and take effect again
    // afterwards.
    return barFocused_ && BarReachable();
}

bool GamePanel::BarReachable() const {
    const MoveBoardController* board = Board();
    const eng::Node* bar = outbottomItem_.Get();
    // Only the Start state qualifies: after the first shot, or in a pause taken before it, Up must
    // not lift the focus onto the bar.
    return board && bar && bar->ActiveInHierarchy() && board->curGameState == GameState::Start &&
           !IsPauseShown() && !IsResultShown();
}

void GamePanel::SetBarFocus(bool focused) {
    barFocused_ = focused;
    // The column cursor hides while the bar has the focus, so one thing at a time looks chosen.
    if (board_.keys)
        if (eng::Node* cursor = board_.keys->cursor.Get()) cursor->SetActive(board_.keys->tvMode && !focused);
    if (eng::UISystem* ui = eng::UISystem::Of(GetWorld()); ui && focused) ui->Navigation().Reveal();
}

// Up lifts the focus onto the bar; Down (which the navigation takes, finding nothing below the bar) gives
// the keys back to the board. A board opened from the bar keeps the focus there for its return.
void GamePanel::ReadBarKeys(eng::Input& input) {
    // While the bar has the focus the method ends here in any case, so Up is not consumed a second
    // time and stays with the navigation.
    if (barFocused_) {
        if (input.KeyWentDown(SDLK_DOWN) && IsBarFocused()) SetBarFocus(false);
        return;
    }
    // Reachability is tested first so that Up is consumed only when it really moves the focus;
    // otherwise the key is left for others to read.
    if (BarReachable() && input.Consume(SDLK_UP)) SetBarFocus(true);
}

// ---- guide ----

void GamePanel::HideGuide() {
    if (watching_) return;  // a replay's first shot: the result's controls stay as they are
    // The focus leaves before the bar is hidden, and this call also brings the column cursor back
    // for play in TV mode.
    if (barFocused_) SetBarFocus(false);
    SetActive(outbottomItem_, false);
    SetActive(sliderObject_, true);
    SetActive(mask_, false);
    // The guided first run keeps its guide up: DrawLesson moves it on.
    if (const MoveBoardController* board = Board(); board && board->lesson.HoldsBoard()) return;
    SetActive(guideObj_, false);
    StopFinger();
}

void GamePanel::DrawLesson(float dt) {
    // Called each frame, but it rewrites text and controls only when the step changes. After the
    // last step it keeps a closing message up for a while and then hides the guide.
    const MoveBoardController* board = Board();
    if (!board) return;
    const FirstRunLesson::Step step = board->lesson.CurrentStep();
    if (step != shownLessonStep_) {
        // Indexed by the step's enum value, so the keys must stay in the enum's order and a new
        // step needs its own entry. Off needs one too, since its text is looked up when the lesson
        // ends.
        static constexpr const char* kStepKeys[] = {"GamePanel_Lesson_Go", "GamePanel_Lesson_FillTheGap",
                                                    "GamePanel_Lesson_TryAMiss",
                                                    "GamePanel_Lesson_ClearTheStray"};
        const bool over = step == FirstRunLesson::Step::Off;
        if (eng::Node* text = guideText_.Get())
            KaloUI::SetText(*text, KaloUI::TvText::T(kStepKeys[static_cast<int>(step)]));
        SetActive(guideObj_, true);
        SetActive(finger_, !over);
        if (over) {
            StopFinger();
            lessonGoLeft_ = kLessonGoSeconds;
        }
        shownLessonStep_ = step;
        // Forgetting the column makes the finger start afresh for the new step, even when it
        // points at the same place.
        fingerColumn_ = -1;
    }
    if (step != FirstRunLesson::Step::Off) {
        PointFingerAt(board->lesson.GuidedColumn(*board));
        return;
    }
    // The closing message counts down only while the run is moving, so a pause does not use up its
    // time.
    if (lessonGoLeft_ <= 0 || board->curGameState != GameState::Running) return;
    lessonGoLeft_ -= dt;
    if (lessonGoLeft_ <= 0) SetActive(guideObj_, false);
}

void GamePanel::PointFingerAt(int column) {
    // The lesson asks every frame. Returning on an unchanged column lets the slide play on instead
    // of restarting it each time, and a negative column leaves the finger where it was.
    if (column == fingerColumn_ || column < 0) return;
    fingerColumn_ = column;
    eng::Log::Info("[Lesson] the finger points at column " + std::to_string(column));
    const MoveBoardController* board = Board();
    if (eng::Node* anchor = posFinger_.Get(); anchor && board) {
        eng::Vec3 position = anchor->LocalPosition();
        position.x = board->values.columnX[static_cast<size_t>(column)];
        anchor->SetLocalPosition(position);
    }
    FingerMove();
}

void GamePanel::StopFinger() {
    fingerTween_.Kill();
}

void GamePanel::FingerMove() {
    eng::Node* finger = finger_.Get();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (!finger || !tweens) return;
    // The rest position is read once only, because a later call may find the finger in mid-slide.
    // With a rest at y 100 the slide ends at 360; if it were cut at 230 and that were taken as the
    // rest, the next would climb to 490.
    if (!fingerRestKnown_) {
        fingerRest_ = finger->LocalPosition();
        fingerRestKnown_ = true;
    }
    fingerTween_.Kill();
    finger->SetLocalPosition(fingerRest_);
    // A tap and a slide upwards, again and again.
    fingerTween_ = tweens->MoveY(*finger, fingerRest_.y + 260, 0.9f)
                       .SetEase(eng::Ease::InOutSine)
                       .SetLoops(-1, eng::LoopType::Restart);
}

// ---- markers ----

void GamePanel::PlaceAtWorld(eng::Node& node, eng::Vec3 world, float liftY) {
    // Turns a world position into layout pixels, then lifts it. At 100 pixels a unit, the fallback
    // without a board, a world y of 3 with a lift of -84 ends at 216.
    const float ppu = Board() ? Board()->values.pixelsPerUnit : 100;
    KaloUI::SetRectPosition(node, {world.x * ppu, world.y * ppu + liftY});
}

void GamePanel::ShowSkillText(float x, float y, float z) {
    // The marker opens with no text; DrawSkillMarker writes the name and the seconds when Update
    // next runs.
    SetSkillText("", x, y, z);
}

void GamePanel::ShowSpecialText(float x, float y, float z) {
    SetSpecialText("", x, y, z);
}

void GamePanel::SetSkillText(const std::string& text, float x, float y, float z) {
    eng::Node* marker = showSkillText_.Get();
    if (!marker) return;
    KaloUI::SetText(*LabelOf(skillLabel_, showSkillText_), text);
    PlaceAtWorld(*marker, {x, y, z}, -kMarkerDrop);
    marker->SetActive(true);
    // Placing both markers again stops this one from covering the other if that is already up. The
    // position set above lasts only when the board has no red line.
    if (const MoveBoardController* board = Board()) PlaceMarkers(*board);
}

void GamePanel::SetSpecialText(const std::string& text, float x, float y, float z) {
    eng::Node* marker = showSpecialText_.Get();
    if (!marker) return;
    KaloUI::SetText(*LabelOf(specialTime_, showSpecialText_), text);
    PlaceAtWorld(*marker, {x, y, z}, -kMarkerDrop);
    marker->SetActive(true);
    if (const MoveBoardController* board = Board()) PlaceMarkers(*board);
}

void GamePanel::HideSkillText() {
    SetActive(showSkillText_, false);
}

void GamePanel::HideSpecialText() {
    SetActive(showSpecialText_, false);
}

// What a marker says while it is up: the skill's icon, name and the seconds it has left; the debuff's
// row colour and pattern, its name and its seconds.
void GamePanel::DrawMarkerTimes() {
    const MoveBoardController* board = Board();
    if (!board) return;
    DrawSkillMarker(*board);
    DrawSpecialMarker(*board);
    PlaceMarkers(*board);
}

void GamePanel::PlaceMarkers(const MoveBoardController& board) {
    const eng::Node* line = board.redLine.Get();
    if (!line) return;
    // Only visible markers use up a step, the skill first. With the line at y 200 and both up, the
    // skill sits at 116 and the debuff at -8; a debuff alone moves up to 116.
    float drop = kMarkerDrop;
    for (const eng::NodeRef* ref : {&showSkillText_, &showSpecialText_}) {
        eng::Node* marker = ref->Get();
        if (!marker || !marker->ActiveSelf()) continue;
        PlaceAtWorld(*marker, line->WorldPosition(), -drop);
        drop += kMarkerStep;
    }
}

void GamePanel::DrawSkillMarker(const MoveBoardController& board) {
    const eng::Node* marker = showSkillText_.Get();
    if (!marker || !marker->ActiveSelf()) return;
    const int id = CommonDefine::SelectedSkillID();
    // The range matches the eight names in kSkillNameKeys; any other id, such as when no skill is
    // selected, gives an empty name instead of a read outside the table.
    std::string text = id >= 0 && id < 8 ? LocalizedUtil::T(kSkillNameKeys[id]) : std::string();
    if (board.isActiveSkill) text += " " + Seconds(board.duraTime);
    KaloUI::SetText(*LabelOf(skillLabel_, showSkillText_), text);
    const Skill* skill = skills_->SelectedRecord();
    const std::string icon = skill && !skill->IconName.empty() ? "UI/" + skill->IconName : "UI/icon_skill";
    // The text changes with the seconds and is written every frame, but the sprite is set only
    // when its name differs from the last one.
    if (icon == shownSkillIcon_) return;
    shownSkillIcon_ = icon;
    if (eng::UIImage* image = ImageOf(skillIcon_)) image->SetSprite(icon);
}

void GamePanel::DrawSpecialMarker(const MoveBoardController& board) {
    const eng::Node* marker = showSpecialText_.Get();
    if (!marker || !marker->ActiveSelf()) return;
    KaloUI::SetText(*LabelOf(specialTime_, showSpecialText_),
                    board.isActiveSpecial ? Seconds(board.specialDuration) : std::string());
    // With no debuff running the id is -1, which equals no index in the loop below, so every name
    // is hidden.
    const int debuff = board.isActiveSpecial ? skills_->LastDebuff() : -1;
    if (debuff == shownDebuff_) return;
    shownDebuff_ = debuff;
    for (size_t id = 0; id < specialNames_.size(); ++id)
        if (eng::Node* name = specialNames_[id].Get()) name->SetActive(static_cast<int>(id) == debuff);
    if (eng::UIImage* image = ImageOf(specialIcon_)) {
        const BoardPattern pattern = DebuffPattern(debuff);
        image->SetSprite(PatternSprite(pattern));
        image->SetColor(PatternColour(pattern));
    }
}

// ---- energy ----

bool GamePanel::IsEnergyFull() const {
    return skills_->energy.IsEnergyFull();
}

int GamePanel::GetEnergyLayer() const {
    return skills_->energy.GetEnergyLayer();
}

void GamePanel::ResetEnergy() {
    skills_->energy.ResetEnergy();
}

void GamePanel::DrawBar(const Bar& bar, const MultyPlayerHPCtrl& ctrl) {
    // Copies the values the energy control has worked out and calculates nothing itself. Each part
    // is tested on its own, so a bar may lack its text or its background.
    const MultyPlayerHPCtrl::Drawn& shown = ctrl.Shown();
    if (eng::Node* fill = bar.fill.Get())
        if (auto* image = fill->GetBehaviour<eng::UIImage>()) {
            image->SetFillAmount(shown.fill);
            image->SetColor(shown.foregroundColor);
        }
    if (eng::Node* back = bar.back.Get()) {
        back->SetActive(shown.backgroundShown);
        if (auto* image = back->GetBehaviour<eng::UIImage>()) image->SetColor(shown.backgroundColor);
    }
    if (eng::Node* info = bar.info.Get()) KaloUI::SetText(*info, shown.CurrentHPInfo);
    if (eng::Node* layer = bar.layer.Get()) KaloUI::SetText(*layer, shown.CurrentHPLayer);
}

void GamePanel::DrawEnergy() {
    DrawBar(left_, skills_->energy.bottomLeft);
    DrawBar(right_, skills_->energy.bottomRight);
}

// ---- per frame ----

void GamePanel::Update() {
    // An input given in the board options takes the place of the main one, so the panel reads the
    // same keys as a board built with those options.
    eng::Input& input = boardOptions.input ? *boardOptions.input : eng::Input::Main();
    // A replay takes nothing from the player: its record says what happened.
    if (!record_.Replaying()) {
        if (input.FocusLost() || input.Minimised()) PauseForFocusLoss();
        ReadBarKeys(input);
    }
    // Pairs with AfterStep in LateUpdate: the record acts on both sides of the board's step. It
    // runs even without a replay, because live runs are recorded through the same calls.
    if (MoveBoardController* board = Board()) record_.BeforeStep(*board, GetWorld().GetClock());
    const bool share = SessionServices::supportShare();
    if (eng::Node* button = goBtnShare_.Get(); button && button->ActiveSelf() != share)
        button->SetActive(share);
    // The skills move on before DrawEnergy and DrawMarkerTimes, so the bars and markers show this
    // frame's values and not the last one's.
    skills_->Update(GetWorld().GetClock().DeltaTime());
    // Three cases need the lesson drawn: a step is on screen and may have ended, the closing
    // message is still counting, or the board holds a lesson whose first step has not been drawn
    // yet.
    if (shownLessonStep_ != FirstRunLesson::Step::Off || lessonGoLeft_ > 0 ||
        (Board() && Board()->lesson.HoldsBoard()))
        DrawLesson(GetWorld().GetClock().DeltaTime());
    DrawEnergy();
    DrawHitTip();
    DrawMarkerTimes();
    RefreshCoinText();
}

// After the board's step (behaviours' updates, routines and tweens): the record's hash and the next frame.
void GamePanel::LateUpdate() {
    const MoveBoardController* board = Board();
    if (!board) return;
    // Built once and kept, since AfterStep takes it every frame. It goes through the board's hook,
    // so a replayed end reaches the result by the same path as a live one.
    if (!showResultAfterReplay_)
        showResultAfterReplay_ = [self = eng::Handle<GamePanel>(this)] {
            if (self && self->Board()) self->Board()->hooks.showResult();
        };
    // True when a replayed record has caught up and the run now goes on live. The code below then
    // has to stop it for the player.
    const bool resumed = record_.AfterStep(*board, score_, skills_->energy, GetWorld().GetClock(),
                                           IsResultShown(), showResultAfterReplay_);
    // A watched replay can run out without the board reaching its end, and this brings the result
    // back in that case. After ShowGameResult has ended the watch, watching_ is already false.
    if (watching_ && !record_.Replaying()) EndWatch();
    if (!resumed) return;
    // A continued run waits on the pause card for the player; one brought back at its first death
    // offers the revive again (the dialog the replay left out).
    if (board->curGameState == GameState::Over && board->isRevived && !ResurrenceBoard::Ins())
        ResurrenceBoard::Show(board->ExtraLifeCount);
    else
        PauseForFocusLoss();
}

void GamePanel::DrawHitTip() {
    eng::Node* widget = hitTip_.Get();
    if (!widget) return;
    const FloatTip* tip = FloatTip::instance;
    // The hit tip lives on the board, and this widget copies its place, scale and text into the UI
    // while it is active and counts at least one hit.
    const bool shown = tip && Board() && tip->GetNode().ActiveInHierarchy() && tip->hitIndex > 0;
    widget->SetActive(shown);
    if (!shown) return;
    PlaceAtWorld(*widget, tip->GetNode().WorldPosition());
    widget->SetLocalScale(tip->GetNode().LocalScale());
    // Place and scale follow every frame, while the text is rebuilt only when the hit count
    // changes. With a score multiplier of 2, "  x2" is added to it.
    if (shownHits_ == tip->hitIndex) return;
    shownHits_ = tip->hitIndex;
    std::string text = tip->text;
    if (CommonDefine::ScoreTimes > 1) text += "  x" + std::to_string(CommonDefine::ScoreTimes);
    if (eng::Node* label = hitTipText_.Get()) KaloUI::SetText(*label, text);
}

void GamePanel::RefreshCoinText() {
    const int coins = SessionServices::coinBalance();
    if (coins == shownCoins_) return;
    shownCoins_ = coins;
    if (eng::Node* label = coinText_.Get()) KaloUI::SetText(*label, std::to_string(coins));
}

void GamePanel::RefreshScoreText() {
    if (eng::Node* label = scoreText_.Get()) KaloUI::SetText(*label, std::to_string(scoreNumber));
}

void GamePanel::ShowScoreEffect() {
    eng::Node* picture = scoreImage_.Get();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (!picture || !tweens) return;
    scoreEffect_.Kill();
    eng::Vec3 scale = picture->LocalScale();
    // Starts flat and grows to full height, keeping the width; OutBack overshoots a little before
    // it settles.
    picture->SetLocalScale({scale.x, 0, scale.z});
    scoreEffect_ = tweens->Scale(*picture, {scale.x, 1, scale.z}, 0.4f).SetEase(eng::Ease::OutBack);
}

// ---- adverts: the game's clock stands still while one is up ----

void GamePanel::WithClockStopped(bool stopped) {
    GetWorld().GetClock().SetTimeScale(stopped ? 0 : 1);
    if (!CommonDefine::IsMute()) return;
    if (auto* audio = GetWorld().Service<eng::Audio>()) audio->MusicTrack().SetMute(stopped);
}

// From the request until the card closes the run takes no input: a key pressed while the advert is up
// (Space, the player's habit) must not resume the run behind it. An advert that never starts does not
// hold the pause card for longer than kAdvertStartWait.
bool GamePanel::AdvertUp() const {
    // An advert passes through two stages: asked for, which holds the run for kAdvertStartWait at
    // most, and started, which holds it until the closing callback clears the state. The wait uses
    // RealTime because the game's clock can be stopped.
    if (!advert_.asked) return false;
    return advert_.started || GetWorld().GetClock().RealTime() - advert_.askedAt < kAdvertStartWait;
}

void GamePanel::ShowInterstitial(std::string_view placement) {
    eng::Handle<GamePanel> self = this;
    // Set before the request goes out, so that a callback which runs at once is not overwritten by
    // this line.
    advert_ = {true, false, GetWorld().GetClock().RealTime()};
    SessionServices::showInterstitial(
        placement,
        [self] {
            if (!self) return;
            self->advert_.started = true;
            self->WithClockStopped(true);
        },
        [self] {
            if (!self) return;
            self->advert_ = {};
            self->WithClockStopped(false);
            eng::Log::Info("[GamePanel] the advert closed; the run waits on the pause card");
        });
}

// ---- result ----

void GamePanel::ShowGameResult() {
    // A replay reaching the run's end shows the result it had, without paying or counting it again.
    if (watching_) {
        EndWatch();
        return;
    }
    // Comes before ShowResult, which offers the replay button only if the record names a file for
    // the run that has ended.
    record_.EndRun(RunEnd::Over, score_.scoreNumber);
    const bool animated = SlideResultIn();
    ShowRandomTip();
    // A run of a day's board keeps its best in that day's list; every other run in the player's best.
    const std::function<RunBest(int)> keepBest =
        runBoard_ ? std::function<RunBest(int)>([this](int finalScore) { return KeepTodaysBest(finalScore); })
                  : KeepPlayersBest;
    // SettleRun is handed the way to keep the best, so one settlement serves both kinds of run.
    // The log below reads coinNumber and scoreNumber after ShowResult has replaced them with the
    // settled figures.
    const RunResult result = SettleRun(score_.coinNumber, score_.scoreNumber, scoreToCoinRate, keepBest);
    ShowResult(result);
    eng::Log::Info("[GamePanel] run over: score " + std::to_string(scoreNumber) + ", coins +" +
                   std::to_string(coinNumber) + ", best " + std::to_string(result.best) + ", runs today " +
                   std::to_string(result.runsToday) + (result.newBest ? ", a new best" : ""));
    // With no slide there is no callback at its end, so the ready step is called here; otherwise
    // isMove would stay set and the panel's buttons would never answer.
    if (!animated) OnResultReady();
}

// The result panel's parts slide in one after the other; false when the layout lacks one of them (the
// panel then is ready at once).
bool GamePanel::SlideResultIn() {
    isMove = true;
    SetActive(gameResult_, true);
    eng::Node* bottom = bottom_.Get();
    eng::Node* mid = midBtn_.Get();
    eng::Node* offer = resultADObject_.Get();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    seq.Kill();
    // Leaves before anything has been moved, so a panel that cannot be animated keeps its parts at
    // their places in the layout.
    if (!bottom || !mid || !offer || !tweens) return false;
    eng::Vec3 p = bottom->LocalPosition();
    bottom->SetLocalPosition({p.x, -2000, p.z});
    p = mid->LocalPosition();
    mid->SetLocalPosition({p.x, -1000, p.z});
    eng::Vec3 s = offer->LocalScale();
    offer->SetLocalScale({s.x, 0, s.z});
    // The parts come to rest at the height of their anchor nodes, or at 0 where the layout has no
    // anchor.
    const float midY = midBtnPos_ ? midBtnPos_->LocalPosition().y : 0;
    const float bottomY = botmPos_ ? botmPos_->LocalPosition().y : 0;
    seq = tweens->NewSequence();
    // Append plays the steps in turn: the offer opens, the middle buttons rise, then the bottom
    // ones, three times kResultStep in all. Only after that does OnResultReady let the buttons
    // answer.
    seq.Append(tweens->Scale(*offer, {s.x, 1, s.z}, kResultStep))
        .Append(tweens->MoveY(*mid, midY, kResultStep))
        .Append(tweens->MoveY(*bottom, bottomY, kResultStep))
        .AppendCallback(eng::Weak(this, &GamePanel::OnResultReady));
    return true;
}

void GamePanel::ShowResult(const RunResult& result) {
    // From here on coinNumber is the settled reward. The video offer shows this figure, and
    // OnVideoCoinClick pays it.
    coinNumber = result.rewards.coinNumber;
    scoreNumber = result.rewards.scoreNumber;
    SetActive(watchAD_, result.videoOffer);
    SetActive(watchLoss_, !record_.LastEndedFile().empty());
    // The banner shows at once, but the fanfare waits for the slide to end, so the news is kept
    // until OnResultReady.
    newBestPending_ = result.newBest;
    // BestLine reads this flag, so it must be set before the best is written further down.
    runListed_ = result.listed;
    SetActive(newBest_, result.newBest);
    SetActive(scoreLabel_, !result.newBest);
    if (eng::Node* label = videoCoinText_.Get()) KaloUI::SetText(*label, "+" + std::to_string(coinNumber));
    shownCoins_ = -1;
    RefreshCoinText();
    if (eng::Node* label = curScore_.Get()) KaloUI::SetText(*label, std::to_string(scoreNumber));
    if (eng::Node* label = maxScore_.Get()) KaloUI::SetText(*label, BestLine(result.best));
    SetActive(start_, false);
    ShowPauseButtons(false);
    HideSkillText();
    HideSpecialText();
}

uint64_t GamePanel::ChooseRunSeed() {
    const RunSeed run = NextRunSeed();
    // Overwritten for every new run, so an ordinary run after one on a day's board does not
    // inherit that board.
    runBoard_ = run.day;
    if (runBoard_)
        eng::Log::Info("[TodayBoard] a run on the board of " + runBoard_->Text() + " (seed " +
                       std::to_string(run.seed) + ")");
    return run.seed;
}

// A run of a day's board goes to that day's list and best; the usual best stays what it was.
RunBest GamePanel::KeepTodaysBest(int finalScore) const {
    Client* client = Client::Ins();
    TodayBoardModule* today = client ? client->TodayBoard : nullptr;
    // Without the module there is no list to compare with: the run's own score stands in as the
    // best, and the run counts as not listed.
    if (!today) return {.newBest = false, .best = finalScore, .listed = false};
    // The time is taken when the run ends, not when it began. A run that outlasts its day is
    // therefore judged against the new day, and may come back as not entered.
    const TodayEntry entry = today->Enter(*runBoard_, finalScore, eng::Clock::UnixNow());
    eng::Log::Info("[TodayBoard] run over on the board of " + runBoard_->Text() + ": score " +
                   std::to_string(finalScore) + ", today's best " + std::to_string(entry.best) +
                   (entry.entered ? "" : " (not today's board: not listed)"));
    return {.newBest = entry.newBest, .best = entry.best, .listed = entry.entered};
}

// The result's line under the score: the usual best, today's best, or (a run of another day's board,
// which keeps no best here) the board's day.
std::string GamePanel::BestLine(int best) const {
    if (!runBoard_) return LocalizedUtil::T("U_MAXSCORE") + std::to_string(best);
    if (!runListed_) return LocalizedUtil::T("U_DAYBOARD_RUN", runBoard_->Text());
    return LocalizedUtil::T("U_TODAYBEST") + std::to_string(best);
}

// The panel has slid in: its buttons answer now, and the focus starts on Play Again, which was still
// below the screen when the panel opened (the first control in view then was the video offer).
void GamePanel::OnResultReady() {
    isMove = false;
    if (eng::UISystem* ui = eng::UISystem::Of(GetWorld()))
        if (eng::Node* again = Control("RestartBtn")) ui->Navigation().Focus(*again);
    eng::Log::Info("[GamePanel] result panel ready");
    if (newBestPending_) CelebrateNewBest();
}

// The panel is in place: the "New best!" banner pops over the score with its own fanfare.
void GamePanel::CelebrateNewBest() {
    // Cleared first, so the fanfare plays once for each new best, even if the panel is made ready
    // again.
    newBestPending_ = false;
    if (AudioManager* audio = AudioManager::Ins()) audio->SfxPlayer.Play(kNewBestSound);
    eng::Log::Info("[GamePanel] a new best: the fanfare plays (frame " +
                   std::to_string(GetWorld().GetClock().FrameCount()) + ")");
    eng::Node* banner = newBest_.Get();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    // The sound has been played by now; a layout without the banner loses only the pop.
    if (!banner || !tweens) return;
    newBestPop_.Kill();
    banner->SetLocalScale({0.2f, 0.2f, 1});
    newBestPop_ = tweens->Scale(*banner, {1, 1, 1}, 0.35f).SetEase(eng::Ease::OutBack);
}

bool GamePanel::IsNewBestShown() const {
    // The whole hierarchy is asked, because the banner's own flag stays set while a parent is
    // hidden.
    const eng::Node* banner = newBest_.Get();
    return banner && banner->ActiveInHierarchy();
}

void GamePanel::ShowRandomTip() {
    const std::string tip = SessionServices::randomTip();
    if (eng::Node* label = randomTipText_.Get()) KaloUI::SetText(*label, tip);
}

void GamePanel::RestartGame() {
    // While the panel slides in its buttons are moving under the pointer, so a press then is
    // ignored, as in the panel's other handlers.
    if (isMove) return;
    eng::Log::Info("[GamePanel] play again");
    // The board leaves its finished state before InitGame sets up the next run on it.
    if (MoveBoardController* board = Board()) board->PlayAgain();
    InitGame(true);
}

void GamePanel::BackToMain() {
    if (isMove) return;
    record_.EndRun(RunEnd::Left, score_.scoreNumber);
    if (MoveBoardController* board = Board()) board->BackToMain();
    Unregister();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) return;
    menu->Back(true);
    SessionServices::showMainMenu();
}

void GamePanel::NewGame() {
    SaveIfStarted();
    SessionServices::loadMenuScene();
}

void GamePanel::ShareGame() {
    if (isMove) return;
    if (!runBoard_) {
        SessionServices::share(CommonDefine::MaxScore(), scoreNumber, "");
        return;
    }
    Client* client = Client::Ins();
    // A day's run is shared with the best of today's list, or with its own score when the module
    // is absent, and carries the day's text so the two kinds can be told apart.
    const int best = client && client->TodayBoard ? client->TodayBoard->Best() : scoreNumber;
    SessionServices::share(best, scoreNumber, runBoard_->Text());
}

void GamePanel::OnLeaderLoad() {
    // The best is reported before the list opens, so that the list can include it.
    SessionServices::reportLeaderboard("score", std::to_string(CommonDefine::MaxScore()));
    SessionServices::showLeaderboard("score");
}

void GamePanel::OnVideoCoinClick() {
    if (isMove) return;
    if (!SessionServices::isVideoReady()) {
        Tip(LocalizedUtil::T("U_ADNOTREADY"));
        return;
    }
    eng::Handle<GamePanel> self = this;
    SessionServices::showVideo(
        "gaincoin",
        [self] {
            if (self) self->WithClockStopped(true);
        },
        [self](bool watched) {
            if (!self) return;
            // Only a video watched to the end pays and removes the offer; one that was broken off
            // leaves it up for another try. The clock starts again in both cases.
            if (watched) {
                Tip(LocalizedUtil::T("U_GAINCOIN", self->coinNumber));
                PayVideoCoins(self->coinNumber);
                self->RefreshCoinText();
                self->SetActive(self->watchAD_, false);
            }
            self->WithClockStopped(false);
        });
    RefreshCoinText();
}

void GamePanel::OnVideoADXClick() {
    if (isMove) return;
    SetActive(watchAD_, false);
}

// ---- the result's replay ----

void GamePanel::WatchLoss() {
    StartWatch(false);
}

void GamePanel::WatchLossSlowly() {
    StartWatch(true);
}

void GamePanel::StartWatch(bool halfSpeed) {
    MoveBoardController* board = Board();
    // QueueWatch is tested last because it changes the record: it is reached only when everything
    // else allows a replay, so a refused press queues nothing.
    if (isMove || watching_ || !IsResultShown() || !board || !record_.QueueWatch(halfSpeed)) return;
    // The replay counts a score of its own and writes it into scoreNumber through onScoreChanged,
    // so the result's figures are put aside for EndWatch.
    resultScore_ = scoreNumber;
    resultCoins_ = coinNumber;
    // Set before the board starts, because HideGuide and ShowGameResult behave differently during
    // a replay.
    watching_ = true;
    SetActive(gameResult_, false);
    SetActive(sliderObject_, false);
    SetActive(replayOverlay_, true);
    HideSkillText();
    HideSpecialText();
    board->PlayAgain();
    // The setup can stay empty, since the queued record brings its own. ChooseRunSeed is not
    // called, so runBoard_ still belongs to the finished run when its result is shared afterwards.
    const bool lesson = record_.BeginRun({}, GameState::Start, GetWorld().GetClock());
    board->InitGame();
    board->SelectedSkill();
    if (lesson) board->BeginLesson();
    score_.Reset();
    skills_->energy.SetBoth(0);
    if (eng::UISystem* ui = eng::UISystem::Of(GetWorld()))
        if (eng::Node* skip = Control("SkipReplayBtn")) ui->Navigation().Focus(*skip);
    eng::Log::Info(std::string("[GamePanel] the last ten seconds again") +
                   (halfSpeed ? ", at half speed" : "") + " (frame " +
                   std::to_string(GetWorld().GetClock().FrameCount()) + ")");
}

void GamePanel::EndWatch() {
    // The skip button, Back, the replay's last frame and a replayed death all end up here, and
    // whichever comes second finds nothing to do.
    if (!watching_) return;
    watching_ = false;
    record_.StopReplay();
    if (MoveBoardController* board = Board()) {
        // The replay may stop in the middle of a skill or debuff. Both are ended before the board
        // is reset, so their effects do not reach into the next run.
        if (board->isActiveSkill) board->EndTimedSkill();
        if (board->isActiveSpecial) board->EndSpecial();
        board->PlayAgain();
        board->ReplayState(GameState::Over);  // the result again, over the board the replay left
    }
    HideSkillText();
    HideSpecialText();
    // Restored only now, after the board calls above, which could still change the score.
    scoreNumber = resultScore_;
    coinNumber = resultCoins_;
    RefreshScoreText();
    SetActive(replayOverlay_, false);
    SetActive(sliderObject_, true);
    SetActive(gameResult_, true);
    // The panel did its slide before the replay and its parts are still in place, so its buttons
    // may answer at once.
    isMove = false;
    if (eng::UISystem* ui = eng::UISystem::Of(GetWorld()))
        if (eng::Node* again = Control("RestartBtn")) ui->Navigation().Focus(*again);
    eng::Log::Info("[GamePanel] the replay is over; the result again (frame " +
                   std::to_string(GetWorld().GetClock().FrameCount()) + ")");
}

// Lets code without a panel ask for the wave now bending the board. The pointer leads into the
// panel's own skills, so it should be fetched anew for each use and not kept; null means there is
// no wave, board or panel.
const WaveEffect* GamePanel::ActiveWave() {
    const GamePanel* panel = Ins();
    if (!panel || !panel->skills_ || !panel->Board()) return nullptr;
    const WaveEffect& wave = panel->skills_->curTwist;
    return wave.Enabled() ? &wave : nullptr;
}

}  // namespace GameClient
