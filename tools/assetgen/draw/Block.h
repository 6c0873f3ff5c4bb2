// The game's block look, shared by row cells, shot blocks and cards: a rounded slab with a soft drop
// shadow, a darker rim, a face lit from above (bevelled edges bright at the top and dark at the bottom),
// a glossy highlight, and an optional surface detail that lightens (> 0) or darkens (< 0) the face.
#pragma once

#include <functional>

#include "draw/Raster.h"

namespace gen {

struct BlockLook {
    Rgba face;
    Rgba rim;
    float radius = 28;
    float rimWidth = 5;
    float bevel = 12;
    float gloss = 0.28f;
    // Detail in face coordinates (0..1 across, 0..1 down); -1..1, 0 = plain face.
    std::function<float(Vec)> detail;
    // Glow around the slab instead of a shadow (neon looks).
    bool glow = false;
};

Bitmap DrawBlock(int w, int h, const BlockLook& look, int samples = 3);

}  // namespace gen
