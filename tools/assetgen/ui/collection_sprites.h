// The collection screens' part of the "UI" atlas: the price icons and the three button faces of the
// skill and gift cells.
#pragma once

#include "draw/AtlasPacker.h"

namespace gen {

void AddCollectionSprites(AtlasPacker& atlas);

}  // namespace gen
