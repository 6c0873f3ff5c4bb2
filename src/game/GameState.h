// The state of a run on the board, and the transitions between states. Only Running moves the board, the
// red line and the skill and debuff timers; Pause also stops shot blocks and flying coins; in Over late
// shots change nothing. The board (MoveBoardController) owns the state; everyone else reads it and asks
// the board for a transition, which the table below allows or refuses.
#pragma once

#include <optional>

namespace GameClient {

enum class GameState : int { None = 0, Start = 1, Running = 2, StartPause = 3, Pause = 4, Over = 5 };

enum class RunTransition {
    NewRun,         // any → Start: a run set up (rows, speed, geometry), waiting for the first input
    BeginLesson,    // Start → Start: the guided first run holds the rows
    BeginRun,       // Start → Running: the first touch or key
    Pause,          // Running → Pause, Start → StartPause
    Resume,         // Pause → Running, StartPause → Start
    GameOver,       // Running → Over: a row reached the shooter
    Revive,         // Over → Start: the revive restart, once the board has slid back
    DeclineRevive,  // Over → Over: the player takes the result instead of a revive
    PlayAgain,      // any → Start: the run's rows discarded for a new run
    Leave,          // any → None: the board emptied for the main menu
};

// The state `transition` leads to from `from`; nothing when it is not allowed from there.
constexpr std::optional<GameState> StateAfter(RunTransition transition, GameState from) {
    using S = GameState;
    switch (transition) {
        case RunTransition::NewRun:
        case RunTransition::PlayAgain:
            return S::Start;
        case RunTransition::Leave:
            return S::None;
        case RunTransition::BeginLesson:
            if (from == S::Start) return S::Start;
            break;
        case RunTransition::BeginRun:
            if (from == S::Start) return S::Running;
            break;
        case RunTransition::Pause:
            if (from == S::Running) return S::Pause;
            if (from == S::Start) return S::StartPause;
            break;
        case RunTransition::Resume:
            if (from == S::Pause) return S::Running;
            if (from == S::StartPause) return S::Start;
            break;
        case RunTransition::GameOver:
            if (from == S::Running) return S::Over;
            break;
        case RunTransition::Revive:
            if (from == S::Over) return S::Start;
            break;
        case RunTransition::DeclineRevive:
            if (from == S::Over) return S::Over;
            break;
    }
    return std::nullopt;
}

// Names for the log.
constexpr const char* NameOf(GameState state) {
    constexpr const char* kNames[] = {"None", "Start", "Running", "StartPause", "Pause", "Over"};
    return kNames[static_cast<int>(state)];
}

constexpr const char* NameOf(RunTransition transition) {
    constexpr const char* kNames[] = {"new run",   "lesson", "begin",  "pause",      "resume",
                                      "game over", "revive", "result", "play again", "leave"};
    return kNames[static_cast<int>(transition)];
}

}  // namespace GameClient
