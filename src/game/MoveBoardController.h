// The board of a run: the rows (bottom first) and the four column lists, setting up a run (pools,
// templates with the selected skin, the first sixteen rows, the screen geometry), new rows by score, the
// speed law and the downward scroll, the red line, the short pause after a clear, the catch-up scroll,
// the shake, game over (first death offers a revive, the second shows the result), the revive restart
// and leaving. It also holds the play logic of a landed block: filling, chains, the ten-row clear, the
// miss row, and automatic fire. Reached through the static `instance`; everything runs on the main
// thread inside the frame's update and the callbacks of tweens and screens.
//
// Geometry: `camWorldPosY` (g) is the world y of the screen's top edge, with y = 0 at the screen centre;
// a run starts with the bottom row at 2g/5 and ends when a row cell reaches the "Shoot" line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/BoardHooks.h"
#include "game/BoardSceneValues.h"
#include "game/FirstRunLesson.h"
#include "game/GameState.h"
#include "game/LineItemType.h"

namespace GameClient {

class Item;
class LineItem;
class ObjectPool;

class MoveBoardController : public eng::Behaviour {
  public:
    static inline MoveBoardController* instance = nullptr;
    static constexpr int kFirstRows = 16;
    static constexpr int kMaxRowsForNewLine = 24;
    static constexpr int kTenRowClear = 10;
    // After a revive the slow-down gift holds for this much play, then eases off over kReviveSlowEase:
    // long enough to carry the second life through its first stretch, and without a jolt at the end.
    static constexpr float kReviveSlowHold = 20;
    static constexpr float kReviveSlowEase = 5;

    explicit MoveBoardController(BoardSceneValues sceneValues = {}) : values(std::move(sceneValues)) {}

    // ---- scene ----
    BoardSceneValues values;
    eng::NodeRef m_parent;        // rows' parent, shaken
    eng::NodeRef particleParent;  // cell explosions
    eng::NodeRef redLine;
    eng::NodeRef gameBgRaw;                     // background picture (BoardVisual)
    std::vector<eng::NodeRef> turnedWithBoard;  // turned with the board (the shooter)
    struct Templates {
        eng::NodeRef lineItem, item, coin, explodeParticle, moveTrail, bulletParticle;
    } templates;            // the editor templates, copied at every run start
    std::string wrongClip;  // miss sound
    BoardHooks hooks;
    // Automatic fire every 0.2 s while running (a test switch; the scene turns it off for players).
    bool isTest = true;

    // ---- pools (made on the first frame) ----
    ObjectPool* lineItemPool = nullptr;
    ObjectPool* itemPool = nullptr;
    ObjectPool* coinPool = nullptr;
    ObjectPool* particlePool = nullptr;
    ObjectPool* bulletParticlePool = nullptr;
    ObjectPool* movePSPool = nullptr;

    // ---- run state ----
    std::vector<LineItem*> lineItems;               // bottom row first
    std::array<std::vector<Item*>, 4> columnItems;  // firstItems .. fourthItems, bottom cell first
    float itemInterval = 153;
    const GameState& curGameState = state_;  // read-only: the transitions below change it
    float moveSpeed = 0;  // the scene's base speed, lowered by the starting-speed gift at every run start
    float moveSpeedExtraRatio = 1.1f;
    float speedByScore = 0;
    float realMoveSpeed = 0;
    float beforeDeadSpeed = 0;
    float reviveSlowLeft = 0;  // seconds of play left in which the revive slow-down gift holds
    float playSeconds = 0;     // seconds the rows have moved in this run (the opening ramp follows it)
    const FirstRunLesson& lesson = lesson_;  // the guided first run; off unless BeginLesson starts it
    bool isshortPause = false;
    float shortPauseTime = 0.3f;  // from the scene values
    float curShortPauseTime = 0.1f;
    eng::Tween tweener;
    bool isRevived = false;
    int Score = 0;
    int firstGreenValue = 0;
    int secondGreenValue = 0;
    bool isRandomDisturb = false;
    bool alreadyMirror = false;
    bool isActiveSpecial = false;
    float specialDuration = 0;
    LineItemType lastLineItemType = LineItemType::Normal;
    bool isActiveSkill = false;
    float duraTime = 0;
    bool isShortActive = false;
    float shortActiveInterval = 0;
    float maxShortActiveInterval = 0.2f;
    int comboHit = 0;
    int multyHit = 0;
    int ExtraLifeCount = 0;

    // ---- geometry, measured at run start ----
    float camWorldPosY = 9.6f;
    float offSetYTop = 0, limitYTop = 0;
    float redLineOrginY = 0, redMiddleY = 0, redLineEndY = 0;

