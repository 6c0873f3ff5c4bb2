// What the board asks of the code around it: the energy bar and skills (energy and skill code), the
// revive and result screens, adverts, the finger guide and the pause command (game screen; Back reaches
// the game screen through the UI's navigation, not the board).
// Every hook may be left empty; the board then does the plain thing written beside it, so a board with
// no hooks at all plays a complete run that ends in the Over state (tests, benchmarks, the autoplay).
#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vec.h"

namespace GameClient {

class LineItem;

struct BoardHooks {
    // ---- energy bar ----
    std::function<bool()> isEnergyFull;  // empty: never full
    std::function<int()> energyLayer;    // empty: 0
    std::function<void()> resetEnergy;   // empty: nothing

    // ---- skills and debuffs ----
    // Run start, after the board is set up (the log line and the skill's duration).
    std::function<void()> selectedSkill;
    // A miss while the energy bar is full: true when the selected skill took the shot (Explode, Auto,
    // SpeedLow), which then is not processed as a miss. Empty: the miss goes on.
    std::function<bool(int lineIndex, int columnIndex)> missSkill;
    // Each Running frame while a timed skill runs. Empty: the board counts the skill's time down,
    // recomputes its speed, and ends the skill when the time is up.
    std::function<void(float dt)> skillStep;
    // The last step of clearing a row: its debuff (Green, Orange, Blue). Empty: none.
    std::function<void(LineItem& row)> applyDebuff;
    // The wave screen effect is switched off (game over, a debuff ending, leaving the board).
    std::function<void()> disableWave;
    // Markers of the game screen.
    std::function<void()> hideSkillText;
    std::function<void()> hideSpecialText;

    // ---- game screen ----
    std::function<void()> hideGuide;                // the first touch of a run
    std::function<void(int extraLife)> openRevive;  // first death of a run, after the shake
    std::function<void()> showResult;               // second death, after the shake
    std::function<void(std::string_view placement)> showInterstitial;
    std::function<void()> onRevived;  // revive restart: play handlers and coin balance
    std::function<void()> pause;      // Space or P
    // Whether a touch at these window pixels is over an on-screen button. Empty: never.
    std::function<bool(eng::Vec2 window)> isTouchButton;
};

}  // namespace GameClient
