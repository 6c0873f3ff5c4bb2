// Icons in the game's house look: shapes in icon space (-1..1 across the icon, y down), each part
// filled with a top-to-bottom gradient and a dark outline, lit along its upper edge, and the whole icon
// casting a soft shadow below.
#pragma once

#include <vector>

#include "draw/Raster.h"

namespace gen {

struct IconPart {
    Sdf shape;
    Rgba top, bottom;
    bool outline = true;
    Shader paint = {};  // overrides the gradient (icon-space coordinates) when set
};

Bitmap DrawIcon(int size, const std::vector<IconPart>& parts, float outlineWidth = 0.05f);

}  // namespace gen
