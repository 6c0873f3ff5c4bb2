// Can a remote walk every control of the screen on top, and does each arrow go where the player looks?
// From the focused control the check follows every arrow from every control it reaches (the moves the
// keys make, lists scrolling as they do) and faults
//   a move against its arrow or round to the other end (the target's centre is not beyond the control's
//     leading edge), or across the screen (not in the control's row or column and further to the side
//     than ahead: out of the arrow's 90-degree cone);
//   a move to a control when another in the arrow's direction is nearer both along the arrow and to the
//     side, or when one shares the row (column) and the target does not, or one in the row is nearer;
//   an arrow that goes nowhere although a control lies in its direction;
//   a control no walk of arrows reaches.
// Arrows the screen keeps for itself (the skin board's carousel) are not walked.
// The focus is put back where it was; lists the walk scrolled stay scrolled.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/SpatialNavigation.h"

namespace eng {

class UINavigation;

struct FocusFault {
    std::string from;   // the control's path from its scene root, "SettingBoard/Content/CloseBtn"
    std::string arrow;  // "Left", "Right", "Up", "Down"; empty for a control no walk reaches
    std::string to;     // where the arrow went; empty: nowhere
    std::string why;
    // One line, e.g. "ShopDialog/Content/Item3/BuyBtn Down -> ShopDialog/CloseBtn: against the arrow".
    std::string Describe() const;
};

struct FocusReport {
    int controls = 0;  // every control of the scope, also list cells out of view
    int moves = 0;     // arrows followed
    std::vector<FocusFault> faults;
};

FocusReport CheckFocusGraph(UINavigation& navigation);

}  // namespace eng
