/*
 * Builds the renderer's convenience drawing out of a few back-end calls: textured quads, plain
 * fills, clips and render targets. Rectangles become affine quads, and rounded shapes become
 * mirrored copies of one cached corner texture plus plain fills. Nested clips are kept on a stack
 * whose top is what the back end is given. The default read-back draws through a temporary render
 * target, so it disturbs the current target and clip.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

// The matrix columns are the rotated edges, and the translation is where dst's top-left corner
// lands after turning about the pivot. For dst {10, 20, 100, 50} at 90 degrees the pivot is (60,
// 45), the corner's offset (-50, -25) turns into (25, -50), and the translation is (85, -5).
Affine AffineFromRect(const Rect& dst, float degrees, Vec2 pivot) {
    float rad = degrees * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 p{dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h};
    // Clockwise on screen (y down) is the ordinary rotation matrix.
    float ox = dst.x - p.x, oy = dst.y - p.y;
    Affine m;
    m.a = dst.w * cs;
    m.b = dst.w * sn;
    m.c = -dst.h * sn;
    m.d = dst.h * cs;
    m.tx = p.x + ox * cs - oy * sn;
    m.ty = p.y + ox * sn + oy * cs;
    return m;
}

TexturePtr Renderer::CreateTextureFilled(int width, int height, const PixelFill& fill, TextureFilter filter) {
    if (width <= 0 || height <= 0) return nullptr;
    Image image(width, height);
    // A new Image is zeroed, so bytes that fill leaves alone stay transparent black; its rows are
    // packed, hence the pitch of width * 4.
    if (!fill(image.rgba.data(), width * 4)) return nullptr;
    return CreateTexture(image, filter);
}

Image Renderer::ReadTexture(const Texture& texture, const IntRect& area) {
    // Written as x > width - w rather than x + w > width, so a huge x cannot overflow the sum.
    if (area.Empty() || area.x < 0 || area.y < 0 || area.x > texture.Width() - area.w ||
        area.y > texture.Height() - area.h)
        return {};
    TexturePtr target = CreateRenderTarget(area.w, area.h);
    if (!target) return {};
    SetRenderTarget(target.get());
    // A clip left over from the caller would cut the copy, as it is in pixels of whichever target
    // is current.
    SetClip(std::nullopt);
    Clear({0, 0, 0, 0});
    QuadStyle copy;
    copy.src = area;
    // Without blending the source's alpha is copied as it is; alpha blending onto the cleared
    // target would alter translucent pixels.
    copy.blend = Blend::None;
    DrawTexture(texture, {0, 0, static_cast<float>(area.w), static_cast<float>(area.h)}, copy);
    Image pixels = ReadPixels();
    // The temporary target is destroyed on return, so the renderer must stop pointing at it first.
    SetRenderTarget(nullptr);
    return pixels;
}

bool Renderer::VisitTexture(const Texture& texture, const IntRect& area, const PixelVisitor& visit) {
    const Image pixels = ReadTexture(texture, area);
    if (pixels.Empty()) return false;
    visit(pixels.rgba.data(), pixels.width * 4);
    return true;
}

void Renderer::DrawTexture(const Texture& texture, const Rect& dst, const QuadStyle& style) {
    DrawQuad(texture, AffineFromRect(dst), style);
}

void Renderer::DrawTexture(const Texture& texture, const Rect& dst, float degrees, const QuadStyle& style) {
    DrawQuad(texture, AffineFromRect(dst, degrees), style);
}

void Renderer::OutlineRect(const Rect& r, float t, Color color) {
    // Capped at half the shorter side, where opposite strips meet: a 10 x 4 rectangle with t = 3
    // uses 2. The side strips start below the top one and end above the bottom one, so a
    // translucent colour is not blended twice in the corners.
    t = std::min({t, r.w / 2, r.h / 2});
    if (t <= 0) return;
    FillRect({r.x, r.y, r.w, t}, color);
    FillRect({r.x, r.y + r.h - t, r.w, t}, color);
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, color);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

// The top-left quarter of a disc (thickness 0) or ring of the given radius, white with coverage as alpha,
// sampled 4x4 per pixel so edges are smooth at every radius.
const Texture* Renderer::Corner(int radius, int thickness) {
    auto key = std::make_pair(radius, thickness);
    if (auto it = corners_.find(key); it != corners_.end()) return it->second.get();
    Image image(radius, radius, {255, 255, 255, 0});
    const float outer = static_cast<float>(radius);
    // No distance is below -1, so for a disc the inner test passes for each sample.
    const float inner = thickness > 0 ? std::max(0.f, outer - thickness) : -1.f;
    constexpr int kSamples = 4;
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float dx = outer - (x + (sx + 0.5f) / kSamples);
                    float dy = outer - (y + (sy + 0.5f) / kSamples);
                    float dist = std::sqrt(dx * dx + dy * dy);
                    if (dist <= outer && dist >= inner) ++covered;
                }
            }
            // Alpha is the covered share of 16 samples, rounded down: 8 covered samples give 8 *
            // 255 / 16 = 127.
            image.Set(x, y, {255, 255, 255, static_cast<uint8_t>(covered * 255 / (kSamples * kSamples))});
        }
    }
    auto texture = CreateTexture(image, TextureFilter::Nearest);
    const Texture* raw = texture.get();
    // A null texture is cached as well, so a failed corner is not tried again and callers must
    // test the returned pointer. Entries are not evicted here, which keeps the raw pointers valid.
    corners_[key] = std::move(texture);
    return raw;
}

namespace {
struct CornerPlacement {
    float dx, dy;  // 0 = left/top edge, 1 = right/bottom edge
    Flip flip;
};
// Only the top-left quarter is ever generated; the other three corners are flips of it.
constexpr CornerPlacement kCorners[] = {
    {0, 0, Flip::None}, {1, 0, Flip::Horizontal}, {0, 1, Flip::Vertical}, {1, 1, Flip::Both}};

QuadStyle Tinted(Color color, Flip flip) {
    QuadStyle style;
    // Opacity travels in style.alpha alone. Leaving color.a in the tint as well would state it
    // twice.
    style.tint = {color.r, color.g, color.b, 255};
    style.alpha = color.a / 255.f;
    style.flip = flip;
    return style;
}
}  // namespace

void Renderer::FillRoundedRect(const Rect& r, float radius, Color color) {
    // The radius is limited to half the shorter side and rounded to whole pixels, as corners are
    // cached by integer radius. A 100 x 40 rectangle asked for radius 50 gets 20: a middle band 60
    // wide and side bands of height 0.
    int rad = static_cast<int>(std::lround(std::min({radius, r.w / 2, r.h / 2})));
    if (rad <= 0) {
        FillRect(r, color);
        return;
    }
    const Texture* corner = Corner(rad, 0);
    float rr = static_cast<float>(rad);
    if (corner) {
        for (const auto& c : kCorners) {
            DrawTexture(*corner, {r.x + c.dx * (r.w - rr), r.y + c.dy * (r.h - rr), rr, rr},
                        Tinted(color, c.flip));
        }
    }
    FillRect({r.x + rr, r.y, r.w - 2 * rr, r.h}, color);
    FillRect({r.x, r.y + rr, rr, r.h - 2 * rr}, color);
    FillRect({r.x + r.w - rr, r.y + rr, rr, r.h - 2 * rr}, color);
}

void Renderer::OutlineRoundedRect(const Rect& r, float radius, float thickness, Color color) {
    int rad = static_cast<int>(std::lround(std::min({radius, r.w / 2, r.h / 2})));
    int t = std::max(1, static_cast<int>(std::lround(thickness)));
    if (rad <= 0) {
        OutlineRect(r, static_cast<float>(t), color);
        return;
    }
    // A ring as thick as its radius has an inner radius of 0, so its corner is a filled quarter
    // disc.
    t = std::min(t, rad);
    const Texture* corner = Corner(rad, t);
    float rr = static_cast<float>(rad), tt = static_cast<float>(t);
    if (corner) {
        for (const auto& c : kCorners) {
            DrawTexture(*corner, {r.x + c.dx * (r.w - rr), r.y + c.dy * (r.h - rr), rr, rr},
                        Tinted(color, c.flip));
        }
    }
    FillRect({r.x + rr, r.y, r.w - 2 * rr, tt}, color);
    FillRect({r.x + rr, r.y + r.h - tt, r.w - 2 * rr, tt}, color);
    FillRect({r.x, r.y + rr, tt, r.h - 2 * rr}, color);
    FillRect({r.x + r.w - tt, r.y + rr, tt, r.h - 2 * rr}, color);
}

void Renderer::PushClip(const IntRect& clip) {
    IntRect next = clip;
    if (!clips_.empty()) {
        const IntRect& top = clips_.back();
        int x0 = std::max(top.x, clip.x), y0 = std::max(top.y, clip.y);
        int x1 = std::min(top.x + top.w, clip.x + clip.w), y1 = std::min(top.y + top.h, clip.y + clip.h);
        // Disjoint rectangles give a size of 0, not a negative one, and further pushes stay empty.
        // Pushing {50, 50, 100, 100} inside {0, 0, 100, 100} leaves {50, 50, 50, 50}.
        next = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(next);
    SetClip(next);
}

void Renderer::PopClip() {
    // Popping an empty stack is tolerated and simply lifts the clip.
    if (!clips_.empty()) clips_.pop_back();
    SetClip(clips_.empty() ? std::nullopt : std::optional<IntRect>(clips_.back()));
}

void Renderer::DrawWave(const Texture& source, float amplitude, float frequency, float phase,
                        int stripHeight) {
    auto [outW, outH] = OutputSize();
    if (outW <= 0 || outH <= 0) return;
    stripHeight = std::max(1, stripHeight);
    const int srcW = source.Width(), srcH = source.Height();
    const float w = static_cast<float>(outW);
    for (int y = 0; y < outH; y += stripHeight) {
        int h = std::min(stripHeight, outH - y);
        int sy = static_cast<int>(static_cast<int64_t>(y) * srcH / outH);
        // The strip ends where the next one starts, so no source rows are skipped. With outH 1080
        // and srcH 720, y = 4 and h = 4 give rows 2 to 4 and the next strip begins at 5. A source
        // shorter than the output still gets at least one row.
        int sh = std::max(1, static_cast<int>(static_cast<int64_t>(y + h) * srcH / outH) - sy);
        float centre = (y + h * 0.5f) / outH;
        float offset = amplitude * std::sin(2 * std::numbers::pi_v<float> * frequency * centre + phase);
        // Whole-pixel offsets make the strip and its wrapped copy meet on a pixel boundary.
        offset = std::round(offset);
        QuadStyle style;
        style.src = {0, sy, srcW, sh};
        style.blend = Blend::None;
        float fy = static_cast<float>(y), fh = static_cast<float>(h);
        DrawTexture(source, {offset, fy, w, fh}, style);
        // The wrapped copy fills the gap the shift opens: at offset 10 and width 1920 the strip
        // covers 10 to 1930 and the copy -1910 to 10. One copy is enough only while the offset is
        // no larger than the output width.
        if (offset > 0) DrawTexture(source, {offset - w, fy, w, fh}, style);
        if (offset < 0) DrawTexture(source, {offset + w, fy, w, fh}, style);
    }
}

}  // namespace eng
