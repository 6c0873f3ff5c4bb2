// The energy and skill side of a run: the two energy bars, the selected skill coming into play when the
// bar is full (at once, or on the next miss, or by absorbing one penalty), and the debuffs of cleared
// coloured rows (the wave, the swap of the bottom gaps, the turned and mirrored board). It works on the
// board through the board's hooks only; the game screen makes one, calls Install() when it takes the
// board, registers the energy handler with the play events, and draws the bars and the wave from here.
//
// Skill and debuff records come from the skill and debuff modules of the running client, or from the
// sources a test gives. An unknown or unowned selection plays without a skill.
#pragma once

#include <functional>

#include "client/EventManager.h"
#include "client/Listener.h"
#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"
#include "game/LineItemType.h"
#include "game/SkillType.h"
#include "game/skills/EnergyBars.h"
#include "game/skills/WaveEffect.h"

namespace GameClient {

class LineItem;
class MoveBoardController;
struct Skill;
struct Debuff;

// Where play finds its skill and debuff records (both required).
struct SkillSources {
    std::function<const Skill*()> selectedSkill;
    std::function<const Debuff*(int id)> debuffByID;
    // The skill and debuff modules of the running client (no client: no records).
    static SkillSources FromClient();
};

// Markers of the game screen, shown at a world position (the red line's) while a skill or a debuff runs
// (both required). The board hides them through its own hooks.
struct SkillMarkers {
    std::function<void(eng::Vec3 world)> showSkillText;
    std::function<void(eng::Vec3 world)> showSpecialText;
};

class PlaySkills {
  public:
    static constexpr int kWaveDebuff = 0;
    static constexpr int kSwingDebuff = 1;
    static constexpr int kMirrorDebuff = 2;
    static constexpr float kAutoDuration = 10;
    static constexpr float kAutoSpeed = 5;
    static constexpr float kAutoShootSpeed = 2;
    static constexpr float kSpeedLowSpeed = 1;
    static constexpr float kExplodeRedLineTime = 0.2f;

    // Refuses (std::invalid_argument, naming them) sources or markers that are not all given.
    PlaySkills(SkillSources sources, SkillMarkers markers, WaveSceneValues waveValues = {});
    ~PlaySkills();
    PlaySkills(const PlaySkills&) = delete;
    PlaySkills& operator=(const PlaySkills&) = delete;

    EnergyBars energy;
    WaveEffect curTwist;
    WaveSceneValues waveValues;

    // Writes the energy, skill, debuff and wave hooks of `board` (the others stay as they are).
    void Install(MoveBoardController& board);
    // Takes the hooks off again (the board may already be gone).
    void Uninstall();

    // The energy handler of the play event for cleared rows; registering twice keeps one.
    void AddEvent(EventManager& events);
    void Unregister(EventManager& events);

    // ---- what the hooks run ----
    // Run start: the log line and the selected skill's duration.
    void SelectedSkill();
    // A cleared row's energy into both bars; a full bar brings the skill in.
    void OnGainEnergy(LineItem* row);
    // The bar is full: the skills that start at once do, the others wait.
    void ActiveEnergyFullSkill();
    // A miss while the bar is full: true when the selected skill took the shot.
    bool MissSkill(int lineIndex, int columnIndex);
    // The debuff of a cleared row.
    void ApplyDebuff(LineItem& row);
    // Advances the wave while it is on (the screen's frame).
    void Update(float dt) { curTwist.Update(dt); }

    // The selected skill in play, or null (no record, or not owned).
    const Skill* SelectedRecord() const;
    // The debuff started last (kWaveDebuff, kSwingDebuff or kMirrorDebuff; -1 before any): the one in
    // force while the board says a debuff runs.
    int LastDebuff() const { return lastDebuff_; }

  private:
    MoveBoardController* Board() const { return board_.Get(); }
    static void StartTimedSkill(MoveBoardController& board, float duration);
    void Explode(MoveBoardController& board);
    void StartAuto(MoveBoardController& board);
    void StartSpeedLow(MoveBoardController& board, const Skill& skill);
    void StartWave(MoveBoardController& board);
    void SwapBottomGaps(MoveBoardController& board);
    void StartMirror(MoveBoardController& board);
    void ReplaceDebuffInForce(MoveBoardController& board, LineItemType next);
    bool BlockAbsorbs() const;
    float DebuffDuration(int id) const;
    eng::Vec3 RedLineAt(const MoveBoardController& board) const;

    SkillSources sources_;
    SkillMarkers markers_;
    eng::Handle<MoveBoardController> board_;
    int lastDebuff_ = -1;
    Listener<LineItem*> energyListener_{[this](LineItem* row) { OnGainEnergy(row); }};
};

}  // namespace GameClient
