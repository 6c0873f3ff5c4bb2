// Copies of sprites (9-sliced where they have borders) already scaled to the pixel size they are drawn
// at, so that steady frames blit them unscaled: SDL's software renderer is several times slower at
// scaled, blended copies than at plain ones. A copy is made by drawing the sprite once into a render
// target of exactly that size; copies unused for a while go first when the cache is over its budget.
//
// LIMITATIONS: one copy per (sprite cell, border, pixel size); a sprite whose size changes every frame
// (a scale animation) is not worth caching: callers draw it directly until it settles (see Wanted).
// DEPENDENCIES: Renderer render targets, Atlas sprites.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/Atlas.h"
#include "engine/render/Renderer.h"

namespace eng {

struct ScaledSpriteStats {
    size_t made = 0;
    size_t hits = 0;
    size_t evicted = 0;
    size_t entries = 0;
    size_t bytes = 0;
};

class ScaledSpriteCache {
  public:
    explicit ScaledSpriteCache(Renderer& renderer, size_t maxBytes = 48u << 20)
        : renderer_(renderer), maxBytes_(maxBytes) {}

    // The copy of `sprite` at w x h pixels, made on first use; nullptr when the sprite is missing or the
    // size is empty or too large to be worth a copy (callers then draw the sprite directly).
    const Texture* Get(const Sprite& sprite, int w, int h, uint64_t frame);
    // Frees every copy (the renderer's targets can be lost on some back ends).
    void Clear();
    const ScaledSpriteStats& Stats() const { return stats_; }

  private:
    using Key = std::tuple<const Texture*, int, int, int, int, int, int, int, int, int, int>;
    struct Entry {
        TexturePtr texture;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    void Evict(uint64_t frame);

    Renderer& renderer_;
    size_t maxBytes_;
    std::map<Key, Entry> entries_;
    ScaledSpriteStats stats_;
};

}  // namespace eng
