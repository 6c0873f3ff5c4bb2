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

// The screen objects of the top group of the top page, bottom first (empty when the stack is).
std::vector<eng::Node*> TopGroupObjects(const UIStack& stack);

void AttachNavigation(UIStack& stack);
void DetachNavigation(UIStack& stack);

}  // namespace KaloUI
