// The menu stack as the scope of the remote: the arrows, OK and Back act on the top group of the stack's
// top page (UINavigation, in the engine's UI system). A Back press that no screen of that group takes
// goes back one step when there is a screen below to go back to (with a log line, so a dialog without a
// back handler of its own still closes with the remote); on the last screen it does nothing (the main
// board takes Back itself to ask the plug-in to quit). In TV mode the focus frame shows from the start.
// The menu module attaches its stack when it wakes and detaches it when it is destroyed.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace KaloUI {

class UIStack;

// Appends the screen objects of the top group of the top page, bottom first (none when the stack is empty).
void AppendTopGroupObjects(const UIStack& stack, std::vector<eng::Node*>& objects);

void AttachNavigation(UIStack& stack);
void DetachNavigation(UIStack& stack);

}  // namespace KaloUI
