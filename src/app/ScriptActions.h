// The named actions a script runs with {"do": name}: the set-ups the screenshot gallery and the screen
// walk need that a finger would take minutes to reach (a skill running, each debuff, the end of a run),
// and the fresh main menu the walk goes back to between screens. Each works on the running game the way
// play itself does (the skill's own start, the debuff of a cleared coloured row, the board's game over).
//
//   menu           a fresh main menu: full-screen advert cards close, the "Menu" scene loads again
//   skill          owns and selects the Auto skill, fills the energy bars and fires it (a run in play)
//   debuff-wave    the wave of a cleared green row
//   debuff-swap    the swapped bottom gaps of a cleared orange row
//   debuff-mirror  the turned board of a cleared blue row
//   die            the run's shot block meets a row: game over (the revive dialog the first time)
//   taught         the guided first run counts as played (screens of ordinary play on a fresh save)
//   lesson-shot    a tap on the quarter the guided first run's finger points at (nothing after it)
//   clear-rows     sixty rows of the run in play clear, as its score hears it (a new best for a fresh save)
//   rich           10000 coins and 1000 diamonds, for the screens that follow a purchase
//   exchange       the exchange dialog (AddCoinDialog), which no button of the game opens yet
//   touch-check    every control shown on top is the one a tap at its middle reaches; logs one
//                  "script touch check failed: ..." line per control that is not
//   focus-check    the arrows walk every control of the screen on top, each to the nearest control in
//                  its direction or nowhere (eng::CheckFocusGraph); logs one "script focus check
//                  failed: ..." line per fault
#pragma once

#include <string>
#include <string_view>

namespace KaloUI {
class DrawnAdPresenter;
}

namespace GameApp {

class GameHost;

class ScriptActions {
  public:
    // `cards` may be null (no simulated adverts in this run).
    ScriptActions(GameHost& host, KaloUI::DrawnAdPresenter* cards) : host_(host), cards_(cards) {}

    // Empty when done, else why not.
    std::string Run(std::string_view name);

  private:
    std::string FreshMenu();
    std::string CheckTouch();
    std::string CheckFocus();

    GameHost& host_;
    KaloUI::DrawnAdPresenter* cards_;
};

}  // namespace GameApp
