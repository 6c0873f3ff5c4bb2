// Sprites of the shop, currency and settings screens in the "UI" atlas: the coin pack pictures, the
// six card frames and glows of the pack cells, the settings switches and icons, and the row samples of
// the rules board.
#pragma once

#include "draw/AtlasPacker.h"

namespace gen {

void AddShopSettingsSprites(AtlasPacker& atlas);

}  // namespace gen
