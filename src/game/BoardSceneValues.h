// Every value the board's scene carries: sizes, positions, effect timings and physics layers. The game's
// code takes them from here and nowhere else, so tuning the look of the board happens in this one place.
//
// Units: one world unit is 100 pixels of the 1080x1920 portrait reference screen, x = 0 at the screen
// centre, y grows upwards. The board object is scaled by 1/100, so everything under it (the rows' parent,
// rows, cells, the coins sitting on cells) is in reference pixels; the shooter, the "Shoot" line, the red
// line, effects and the hit counter live in world units.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "game/PoolType.h"

namespace GameClient {

struct BoardSceneValues {
    // ---- screen and camera ----
    float pixelsPerUnit = 100;
    // World width the screen shows; the height follows the window's aspect (19.2 at 9:16).
    float worldWidth = 10.8f;
    // The board is drawn fitted like the UI: the tighter of the window's axes shows worldWidth across or
    // worldHeight down, centred, so a window wider than 9:16 shows the board between bars.
    float worldHeight = 19.2f;
    // Used when the screen reports no size yet (headless tests before a window exists).
    int fallbackScreenWidth = 1080;
    int fallbackScreenHeight = 1920;

    // ---- rows (reference pixels, under the board object) ----
    float itemInterval = 153;                               // distance between rows
    std::array<float, 4> columnX = {-405, -135, 135, 405};  // cell centres, column 0 at the left
    eng::Vec2 cellSize = {262, 143};                        // picture and trigger area of a cell
    float rowEnergy = 2.5f;                                 // energy a cleared row gives
    eng::Vec3 coinOnCell = {0, 10, 100};                    // a coin's place on its cell
    // Seconds the board backs off upwards after each cleared row: the player's reward for a clear against
    // the ever faster scroll. A player who keeps up holds the board nearly still with it, so a new
    // player's run ends by misses in a row (this sets its length: about a minute, revive included) and a
    // good player's by the growing speed (speedGrowth below sets that: over three minutes).
    float shortPauseTime = 0.3f;

    // ---- speed law (world units per second) ----
    // realMoveSpeed = (base + growth × seconds of play) × the skill, gift and revive factors × the
    // opening ramp. The ramp starts a run at `openingSpeedShare` of that speed and eases it up to the
    // whole over `openingRampSeconds` of play, so a new player has a calm first half-minute.
    float baseMoveSpeed = 1.2f;
    float speedGrowth = 0.06f;  // added to the speed per second of play
    float openingSpeedShare = 0.5f;
    float openingRampSeconds = 25;

    // ---- shooter (world units) ----
    float launchY = -8.6f;               // launch points under the columns
    eng::Vec2 blockSize = {2.2f, 1.2f};  // shot block picture and box
    float blockSpeed = 60;               // climbing speed before ShootSpeed
    float trailBelowBlock = 1;           // trail starts this far below a block

    // ---- "Shoot" line: rows that reach it end the run (world units) ----
    float shootLineY = -7.3f;
    eng::Vec2 shootLineSize = {10.8f, 0.2f};

    // ---- red line marker (world units) ----
    eng::Vec2 redLineSize = {10.8f, 0.08f};
    // Chains push the red line to just above 2/5 of the screen when the bottom row is that high.
    float redLinePushMargin = 1;

    // ---- effects (world units, seconds) ----
    float explodeDuration = 0.5f;        // cell explosion particles
    float bulletExplodeDuration = 0.3f;  // shot impact particles
    eng::Vec2 explodeSize = {2.6f, 2.6f};
    eng::Vec2 bulletExplodeSize = {1.6f, 1.6f};
    eng::Vec2 trailSize = {0.6f, 2.0f};
    eng::Vec2 coinSize = {60, 60};  // pixels: drawn on its cell
    float coinSpinDegreesPerSecond = 500;
    float coinRiseSpeed = 10;  // world units per second
    float coinFlightTime = 1;

    // ---- shake of the rows' parent (reference pixels) ----
    float shakeDuration = 0.2f;
    eng::Vec3 shakeStrength = {0, 50, 0};
    int shakeVibrato = 30;
    float shakeRandomness = 20;

    // ---- pools: sized for the heaviest board, so steady play neither copies nor destroys ----
    int maxRowsHeld = 48;        // rows on the board at once (misses and orange rows push past 24)
    int maxShotsInFlight = 32;   // shot blocks climbing at once
    int rowsClearedAtOnce = 20;  // rows whose explosions play at the same time (chains, the ten-row clear)
    // The most objects of a pool's kind out at once: every cell holds its explosion until its row goes,
    // every shot its trail and impact until it lands, and impacts and explosions play on for a moment.
    int PoolCapacity(PoolType type) const {
        switch (type) {
            case PoolType::ExplodeParticlePool:
                return 4 * (maxRowsHeld + rowsClearedAtOnce);
            case PoolType::BulletExplodePool:
                return 2 * maxShotsInFlight;
            case PoolType::MoveTrailPool:
            case PoolType::ItemPool:
                return maxShotsInFlight;
            case PoolType::CoinPool:
                return 30;  // a coin sits on one row in five and flies for a second: 30 is plenty
            case PoolType::LineItemPool:
                return maxRowsHeld + rowsClearedAtOnce;
        }
        return 30;
    }

    // ---- physics layers ----
    int cellLayer = 8;
    int blockLayer = 9;
    int shootLayer = 10;

    // ---- sounds ----
    std::string missSound = "Audio/Wrong";
    std::string overSound = "Audio/Over";
    std::string clearSound = "Audio/Clear";
    std::string autoShootSound = "Audio/Shoot";
    // The loops a run plays, one picked at random at every run start.
    std::vector<std::string> musicList = {"Audio/MusicGame"};

    // ---- TV cursor (world units) ----
    // A ring round the chosen column's launch pad (the pad is 2.0 x 0.8).
    eng::Vec2 cursorSize = {2.5f, 1.2f};
    float cursorY = -8.6f;

    // World x of a column's centre on the unturned board.
    float ColumnWorldX(int column) const { return columnX[static_cast<size_t>(column)] / pixelsPerUnit; }
    // Window pixels a world unit spans in a w x h window.
    float PixelsPerWorldUnit(int w, int h) const {
        return std::min(static_cast<float>(w) / worldWidth, static_cast<float>(h) / worldHeight);
    }
    // The board's left edge and width in a w x h window, whole pixels.
    std::pair<float, float> BoardSpanPixels(int w, int h) const {
        const float width = std::round(worldWidth * PixelsPerWorldUnit(w, h));
        return {(static_cast<float>(w) - width) / 2, width};
    }
};

}  // namespace GameClient
