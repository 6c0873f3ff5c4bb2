// The built-in player of `--autoplay`: it plays through the same input path as a person, by injected
// taps at window pixels. It leaves the main menu by its start button, plays runs by tapping the screen
// quarter over the bottom row's gap after a human reaction time (now and then the wrong quarter), takes
// the revive (free, for coins, or for a video, whichever it can), confirms the result, returns to the
// menu and starts again. Any other dialog that comes up on the way is closed (its close or cancel button,
// else the Back key). All of its randomness comes from eng::Random, so `--seed` makes a run repeatable.
// It logs what it does and what it sees happen on the board (each shot it fires, each clear, the end of
// a run) with the frame, so a long run's log, or a recording of its sound, can be read against the play.
#pragma once

#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace eng {
class App;
class Node;
}  // namespace eng

namespace GameApp {

class Autoplay {
  public:
    static constexpr float kWrongColumnChance = 0.06f;
    static constexpr float kReactionMin = 0.22f, kReactionMax = 0.48f;
    // How long it looks at a screen before pressing a button on it.
    static constexpr float kReadMin = 0.6f, kReadMax = 1.4f;

    explicit Autoplay(eng::Input& input = eng::Input::Main()) : input_(input) {}

    // One frame: looks at what is on screen and, when its wait is over, acts.
    void Step(eng::App& app);

    int Taps() const { return taps_; }
    int RunsFinished() const { return runsFinished_; }

  private:
    enum class Screen { None, Menu, Play, Pause, Revive, Result, Other };

    Screen Look() const;
    void Act(Screen screen);
    void Play();
    void Revive();
    void CloseDialog();
    // Notes the clears and the end of a run the board shows this frame.
    void WatchBoard();
    // Taps the centre of a UI node (window pixels); false when it is not there.
    bool TapNode(const eng::Node* node);
    void TapWindow(float x, float y);
    void WaitReaction();
    void WaitReading();
    static bool AnyShotInFlight();

    eng::Input& input_;
    double now_ = 0;
    double waitUntil_ = 0;
    Screen last_ = Screen::None;
    int taps_ = 0;
    int runsFinished_ = 0;
    int reviveTries_ = 0;
    int seenScore_ = 0;
    bool seenOver_ = false;
};

}  // namespace GameApp
