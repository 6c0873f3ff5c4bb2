// A behaviour that puts pixels on screen when its node is in the draw list: UI images and texts, game
// sprites. The scene renderer calls Draw for every drawable of every active node in draw order, with the
// node's world transform, its inherited colour and a context holding the renderer, the atlases, the text
// system, the cache of scaled sprites and the view of world units. DrawSignature lets the renderer skip a
// frame in which nothing changed: it must change whenever Draw would draw differently for the same
// transform and colour (the renderer hashes those itself).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace eng {

class AtlasSet;
class TextSystem;
class ScaledSpriteCache;

struct DrawContext {
    Renderer& renderer;
    AtlasSet* atlases = nullptr;
    TextSystem* text = nullptr;
    ScaledSpriteCache* sprites = nullptr;
    // World units to output pixels, for nodes that are not under a canvas (one unit = 100 reference
    // pixels, y up, origin at the screen centre unless a camera says otherwise).
    Affine2D worldToPixels;
    uint64_t frame = 0;
    // The target being drawn into (nullptr: the window) and the clip in force, so that drawables that
    // make textures mid-frame can come back to both.
    Texture* target = nullptr;
    std::optional<IntRect> clip;
};

class Drawable : public Behaviour {
  public:
    // A kind, so the renderer finds a node's drawables by a bit instead of casting every behaviour.
    ENG_BEHAVIOUR_KIND(Drawable, Behaviour)
    virtual void Draw(DrawContext& context, const DrawItem& item) = 0;
    virtual uint64_t DrawSignature() const { return version_; }
    // Clip rectangle in output pixels for this drawable, or none.
    virtual std::optional<IntRect> Clip() const { return std::nullopt; }

  protected:
    void MarkChanged() { ++version_; }

  private:
    uint64_t version_ = 1;
};

// Work a world wants done just before it is drawn (the UI lays out its rectangles). A world service; the
// scene renderer calls it first thing in every frame.
class DrawPreparer {
  public:
    virtual ~DrawPreparer() = default;
    virtual void PrepareDraw() = 0;
};

// FNV-1a style mixing for draw signatures.
inline uint64_t MixHash(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0x100000001b3ull;
}
uint64_t MixHash(uint64_t hash, float value);

}  // namespace eng
