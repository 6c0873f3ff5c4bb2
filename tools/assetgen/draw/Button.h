// The house 9-slice button: a darker lip below a face with a light-to-base gradient, a glossy band and an
// outline. Used by the menus and by each skin's coloured button.
#pragma once

#include <cstdint>

#include "draw/Raster.h"

namespace gen {

Bitmap Button(uint32_t base, int w = 160, int h = 128, float radius = 40);

}  // namespace gen
