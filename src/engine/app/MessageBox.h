// A modal message box in a small window of its own, for what the game must say before it has a window
// (or instead of opening one), such as another copy already running. Blocks until the player closes it.
// LIMITATIONS: needs a display; without one it shows nothing and returns false. Headless runs never
// call it.
#pragma once

#include <string>

namespace eng {

bool ShowMessageBox(const std::string& title, const std::string& text);

}  // namespace eng
