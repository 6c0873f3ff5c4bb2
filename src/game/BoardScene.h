// Builds the play scene's board objects from BoardSceneValues: the board with its rows' parent, the
// particle parent and background, the shooter with its four launch points, the "Shoot" line, the red
// line, the hit counter, the pool manager and sound manager, the touch and key handlers, and the six
// editor templates (row with four hidden cells, shot block, coin, cell explosion, trail, shot impact).
// What the engine's editor would hold in a scene file is made here, once, in code.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "game/BoardSceneValues.h"

namespace GameClient {

class MoveBoardController;
class ShooterController;
class TouchGesture;
class KeyGesture;
class FloatTip;
class ObjectPoolManager;
class AudioManager;

struct BoardSceneOptions {
    bool tvMode = false;
    // Automatic fire of the board (a test switch; players fire themselves).
    bool autoFire = false;
    eng::Input* input = nullptr;    // nullptr: the process input
    eng::Screen* screen = nullptr;  // nullptr: the process screen
};

struct BoardScene {
    eng::Node* root = nullptr;  // "Play": everything below
    MoveBoardController* board = nullptr;
    ShooterController* shooter = nullptr;
    TouchGesture* touch = nullptr;
    KeyGesture* keys = nullptr;
    FloatTip* floatTip = nullptr;
    ObjectPoolManager* pools = nullptr;
    AudioManager* audio = nullptr;
    eng::Node* shootLine = nullptr;
    eng::Node* redLine = nullptr;
    eng::Node* templates = nullptr;
};

BoardScene BuildBoardScene(eng::World& world, const BoardSceneValues& values = {},
                           const BoardSceneOptions& options = {});

}  // namespace GameClient
