// Can every control a player sees be tapped? For each shown control under some roots (a behaviour that
// takes presses: a button, a toggle, an input field, also as a cell of a scroll area or as a tab), a tap
// at the middle of its rectangle must reach that very control through the UI system's pointer hit test.
// It catches a control whose graphics all ignore hits (the tap falls through to what lies behind), a
// picture or another control laid over part of it, and a layer nobody sees that takes the taps.
// Not counted as shown: an inactive or disabled control, one whose middle lies off the screen or is
// clipped away by a mask (a scroll cell scrolled out of view), one a canvas group keeps from taking hits
// on purpose (a screen fading out), and one under something drawn over it on purpose: another screen
// (an advert card over a dialog, the banner strip), or a visible layer of its own screen that hides it
// whole (a pause backdrop over the play bar).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"

namespace eng {

class UISystem;

struct UnreachableControl {
    // Paths from the root the control was found under, e.g. "SettingBoard/Content/Sound/Switch"; a node
    // outside every root is named from its scene root.
    std::string control;
    std::string kind;            // "button", "toggle", "input field" or "control"
    Vec2 tapAt;                  // window pixels
    std::string reached;         // the topmost node the hit test finds there ("" over nothing)
    std::string reachedControl;  // the control that tap presses instead ("" when none)

    // One line, e.g. "SettingBoard/Content/Sound/Switch (toggle) at (411, 312): the tap reaches
    // SettingBoard/Content, which is no control".
    std::string Describe() const;
};

struct ReachReport {
    int shown = 0;  // controls that count as shown (reached or not)
    std::vector<UnreachableControl> unreachable;
};

// Checks the shown controls under `roots` (each root and its subtree, in order) with a tap at their
// middle. The layout is brought up to date first.
ReachReport CheckControlsReachable(UISystem& ui, std::span<Node* const> roots);

}  // namespace eng
