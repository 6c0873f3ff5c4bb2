// Connects the screens' seams to the client's modules. Screens sit below the modules in the layer
// order, so the app (the top layer) is where a screen learns where its numbers come from.
#pragma once

namespace GameApp {

void WireScreens();

}  // namespace GameApp
