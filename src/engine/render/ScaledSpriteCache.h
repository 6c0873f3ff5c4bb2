// Copies of sprites (9-sliced where they have borders) already scaled to the pixel size they are drawn
// at, so that steady frames blit them unscaled: SDL's software renderer is several times slower at
// scaled, blended copies than at plain ones, and scales with nearest sampling, which loses the art's
// smooth edges. A copy is resampled on the CPU (area averaging on premultiplied colour) from the sprite's
// pixels, read from its texture when first needed; copies unused for a while go first when the cache is
// over budget, and so do the sprites' own pixels (kept for making copies at other sizes) past a budget of
// their own. What a sprite's pixels say about it (one plain colour, fully opaque) is kept for good.
// A sprite drawn at exactly its own size needs no copy: it is blitted from its atlas unscaled.
//
// LIMITATIONS: one copy per (sprite cell, slicing, pixel size, border scale); a sprite whose size changes
// every frame (a scale animation) is not worth caching: DrawSpriteQuad draws it directly until it
// settles. Copies larger than 4096 pixels a side, or of more pixels than the output they are drawn into,
// are not made (such a picture is drawn directly).
// DEPENDENCIES: Renderer render targets and read-back, Atlas sprites.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

struct ScaledSpriteStats {
    size_t made = 0;
    size_t deferred = 0;  // copies put off to a later frame by the time budget
    size_t hits = 0;
    size_t evicted = 0;
    size_t entries = 0;
    size_t bytes = 0;
    size_t sourceBytes = 0;  // sprites' own pixels kept for further copies
};

// What a sprite's pixels say about it.
struct SpriteFacts {
    std::optional<Color> uniform;  // the one colour every pixel has, if any
    bool opaque = false;           // every pixel fully opaque
};

class ScaledSpriteCache {
  public:
    // The default budget holds what the busiest screen draws at once at 540x960 (4.2 MB over the walk of
    // every screen) with room for much of the screen just left; older copies are made again when
    // needed. The sprites' own pixels are only read again to make a copy at a new size, which costs
    // little beside the copy itself: a few dialog frames' worth is kept.
    explicit ScaledSpriteCache(Renderer& renderer, size_t maxBytes = 7u << 20,
                               size_t maxSourceBytes = 1u << 20)
        : renderer_(renderer), maxBytes_(maxBytes), maxSourceBytes_(maxSourceBytes) {}

    // Time a frame may spend making copies; past it, Get answers nullptr (the caller draws directly this
    // frame and asks again next frame), so a screen full of new pictures never stalls one frame.
    void SetMakeBudget(double milliseconds) { budgetMs_ = milliseconds; }

    // The copy of `sprite` at w x h pixels (sliced: its borders scaled by borderScale), made on first
    // use; nullptr when the sprite is missing, the size empty or too large.
    const Texture* Get(const Sprite& sprite, int w, int h, bool sliced, float borderScale,
                       DrawContext& context, bool* opaque = nullptr);
    // The one colour every pixel of the sprite has (plain tints such as the dimming backdrop), which is
    // drawn as a filled rectangle instead of a scaled copy; std::nullopt for ordinary pictures.
    std::optional<Color> Uniform(const Sprite& sprite, DrawContext& context);
    // The facts of a valid sprite (its pixels are read once to learn them); nullptr when unreadable.
    const SpriteFacts* Facts(const Sprite& sprite, DrawContext& context);
    void Clear();
    const ScaledSpriteStats& Stats() const { return stats_; }

  private:
    // Textures by serial number: a freed texture's address may come back as another picture's.
    using Key = std::tuple<uint64_t, int, int, int, int, int, int, int, int, int, int, int>;
    struct Entry {
        TexturePtr texture;
        bool opaque = false;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    using SourceKey = std::tuple<uint64_t, int, int, int, int>;
    const Image* SourcePixels(const Sprite& sprite, DrawContext& context);
    void Evict(uint64_t frame);
    void EvictSources(uint64_t frame);

    bool OverBudget(uint64_t frame);

    Renderer& renderer_;
    size_t maxBytes_;
    size_t maxSourceBytes_;
    double budgetMs_ = 2.0;
    uint64_t budgetFrame_ = ~0ull;
    double spentMs_ = 0;
    std::map<Key, Entry> entries_;
    struct Source {
        Image pixels;
        uint64_t lastUsed = 0;
    };
    std::map<SourceKey, Source> sources_;
    std::map<SourceKey, SpriteFacts> facts_;
    ScaledSpriteStats stats_;
};

// Resamples `src` (a rectangle of `from`) into `dst` (a rectangle of `to`) by area averaging.
void Resample(const Image& from, IntRect src, Image& to, IntRect dst);
// The sprite's pixels (a cell of `source`) at w x h, 9-sliced with borders scaled by borderScale.
Image ScaleSprite(const Image& source, const Border& border, bool sliced, int w, int h, float borderScale);

// How a picture is drawn through a quad (the unit square's image in output pixels).
struct PictureDraw {
    bool sliced = false;
    float borderScale = 1;     // output pixels per sprite pixel for 9-slice borders
    bool useCache = true;      // false while the size is animating
    float fill = 1;            // fraction shown along the quad's top edge
    bool fillFromEnd = false;  // show the end of the picture instead of its start
};
// Draws a sprite (or its magenta stand-in) through `quad`, from a scaled copy when it can. Returns false
// when it drew a direct stand-in for the copy (animating, or the copy waits for a later frame's budget).
bool DrawSpriteQuad(DrawContext& context, const Sprite& sprite, const Affine2D& quad, const QuadStyle& style,
                    const PictureDraw& how);

}  // namespace eng
