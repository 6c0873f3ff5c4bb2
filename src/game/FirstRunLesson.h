// The guided first run. A new player's very first run does not start scrolling at once: the rows stand
// still while the player learns two things with the finger guide pointing the way.
//   1. FillTheGap: only the bottom row's gap column fires; a block up it fills the gap and the row clears.
//   2. TryAMiss: only a column whose bottom cell is solid fires, so the player sees what a miss does: the
//      block sticks under the rows as a new row with three gaps, one row nearer to the shooter.
//   3. ClearTheStray: only that stray row's gaps fire; once it clears the lesson is over, the stored flag
//      says so (it never runs again), and the rows start to move.
// The board asks the lesson whether a column may fire and whether it holds the rows; the game screen
// shows the step's text and points the finger at GuidedColumn(). Every input (touch, keys, the TV
// remote's OK) fires through the shooter, which asks AllowsShot, so all of them play the same lesson.
#pragma once

namespace GameClient {

class MoveBoardController;

class FirstRunLesson {
  public:
    enum class Step { Off, FillTheGap, TryAMiss, ClearTheStray };

    // Whether this player still has the lesson to play: never finished it, and no run ever scored
    // (a player from before the lesson existed is not sent back to school).
    static bool Due();

    void Begin() { step_ = Step::FillTheGap; }
    void Stop() { step_ = Step::Off; }
    Step CurrentStep() const { return step_; }
    // While the lesson runs the rows stand still and the run's clock does not count.
    bool HoldsBoard() const { return step_ != Step::Off; }

    // The board column the finger points at for this step (-1 when off or the board has no rows).
    int GuidedColumn(const MoveBoardController& board) const;
    // Whether a block fired up `column` now plays this step.
    bool AllowsShot(const MoveBoardController& board, int column) const;

    // The board tells the lesson what happened.
    void OnRowCleared();
    void OnMiss();

  private:
    Step step_ = Step::Off;
};

}  // namespace GameClient
