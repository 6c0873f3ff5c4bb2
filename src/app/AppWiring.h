// Connects the seams of the screens and the menu's start-up to the client's modules and platform
// services. Screens sit below the modules in the layer order, so the app (the top layer) is where a
// screen learns where its numbers come from and what its buttons start.
#pragma once

namespace GameApp {

void WireScreens();

}  // namespace GameApp
