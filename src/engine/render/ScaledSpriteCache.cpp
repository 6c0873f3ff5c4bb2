#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

constexpr int kMaxCopySide = 4096;

// For each output index along one axis: the source indices it reads and their weights.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weight;  // count[i] weights per output, packed
    std::vector<int> offset;
};

Taps MakeTaps(int srcLen, int dstLen) {
    Taps taps;
    const double scale = static_cast<double>(srcLen) / dstLen;
    for (int i = 0; i < dstLen; ++i) {
        taps.offset.push_back(static_cast<int>(taps.weight.size()));
        if (scale >= 1) {
            // Shrinking: the average of the source pixels the output pixel covers.
            double lo = i * scale, hi = (i + 1) * scale;
            int j0 = static_cast<int>(std::floor(lo)), j1 = std::min(srcLen, static_cast<int>(std::ceil(hi)));
            taps.first.push_back(j0);
            taps.count.push_back(j1 - j0);
            for (int j = j0; j < j1; ++j)
                taps.weight.push_back(static_cast<float>((std::min(hi, j + 1.0) - std::max(lo, double(j))) / scale));
        } else {
            // Growing: linear between the two nearest source pixels.
            double centre = (i + 0.5) * scale - 0.5;
            int j0 = static_cast<int>(std::floor(centre));
            float t = static_cast<float>(centre - j0);
            int a = std::clamp(j0, 0, srcLen - 1), b = std::clamp(j0 + 1, 0, srcLen - 1);
            if (a == b) {
                taps.first.push_back(a);
                taps.count.push_back(1);
                taps.weight.push_back(1);
            } else {
                taps.first.push_back(a);
                taps.count.push_back(2);
                taps.weight.push_back(1 - t);
                taps.weight.push_back(t);
            }
        }
    }
    return taps;
}

}  // namespace

void Resample(const Image& from, IntRect src, Image& to, IntRect dst) {
    if (src.Empty() || dst.Empty()) return;
    if (src.w == dst.w && src.h == dst.h) {
        for (int y = 0; y < src.h; ++y) {
            const uint8_t* s = &from.rgba[(static_cast<size_t>(src.y + y) * from.width + src.x) * 4];
            uint8_t* d = &to.rgba[(static_cast<size_t>(dst.y + y) * to.width + dst.x) * 4];
            std::copy(s, s + static_cast<size_t>(src.w) * 4, d);
        }
        return;
    }
    // Premultiplied, so transparent pixels do not darken the edges they are averaged with.
    std::vector<float> source(static_cast<size_t>(src.w) * src.h * 4);
    for (int y = 0; y < src.h; ++y) {
        const uint8_t* s = &from.rgba[(static_cast<size_t>(src.y + y) * from.width + src.x) * 4];
        float* d = &source[static_cast<size_t>(y) * src.w * 4];
        for (int x = 0; x < src.w; ++x) {
            float a = s[x * 4 + 3] / 255.f;
            d[x * 4 + 0] = s[x * 4 + 0] * a;
            d[x * 4 + 1] = s[x * 4 + 1] * a;
            d[x * 4 + 2] = s[x * 4 + 2] * a;
            d[x * 4 + 3] = a;
        }
    }
    Taps tx = MakeTaps(src.w, dst.w), ty = MakeTaps(src.h, dst.h);
    std::vector<float> rows(static_cast<size_t>(dst.w) * src.h * 4, 0.f);
    for (int y = 0; y < src.h; ++y) {
        const float* s = &source[static_cast<size_t>(y) * src.w * 4];
        float* d = &rows[static_cast<size_t>(y) * dst.w * 4];
        for (int x = 0; x < dst.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* w = &tx.weight[tx.offset[x]];
            for (int k = 0; k < tx.count[x]; ++k) {
                const float* p = s + static_cast<size_t>(tx.first[x] + k) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w[k];
            }
            for (int c = 0; c < 4; ++c) d[x * 4 + c] = acc[c];
        }
    }
    for (int y = 0; y < dst.h; ++y) {
        uint8_t* out = &to.rgba[(static_cast<size_t>(dst.y + y) * to.width + dst.x) * 4];
        const float* w = &ty.weight[ty.offset[y]];
        for (int x = 0; x < dst.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < ty.count[y]; ++k) {
                const float* p = &rows[(static_cast<size_t>(ty.first[y] + k) * dst.w + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w[k];
            }
            float a = std::clamp(acc[3], 0.f, 1.f);
            uint8_t* o = out + x * 4;
            if (a <= 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c] / a), 0l, 255l));
            o[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
}

namespace {

// Column (or row) boundaries of a 9-slice: source edges and destination edges with scaled borders that
// shrink together when the destination is too small for both.
void SliceEdges(int srcLen, int lead, int trail, int dstLen, float scale, int src[4], int dst[4]) {
    float a = lead * scale, b = trail * scale;
    if (a + b > dstLen && a + b > 0) {
        float shrink = dstLen / (a + b);
        a *= shrink;
        b *= shrink;
    }
    int da = static_cast<int>(std::lround(a)), db = std::min(dstLen - da, static_cast<int>(std::lround(b)));
    src[0] = 0, src[1] = lead, src[2] = srcLen - trail, src[3] = srcLen;
    dst[0] = 0, dst[1] = da, dst[2] = dstLen - db, dst[3] = dstLen;
}

}  // namespace

Image ScaleSprite(const Image& source, const Border& border, bool sliced, int w, int h, float borderScale) {
    Image out(w, h, {0, 0, 0, 0});
    if (!sliced || !border.Any()) {
        Resample(source, {0, 0, source.width, source.height}, out, {0, 0, w, h});
        return out;
    }
    int sx[4], dx[4], sy[4], dy[4];
    SliceEdges(source.width, border.left, border.right, w, borderScale, sx, dx);
    SliceEdges(source.height, border.top, border.bottom, h, borderScale, sy, dy);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            IntRect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            IntRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            Resample(source, s, out, d);
        }
    }
    return out;
}

