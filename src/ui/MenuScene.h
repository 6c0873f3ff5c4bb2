// The set-up of the "Menu" scene: the UI root (root canvas with screen fitting, the game and safe areas
// and the four edge bars), the menu stack ModMenu (whose start step starts the game), the fade layer, the
// wait indicator and the tip layer ModTip above them, and the client's scene singletons (Utility,
// EventManager). Keyed texts of the world's UI system are localized through the text dictionary (with the
// TV wording in TV mode, TvText). Draw order, bottom to top: screens of ModMenu (0, 20, 40 ...), Black,
// WaitTip, ModTip, the drawn adverts, the remote's focus frame, edge bars. The app registers it:
// world.RegisterScene("Menu", KaloUI::BuildMenuScene).
#pragma once

#include "engine/scene/World.h"

namespace KaloUI {

// Sorting orders of the layers (all on layer 0).
inline constexpr int kMenuOrder = 0;
inline constexpr int kBlackOrder = 20000;
inline constexpr int kWaitTipOrder = 25000;
inline constexpr int kTipOrder = 30000;
inline constexpr int kFocusFrameOrder = 31000;
inline constexpr int kEdgeOrder = 32000;

void BuildMenuScene(eng::World& world);

}  // namespace KaloUI
