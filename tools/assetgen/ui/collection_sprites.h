// The collection screens' part of the "UI" atlas: the price icons, the three button faces of the
// skill and gift cells, each skin's carousel picture and title ribbon, and the skill and gift icons.
#pragma once

#include "draw/AtlasPacker.h"

namespace gen {

void AddCollectionSprites(AtlasPacker& atlas);

}  // namespace gen