const Image* ScaledSpriteCache::SourcePixels(const Sprite& sprite, DrawContext& context) {
    auto key = std::make_tuple(sprite.texture, sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h);
    if (auto it = sources_.find(key); it != sources_.end()) return &it->second;
    // The texture's pixels live in the back end: copy the cell unscaled into a target and read it back.
    TexturePtr target = renderer_.CreateRenderTarget(sprite.rect.w, sprite.rect.h);
    if (!target) return nullptr;
    renderer_.SetRenderTarget(target.get());
    renderer_.SetClip(std::nullopt);
    renderer_.Clear({0, 0, 0, 0});
    QuadStyle copy;
    copy.src = sprite.rect;
    copy.blend = Blend::None;
    renderer_.DrawTexture(*sprite.texture,
                          {0, 0, static_cast<float>(sprite.rect.w), static_cast<float>(sprite.rect.h)}, copy);
    Image pixels = renderer_.ReadPixels();
    renderer_.SetRenderTarget(context.target);
    renderer_.SetClip(context.clip);
    if (pixels.Empty()) return nullptr;
    return &sources_.emplace(key, std::move(pixels)).first->second;
}

const Texture* ScaledSpriteCache::Get(const Sprite& sprite, int w, int h, bool sliced, float borderScale,
                                      DrawContext& context) {
    if (!sprite.Valid() || w <= 0 || h <= 0 || w > kMaxCopySide || h > kMaxCopySide) return nullptr;
    sliced = sliced && sprite.border.Any();
    const Border& b = sprite.border;
    int scaleKey = sliced ? static_cast<int>(std::lround(borderScale * 1000)) : 0;
    Key key{sprite.texture, sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h, sliced ? b.left : -1,
            b.top, b.right, b.bottom, w, h, scaleKey};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = context.frame;
        ++stats_.hits;
        return it->second.texture.get();
    }
    const Image* source = SourcePixels(sprite, context);
    if (!source) return nullptr;
    TexturePtr texture = renderer_.CreateTexture(ScaleSprite(*source, b, sliced, w, h, borderScale));
    if (!texture) return nullptr;
    Entry entry{std::move(texture), context.frame, static_cast<size_t>(w) * h * 4};
    stats_.bytes += entry.bytes;
    ++stats_.made;
    const Texture* raw = entry.texture.get();
    entries_.emplace(key, std::move(entry));
    stats_.entries = entries_.size();
    Evict(context.frame);
    return raw;
}

