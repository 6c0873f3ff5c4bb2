// What a script's "press" and "expect" steps look at: a shown node of the running game by path or name.
// Nodes outside the menu stack come first (the simulated advert cards, which lie over everything), then
// the screens of the stack's top group, the last one first (a dialog before its backdrop); a node found
// only on a screen lower down the stack is reported as covered.
// The touch check looks at the same places: everything outside the menu stack and the stack's top group.
#pragma once

#include <string_view>
#include <vector>

#include "app/ScriptPlayer.h"

namespace eng {
class World;
}

namespace GameApp {

ScriptTarget FindForScript(const eng::World& world, std::string_view pathOrName);

// The roots of what a player sees on top: the subtrees outside the menu stack, then the screens of the
// stack's top group.
std::vector<eng::Node*> ShownScreens(const eng::World& world);

}  // namespace GameApp
