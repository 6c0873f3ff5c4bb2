// The seam everything on screen is drawn through: textures, textured quads, filled and outlined
// (rounded) rectangles, clip rectangles, render targets with the full-screen wave pass, and read-back.
//
// LIMITATIONS: one draw call per quad, no batching of our own (the back end may batch); rotation and skew
// come from the quad's affine destination, so there is no perspective; clip rectangles are axis-aligned
// in output pixels; rounded corners are composed from small cached corner textures (one per radius and
// thickness), so very large radii cost a texture each. Logical size scales the window only, never a
// render target.
// DEPENDENCIES: none here; engine/render/sdl/ is the SDL_Renderer back end.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Image.h"

namespace eng {

// Float rectangle: top-left corner and size, y down.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// Whole-pixel rectangle (clip rectangles, read-back, atlas cells).
struct IntRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const IntRect&) const = default;
};

// Maps the unit square of a quad to output pixels: p' = (a*x + c*y + tx, b*x + d*y + ty).
// Column (a, b) is the quad's top edge, column (c, d) its left edge; a negative a mirrors horizontally,
// which is how a turn about the y-axis looks from the front.
using Affine = Affine2D;

// The quad `dst`, turned `degrees` clockwise about `pivot` (0..1 inside dst, default its centre).
Affine AffineFromRect(const Rect& dst, float degrees = 0, Vec2 pivot = {0.5f, 0.5f});

enum class Blend { None, Alpha, Additive, Multiply };
enum class Flip : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
enum class TextureFilter { Linear, Nearest };

inline bool HasFlip(Flip value, Flip bit) {
    return (static_cast<uint8_t>(value) & static_cast<uint8_t>(bit)) != 0;
}

// A texture owned by the renderer's back end; destroying the handle frees it. Its serial number is never
// given to another texture, so caches key by it rather than by an address a later texture may reuse.
class Texture {
  public:
    // `backEnd`: a tag of the back end that makes it, by which that back end knows its own textures
    // without a cast on every draw.
    explicit Texture(const void* backEnd = nullptr) : serial_(NextSerial()), backEnd_(backEnd) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool IsRenderTarget() const = 0;
    uint64_t Serial() const { return serial_; }
    const void* BackEnd() const { return backEnd_; }

  private:
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t serial_;
    const void* backEnd_;
};
using TexturePtr = std::unique_ptr<Texture>;

// How one textured quad is drawn. An empty `src` means the whole texture.
struct QuadStyle {
    IntRect src{};
    Color tint = Color::White();
    float alpha = 1;
    Blend blend = Blend::Alpha;
    Flip flip = Flip::None;
    // A turned quad may be sampled without filtering: for small, fast-moving pieces (burst fragments),
    // where nobody sees the difference and the filtered turn costs many times more.
    bool unfilteredTurn = false;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // --- back end ---
    // A texture from straight (not premultiplied) RGBA pixels, row-major; nullptr (logged) on failure.
    virtual TexturePtr CreateTexture(const Image& pixels, TextureFilter filter = TextureFilter::Linear) = 0;
    // A `width` x `height` texture whose straight RGBA pixels `fill` writes, rows `pitch` bytes apart, into
    // the back end's own upload memory where it has some (nothing is cleared or copied twice). nullptr
    // when the texture cannot be made (logged) or `fill` returns false (its own to tell). The default
    // fills an Image.
    using PixelFill = std::function<bool(uint8_t* pixels, int pitch)>;
    virtual TexturePtr CreateTextureFilled(int width, int height, const PixelFill& fill,
                                           TextureFilter filter = TextureFilter::Linear);
    // A PNG (or anything SDL_image reads) from a file; nullptr (logged) when missing or unreadable.
    virtual TexturePtr LoadTexture(const std::string& file, TextureFilter filter = TextureFilter::Linear) = 0;
    // A texture that can be drawn into (SetRenderTarget) and then drawn like any other.
    virtual TexturePtr CreateRenderTarget(int width, int height) = 0;
    // A render target for whole frames that are then copied to the window: opaque, in the window's own
    // pixel format where the back end can, so the copy needs no conversion. Its alpha is not kept.
    virtual TexturePtr CreateScreenTarget(int width, int height) { return CreateRenderTarget(width, height); }
    // Draws into `target` from now on; nullptr returns to the window.
    virtual void SetRenderTarget(Texture* target) = 0;
    virtual void Clear(Color color) = 0;
    virtual void DrawQuad(const Texture& texture, const Affine& dst, const QuadStyle& style) = 0;
    virtual void FillRect(const Rect& rect, Color color, Blend blend = Blend::Alpha) = 0;
    // False where a tinted or faded draw costs much more than a plain one (SDL's software renderer
    // modulates pixel by pixel in plain C): callers that can colour a copy once should.
    virtual bool TintsCheaply() const { return true; }
    // std::nullopt draws everywhere. The rectangle is in pixels of the current target.
    virtual void SetClip(const std::optional<IntRect>& clip) = 0;
    // Size of what is drawn into the window (the window size unless a logical size is set).
    virtual void SetLogicalSize(int width, int height) = 0;
    virtual std::pair<int, int> LogicalSize() const = 0;
    // Pixels of the current target (the window back buffer, or a render target).
    virtual std::pair<int, int> OutputSize() const = 0;
    // Pixels of `area` (whole output by default) of what has been drawn so far this frame.
    virtual Image ReadPixels(const std::optional<IntRect>& area = std::nullopt) = 0;
    // Straight RGBA pixels of `area` (inside it) of a texture this renderer made. The default copies the
    // area into a render target and reads that back, leaving the render target and clip changed (the
    // caller restores its own); back ends that keep textures in memory read them directly. Empty when
    // the pixels cannot be had.
    virtual Image ReadTexture(const Texture& texture, const IntRect& area);
    // The same pixels handed to `visit` (rows `pitch` bytes apart, valid during the call), without a copy
    // where the back end keeps textures in memory; the default reads them with ReadTexture. False, and
    // `visit` not called, when the pixels cannot be had.
    using PixelVisitor = std::function<void(const uint8_t* pixels, int pitch)>;
    virtual bool VisitTexture(const Texture& texture, const IntRect& area, const PixelVisitor& visit);

    // --- conveniences composed from the above ---
    void DrawTexture(const Texture& texture, const Rect& dst, const QuadStyle& style = {});
    void DrawTexture(const Texture& texture, const Rect& dst, float degrees, const QuadStyle& style = {});
    void OutlineRect(const Rect& rect, float thickness, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void OutlineRoundedRect(const Rect& rect, float radius, float thickness, Color color);
    // Clip rectangles nest: each push intersects with the one in force; pop restores it.
    void PushClip(const IntRect& clip);
    void PopClip();
    // Draws `source` over the whole output in horizontal strips, strip y displaced horizontally by
    // amplitude * sin(2*pi * frequency * y / height + phase): `amplitude` in output pixels, `frequency` in
    // waves per output height, `phase` in radians (speed * time). What leaves one side re-enters the other.
    void DrawWave(const Texture& source, float amplitude, float frequency, float phase, int stripHeight = 4);

  private:
    const Texture* Corner(int radius, int thickness);
    std::map<std::pair<int, int>, TexturePtr> corners_;
    std::vector<IntRect> clips_;
};

}  // namespace eng