    // ---- the run's transitions (game screen, revive screen, input, cells, scripts) ----
    // A new run: rows, speed and geometry set up, waiting for the first input (any state → Start).
    void InitGame();
    // The guided first run holds the rows of the run just set up (Start).
    void BeginLesson();
    // The first touch or key: the guide goes and the rows move (Start → Running).
    bool BeginRun();
    // Running → Pause, Start → StartPause; Resume goes back.
    bool PauseRun();
    bool ResumeRun();
    bool CanPause() const { return StateAfter(RunTransition::Pause, state_).has_value(); }
    // A row reached the shooter (Running → Over): the first death offers a revive, the second the result.
    void GameOver();
    // The revive: the rows slide back, then the run waits for its first input again (Over → Start).
    void Revive();
    // The player declined the revive: the result shows (Over).
    void DeclineRevive();
    // Play again: the finished run's rows discarded (any state → Start).
    void PlayAgain();
    // Leaving for the main menu: the board emptied and hidden (any state → None).
    void BackToMain();
    // A replay puts the board in the state its record names at the frame it names. The record was made
    // through the transitions above, so their rules are not asked again; only the replay calls this.
    void ReplayState(GameState state) { state_ = state; }

    void SelectedSkill();
    void Shake(std::function<void()> callBack);
    float GetShootPosXBegin() const;
    void RefreshGameBg();

    // ---- rows ----
    void AddLine();
    void AddMultiLine(int addCount);
    void AddItem(LineItem& row);
    void InsertFirstItem(LineItem& row);
    void RemoveFirstItem();
    void ResetLineItems();
    void ClearAllColumnItem();
    void JudgeDistanceTop();
    void SetRealSpeed();
    // The revive slow-down's factor on the speed now: the gift's share while it holds, easing to 1.
    float ReviveSlowFactor() const;
    // The opening ramp's factor on the speed now: gentle at a run's start, 1 once the opening is over.
    float OpeningFactor() const;

    // ---- landing, clearing, scoring ----
    void DetectIsFilled(int lineIndex, int columnIndex);
    void FilledLineItems(int index, int columnIndex, bool isBlock);
    void InsertLine(int index, int columnIndex);
    void DeleteLine(LineItem& lineItem, bool isCombo);
    // Takes the bottom row out and clears it (with rewards).
    void RemoveBottomRow(bool isCombo);
    void StartShortPause();
    // Frees the row draw's disturbance flag of a cleared green or blue row whose debuff did not start.
    void ReleaseSkippedDisturbance(LineItemType cleared);

    // ---- aiming and automatic fire ----
    int GetFirstElementIndex(int column) const;
    void AutoShoot();
    void AutoFireTick(float dt);

    // ---- skills and debuffs: the board's side ----
    bool IsEnergyFull() const { return hooks.isEnergyFull(); }
    // The energy bar is full and the selected skill is Block.
    bool IsBlockSkillReady() const;
    void ResetEnergy();
    // Ends a timed skill: every run modifier back to normal (its timer ran out, or game over).
    void EndTimedSkill();
    // Ends the debuff in force: board unturned, input unmirrored, wave off.
    void EndSpecial();
    // Turns the board (and what turns with it) 180 degrees about its vertical axis, or back.
    void SetBoardTurned(bool turned);

    // World y of the bottom row's column-0 cell (0 without rows).
    float BottomCellWorldY() const;
    // Whether the lowest shown cell of `column` starts at or below world y `top` (a block whose reach
    // ends below it cannot meet any cell of its column). False when the column shows no cell.
    bool CellWithinReach(int column, float top) const;
    // Above this a shot block has nothing left to meet and leaves.
    float BlockCeilingY() const;
    // The screen's top edge in world units for a screen of that many pixels.
    float CameraTopFor(int screenWidth, int screenHeight) const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void EnsurePools();
    void SetUpTemplates();
    void MeasureGeometry();
    LineItemType DrawKind();
    // `kind` (Green or Blue) when no other disturbance is on its way or in force, else Normal.
    LineItemType DisturbIfFree(LineItemType kind);
    LineItem* TakeRow();
    void DestroyAllRows();
    void RetireShotsInFlight();
    void MoveBoardY(float dy);
    void MoveRedLine(float dt);
    void TimedSkillStep(float dt);
    void DebuffStep(float dt);
    void PushRedLineTo(float y, float duration);
    void PlaySfx(const std::string& path);
    // The clear sound, once a frame however many rows go at once (a chain, the ten-row clear).
    void PlayClearSound();
    void ShowResultAfterDeath();
    // Moves the state along `transition`; false (and a log line, once for each transition and state)
    // when the table does not allow it from the state now.
    bool Enter(RunTransition transition);
    bool Allows(RunTransition transition) const { return StateAfter(transition, state_).has_value(); }
    void Refuse(RunTransition transition);
    float BoardWorldY() const;
    void TweenBoardBy(float dy, float duration, std::function<void()> done);

    uint64_t clearSoundFrame_ = 0;
    GameState state_ = GameState::None;
    FirstRunLesson lesson_;
    uint64_t refusalsLogged_ = 0;  // one bit per transition and state
};

}  // namespace GameClient
