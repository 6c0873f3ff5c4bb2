// Draws a world: every drawable behaviour of the draw list (World::CollectDrawList: active nodes by
// sorting layer and order, ties in tree order) with its node's world transform and inherited colour.
// UI nodes under a canvas are in window pixels already; other nodes are in world units, one unit = 100
// reference pixels, y up, centred on the camera. A node turned about the y axis draws mirrored.
//
// Retained drawing: the frame is drawn into an off-screen target. When the next frame's draw list hashes
// the same (nodes, transforms, colours, sorting, every drawable's signature, output size), the previous
// frame is presented again with one plain copy instead of being redrawn, which is what keeps an idle
// menu cheap on the software renderer. Anything that changes what is drawn changes the hash, so there is
// nothing to invalidate by hand; Invalidate() exists for drawing the renderer does not know about.
// When only the top of the draw list changes (a dialog opens or animates over a still screen), the still
// bottom is kept as its own off-screen copy and only the drawables above it are drawn. When every frame
// changes (the board in play) and no present effect is on, frames are drawn straight into the output
// instead, saving the copy that presenting the off-screen frame costs; the first still frame after that
// is drawn off-screen again. The off-screen copies are in the output's own format (Renderer::
// CreateScreenTarget), so presenting one is a plain copy.
//
// LIMITATIONS: the hash covers transforms, colours and drawables' own state, not a mask rectangle that
// resizes while its contents stay put; drawing is one pass with no batching.
// DEPENDENCIES: World, Renderer, AtlasSet, TextSystem (optional), the UI system for layout when present.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledSpriteCache.h"
#include "engine/scene/World.h"

namespace eng {

class TextSystem;

struct SceneRenderStats {
    uint64_t frames = 0;
    uint64_t redrawn = 0;      // frames drawn from the draw list
    uint64_t represented = 0;  // frames that re-presented the previous one
    uint64_t partial = 0;      // redrawn frames that kept a still bottom and drew only what lies above
    uint64_t direct = 0;       // redrawn frames drawn straight into the output (every frame changing)
    size_t lastDrawables = 0;  // drawables drawn in the last redraw
};

class SceneRenderer {
  public:
    SceneRenderer(World& world, Renderer& renderer, AtlasSet* atlases, TextSystem* text);

    void SetClearColor(Color color) { clear_ = color; }
    // Off turns retained drawing off (every frame redraws straight into the output).
    void SetRetained(bool retained) { retained_ = retained; }
    bool Retained() const { return retained_; }
    // Where world units are looked at from, and how many reference pixels a unit spans.
    void SetCamera(Vec2 centre, float referencePixelsPerUnit = 100) {
        cameraCentre_ = centre;
        pixelsPerUnit_ = referencePixelsPerUnit;
    }
    // World units to output pixels for an output of w x h (reference 1080 x 1920, fitted like a canvas).
    Affine2D WorldToPixels(int w, int h) const;

    // Draws the frame into the current output (the window, or `into` when given). Returns true when it
    // redrew, false when it presented the previous frame again.
    bool Render(Texture* into = nullptr);
    // The next Render redraws.
    void Invalidate() {
        valid_ = false;
        baseValid_ = false;
        lastHashes_.clear();
    }
    // A full-screen effect applied when the finished frame is presented: while `active` says so, frames
    // are drawn off-screen and `draw` draws that frame into the output itself. The frame is not redrawn
    // for it, so an effect that moves over time costs one pass a frame; while it is off, nothing of it
    // is paid.
    struct PresentEffect {
        std::function<bool()> active;
        std::function<void(Renderer& renderer, const Texture& frame)> draw;
    };
    void SetPresentEffect(PresentEffect effect) { presentEffect_ = std::move(effect); }

    const SceneRenderStats& Stats() const { return stats_; }
    ScaledSpriteCache& Sprites() { return sprites_; }

  private:
    uint64_t Signature(std::span<const DrawItem> items, int w, int h);
    void DrawRange(std::span<const DrawItem> items, const Affine2D& view, Texture* target, size_t from,
                   size_t to);
    void ClearAndDraw(std::span<const DrawItem> items, const Affine2D& view, Texture* target, size_t from,
                      size_t to);
    // Draws this frame's drawables into `target` (the off-screen frame, or the output in play), starting
    // from what can be kept: the last frame when `target` still holds it and this frame only adds on top,
    // the kept still bottom, or a clear. The one drawing path of every mode.
    void Compose(std::span<const DrawItem> items, const Affine2D& view, Texture* target, bool holdsLastFrame);
    void CopyInto(Texture* target, Texture& source);
    void Present(Texture* into, bool effectOn);
    bool EnsureFrame(int w, int h);
    bool EnsureBase();

    World& world_;
    Renderer& renderer_;
    AtlasSet* atlases_;
    TextSystem* text_;
    ScaledSpriteCache sprites_;
    Color clear_{0, 0, 0, 255};
    bool retained_ = true;
    Vec2 cameraCentre_;
    float pixelsPerUnit_ = 100;
    TexturePtr frame_;
    // The bottom part of the frame that stayed still while what lies above changed (a screen under an
    // animating dialog): its first baseCount_ drawables, drawn alone.
    TexturePtr base_;
    size_t baseCount_ = 0;
    bool baseValid_ = false;
    std::vector<uint64_t> hashes_;      // per drawable, this frame
    std::vector<uint64_t> lastHashes_;  // per drawable, the last drawn frame
    uint64_t lastSignature_ = 0;
    bool valid_ = false;
    // Frames in a row whose draw list changed; past kDirectAfter they are drawn straight into the output.
    static constexpr int kDirectAfter = 2;
    int changedStreak_ = 0;
    SceneRenderStats stats_;
    PresentEffect presentEffect_;
    std::vector<std::pair<size_t, Drawable*>> drawables_;  // (draw list index, drawable) of this frame
};

}  // namespace eng
