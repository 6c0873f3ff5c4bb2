// What a renderer needs to draw one board object (cell, shot block, coin, effect, marker), kept apart
// from the play logic: the sprite (or texture) name and its atlas, a tint, and a pattern id so that row
// kinds differ in shape as well as colour (players who cannot tell red from green still can). The logic
// writes these fields and never reads them back.
#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"

namespace GameClient {

// Pattern ids overlaid on a cell, one per row kind (Normal has none).
enum class BoardPattern : int { None = 0, Dots = 1, Stripes = 2, Waves = 3, Chevrons = 4 };

class BoardVisual : public eng::Behaviour {
  public:
    BoardVisual() = default;
    BoardVisual(std::string atlas, std::string sprite, eng::Vec2 size)
        : atlas(std::move(atlas)), sprite(std::move(sprite)), size(size) {}

    // "UI" for sprites, "" for a texture loaded by path ("Texture/<name>").
    std::string atlas;
    std::string sprite;
    // Drawn size in the node's local units, centred on the node.
    eng::Vec2 size;
    eng::ColorF tint;
    BoardPattern pattern = BoardPattern::None;
    // Effects: how far through their life they are (0..1), so a renderer can fade or grow them.
    float progress = 0;
};

}  // namespace GameClient