void ScaledSpriteCache::Evict(uint64_t frame) {
    while (stats_.bytes > maxBytes_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end()) break;  // everything is in use this frame
        stats_.bytes -= oldest->second.bytes;
        entries_.erase(oldest);
        ++stats_.evicted;
    }
    stats_.entries = entries_.size();
}

void ScaledSpriteCache::Clear() {
    entries_.clear();
    sources_.clear();
    stats_.entries = stats_.bytes = 0;
}

namespace {

Affine2D Cropped(Affine2D q, float fill, bool fromEnd) {
    if (fromEnd) {
        q.tx += q.a * (1 - fill);
        q.ty += q.b * (1 - fill);
    }
    q.a *= fill;
    q.b *= fill;
    return q;
}

void DrawSlicedDirect(Renderer& renderer, const Sprite& s, const Rect& dst, float scale, QuadStyle style) {
    int sx[4], dx[4], sy[4], dy[4];
    int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    SliceEdges(s.rect.w, s.border.left, s.border.right, w, scale, sx, dx);
    SliceEdges(s.rect.h, s.border.top, s.border.bottom, h, scale, sy, dy);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            style.src = {s.rect.x + sx[col], s.rect.y + sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            Rect piece{std::round(dst.x) + dx[col], std::round(dst.y) + dy[row], static_cast<float>(dx[col + 1] - dx[col]),
                       static_cast<float>(dy[row + 1] - dy[row])};
            if (style.src.Empty() || piece.w <= 0 || piece.h <= 0) continue;
            renderer.DrawTexture(*s.texture, piece, style);
        }
    }
}

}  // namespace

void DrawSpriteQuad(DrawContext& context, const Sprite& sprite, const Affine2D& quad, const QuadStyle& style,
                    const PictureDraw& how) {
    float fill = std::clamp(how.fill, 0.f, 1.f);
    if (fill <= 0 || style.alpha <= 0) return;
    if (!sprite.Valid()) {
        DrawSprite(context.renderer, sprite, Cropped(quad, fill, how.fillFromEnd), style);
        return;
    }
    const int w = static_cast<int>(std::lround(std::hypot(quad.a, quad.b)));
    const int h = static_cast<int>(std::lround(std::hypot(quad.c, quad.d)));
    if (w <= 0 || h <= 0) return;
    const bool axisAligned = std::abs(quad.b) < 1e-3f && std::abs(quad.c) < 1e-3f;
    const Texture* copy = how.useCache && context.sprites
                              ? context.sprites->Get(sprite, w, h, how.sliced, how.borderScale, context)
                              : nullptr;
    if (copy) {
        Affine2D q = quad;
        if (axisAligned) {
            // Whole pixels and the copy's exact size: the back end blits without scaling.
            q.a = quad.a < 0 ? -static_cast<float>(w) : static_cast<float>(w);
            q.d = quad.d < 0 ? -static_cast<float>(h) : static_cast<float>(h);
            q.tx = std::round(quad.tx);
            q.ty = std::round(quad.ty);
        }
        QuadStyle s = style;
        int shown = fill >= 1 ? w : static_cast<int>(std::lround(w * fill));
        if (shown <= 0) return;
        s.src = how.fillFromEnd ? IntRect{w - shown, 0, shown, h} : IntRect{0, 0, shown, h};
        context.renderer.DrawQuad(*copy, Cropped(q, static_cast<float>(shown) / w, how.fillFromEnd), s);
        return;
    }
    Sprite s = sprite;
    if (!how.sliced || fill < 1) s.border = {};
    if (fill < 1) {
        int shown = std::max(1, static_cast<int>(std::lround(s.rect.w * fill)));
        if (how.fillFromEnd) s.rect.x += s.rect.w - shown;
        s.rect.w = shown;
    }
    Affine2D q = Cropped(quad, fill, how.fillFromEnd);
    if (s.border.Any() && axisAligned && q.a > 0 && q.d > 0) {
        DrawSlicedDirect(context.renderer, s, {q.tx, q.ty, q.a, q.d}, how.borderScale, style);
        return;
    }
    DrawSprite(context.renderer, s, q, style);
}

}  // namespace eng
