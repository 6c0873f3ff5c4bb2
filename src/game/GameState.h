// The state of a run on the board. Only Running moves the board, the red line and the skill and debuff
// timers; Pause also stops shot blocks and flying coins; in Over late shots change nothing.
#pragma once

namespace GameClient {

enum class GameState : int { None = 0, Start = 1, Running = 2, StartPause = 3, Pause = 4, Over = 5 };

}  // namespace GameClient
