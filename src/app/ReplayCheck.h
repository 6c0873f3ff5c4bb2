// `gaprush --replay RECORD`: plays a run record again on the game screen, at once (the scene steps
// without drawing), checks every hash it carries and its final score, prints one line and quits. Exit
// code 0 when everything matched, 3 when the board or the score differed, 2 when the record was refused.
#pragma once

#include <string>

namespace eng {
class App;
}

namespace GameApp {

class ReplayCheck {
  public:
    // Reads and queues the record; false (with the reason logged and printed) when it is refused.
    bool Load(const std::string& file);
    // Each frame: opens the game screen once the main menu is up, quits when the replay is done.
    void Step(eng::App& app);
    int ExitCode() const { return exitCode_; }

  private:
    bool opened_ = false;
    int menuFrames_ = 0;
    int exitCode_ = 3;
};

}  // namespace GameApp
