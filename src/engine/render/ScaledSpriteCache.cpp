#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/PixelLoop.h"

namespace eng {
namespace {

constexpr int kMaxCopySide = 4096;

// For each output index along one axis: the source indices it reads and their weights (fixed point,
// summing to kOne).
constexpr int kShift = 12;
constexpr int kOne = 1 << kShift;

struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<uint32_t> weight;
};

Taps MakeTaps(int srcLen, int dstLen) {
    Taps taps;
    const double scale = static_cast<double>(srcLen) / dstLen;
    taps.first.reserve(dstLen);
    taps.count.reserve(dstLen);
    taps.offset.reserve(dstLen);
    std::vector<double> w;
    for (int i = 0; i < dstLen; ++i) {
        w.clear();
        int j0 = 0;
        if (scale >= 1) {
            // Shrinking: the average of the source pixels the output pixel covers.
            double lo = i * scale, hi = (i + 1) * scale;
            j0 = static_cast<int>(std::floor(lo));
            int j1 = std::min(srcLen, static_cast<int>(std::ceil(hi)));
            for (int j = j0; j < j1; ++j)
                w.push_back((std::min(hi, j + 1.0) - std::max(lo, double(j))) / scale);
        } else {
            // Growing: linear between the two nearest source pixels.
            double centre = (i + 0.5) * scale - 0.5;
            int a = static_cast<int>(std::floor(centre));
            double t = centre - a;
            if (a < 0) {
                j0 = 0, w = {1.0};
            } else if (a + 1 >= srcLen) {
                j0 = srcLen - 1, w = {1.0};
            } else {
                j0 = a, w = {1 - t, t};
            }
        }
        taps.first.push_back(j0);
        taps.count.push_back(static_cast<int>(w.size()));
        taps.offset.push_back(static_cast<int>(taps.weight.size()));
        // Rounded so the weights sum to exactly one: flat areas stay exactly flat.
        uint32_t sum = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            uint32_t q = k + 1 < w.size() ? static_cast<uint32_t>(std::lround(w[k] * kOne)) : kOne - sum;
            sum += q;
            taps.weight.push_back(q);
        }
    }
    return taps;
}

// Working rows of Resample, kept between calls: a screen of new pictures makes dozens of copies in one
// frame, and fresh buffers of that size would each cost their page faults. Large ones are let go again.
struct ResampleScratch {
    std::vector<uint16_t> source;  // premultiplied source rectangle
    std::vector<uint16_t> rows;    // after the first pass
    std::vector<uint32_t> acc;     // one row being summed
    void Trim() {
        constexpr size_t kKeepBytes = 4u << 20;
        if (source.capacity() * 2 > kKeepBytes) source = {};
        if (rows.capacity() * 2 > kKeepBytes) rows = {};
    }
};

// Colour times alpha and alpha times 255 (all 0..65025), so transparent pixels do not darken the edges
// they are averaged with.
GAPRUSH_PIXEL_LOOP void Premultiply(const Image& from, IntRect src, std::vector<uint16_t>& out) {
    out.resize(static_cast<size_t>(src.w) * src.h * 4);
    for (int y = 0; y < src.h; ++y) {
        const uint8_t* s = &from.rgba[(static_cast<size_t>(src.y + y) * from.width + src.x) * 4];
        uint16_t* d = &out[static_cast<size_t>(y) * src.w * 4];
        for (int x = 0; x < src.w; ++x, s += 4, d += 4) {
            const uint32_t a = s[3];
            d[0] = static_cast<uint16_t>(s[0] * a);
            d[1] = static_cast<uint16_t>(s[1] * a);
            d[2] = static_cast<uint16_t>(s[2] * a);
            d[3] = static_cast<uint16_t>(a * 255);
        }
    }
}

// One row of `width` pixels mixed along x: sums in fixed point (kOne = weight one).
GAPRUSH_PIXEL_LOOP void MixAlongRow(const uint16_t* row, const Taps& tx, uint32_t* sums) {
    const int n = static_cast<int>(tx.first.size());
    for (int x = 0; x < n; ++x, sums += 4) {
        uint32_t acc[4] = {0, 0, 0, 0};
        const uint32_t* w = &tx.weight[tx.offset[x]];
        const uint16_t* p = row + static_cast<size_t>(tx.first[x]) * 4;
        for (int k = 0; k < tx.count[x]; ++k, p += 4)
            for (int c = 0; c < 4; ++c) acc[c] += p[c] * w[k];
        for (int c = 0; c < 4; ++c) sums[c] = acc[c];
    }
}

// Output row `y` mixed from rows of `stride` values: every value mixes the same rows with the same weights,
// one flat loop per row, which the compiler turns into vector code.
GAPRUSH_PIXEL_LOOP void MixAcrossRows(const uint16_t* rows, size_t stride, const Taps& ty, int y,
                                      uint32_t* sums) {
    std::fill(sums, sums + stride, 0u);
    const uint32_t* w = &ty.weight[ty.offset[y]];
    for (int k = 0; k < ty.count[y]; ++k) {
        const uint16_t* row = rows + static_cast<size_t>(ty.first[y] + k) * stride;
        const uint32_t weight = w[k];
        for (size_t i = 0; i < stride; ++i) sums[i] += row[i] * weight;
    }
}

GAPRUSH_PIXEL_LOOP void Narrow(const uint32_t* sums, size_t n, uint16_t* out) {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>((sums[i] + kOne / 2) >> kShift);
}

// Premultiplied sums (in fixed point) back to straight colour.
GAPRUSH_PIXEL_LOOP void Unpremultiply(const uint32_t* sums, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 4, sums += 4) {
        uint32_t p[4];
        for (int c = 0; c < 4; ++c) p[c] = (sums[c] + kOne / 2) >> kShift;
        const uint32_t a = p[3];  // alpha times 255
        if (a >= 65025) {
            // Opaque (most pixels): the colour is the premultiplied value over 255, no division.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((p[c] + 127) / 255);
            out[3] = 255;
        } else if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
        } else {
            const float inverse = 255.f / static_cast<float>(a);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::min(static_cast<float>(p[c]) * inverse + 0.5f, 255.f));
            out[3] = static_cast<uint8_t>((a + 127) / 255);
        }
    }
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
    thread_local ResampleScratch scratch;
    Premultiply(from, src, scratch.source);
    const Taps tx = MakeTaps(src.w, dst.w), ty = MakeTaps(src.h, dst.h);
    const size_t srcStride = static_cast<size_t>(src.w) * 4, dstStride = static_cast<size_t>(dst.w) * 4;
    auto outRow = [&](int y) { return &to.rgba[(static_cast<size_t>(dst.y + y) * to.width + dst.x) * 4]; };
    // The per-pixel pass along x is the slow one: it runs on whichever side has fewer rows.
    if (dst.h <= src.h) {
        // Shrinking in height: rows first, then each of the few output rows along x.
        scratch.acc.resize(std::max(srcStride, dstStride));
        scratch.rows.resize(srcStride);
        for (int y = 0; y < dst.h; ++y) {
            MixAcrossRows(scratch.source.data(), srcStride, ty, y, scratch.acc.data());
            Narrow(scratch.acc.data(), srcStride, scratch.rows.data());
            MixAlongRow(scratch.rows.data(), tx, scratch.acc.data());
            Unpremultiply(scratch.acc.data(), dst.w, outRow(y));
        }
    } else {
        // Growing in height: each of the few source rows along x, then the output rows from them.
        scratch.acc.resize(dstStride);
        scratch.rows.resize(dstStride * src.h);
        for (int y = 0; y < src.h; ++y) {
            MixAlongRow(&scratch.source[y * srcStride], tx, scratch.acc.data());
            Narrow(scratch.acc.data(), dstStride, &scratch.rows[y * dstStride]);
        }
        for (int y = 0; y < dst.h; ++y) {
            MixAcrossRows(scratch.rows.data(), dstStride, ty, y, scratch.acc.data());
            Unpremultiply(scratch.acc.data(), dst.w, outRow(y));
        }
    }
    scratch.Trim();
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

namespace {

// What the pixels say, read in place: the scans stop at the first pixel that tells.
SpriteFacts FactsOf(const uint8_t* pixels, int pitch, int w, int h) {
    SpriteFacts facts;
    const uint8_t* first = pixels;
    bool same = true, opaque = true;
    for (int y = 0; y < h && (same || opaque); ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < w && same; ++x) same = std::memcmp(row + x * 4, first, 4) == 0;
        for (int x = 0; x < w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    if (same) facts.uniform = Color{first[0], first[1], first[2], first[3]};
    facts.opaque = opaque;
    return facts;
}

}  // namespace

const Image* ScaledSpriteCache::SourcePixels(const Sprite& sprite, DrawContext& context) {
    SourceKey key{sprite.texture->Serial(), sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
    if (auto it = sources_.find(key); it != sources_.end()) {
        it->second.lastUsed = context.frame;
        return &it->second.pixels;
    }
    Image pixels = renderer_.ReadTexture(*sprite.texture, sprite.rect);
    renderer_.SetRenderTarget(context.target);
    renderer_.SetClip(context.clip);
    if (pixels.Empty()) return nullptr;
    stats_.sourceBytes += pixels.rgba.size();
    const Image* kept = &sources_.emplace(key, Source{std::move(pixels), context.frame}).first->second.pixels;
    EvictSources(context.frame);
    return kept;
}

const SpriteFacts* ScaledSpriteCache::Facts(const Sprite& sprite, DrawContext& context) {
    if (!sprite.Valid()) return nullptr;
    SourceKey key{sprite.texture->Serial(), sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
    if (auto it = facts_.find(key); it != facts_.end()) return &it->second;
    std::optional<SpriteFacts> facts;
    const IntRect r = sprite.rect;
    renderer_.VisitTexture(*sprite.texture, r, [&](const uint8_t* pixels, int pitch) {
        facts = FactsOf(pixels, pitch, r.w, r.h);
    });
    renderer_.SetRenderTarget(context.target);
    renderer_.SetClip(context.clip);
    if (!facts) return nullptr;
    return &facts_.emplace(key, *facts).first->second;
}

std::optional<Color> ScaledSpriteCache::Uniform(const Sprite& sprite, DrawContext& context) {
    const SpriteFacts* facts = Facts(sprite, context);
    return facts ? facts->uniform : std::nullopt;
}

void ScaledSpriteCache::EvictSources(uint64_t frame) {
    // The sprites' pixels are only needed again for a copy at a new size: the oldest go first, never
    // those read this frame (a copy may be on its way from them).
    while (stats_.sourceBytes > maxSourceBytes_) {
        auto oldest = sources_.end();
        for (auto it = sources_.begin(); it != sources_.end(); ++it)
            if (it->second.lastUsed < frame &&
                (oldest == sources_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == sources_.end()) break;
        stats_.sourceBytes -= oldest->second.pixels.rgba.size();
        sources_.erase(oldest);
    }
}

const Texture* ScaledSpriteCache::Get(const Sprite& sprite, int w, int h, bool sliced, float borderScale,
                                      DrawContext& context, bool* opaque) {
    if (!sprite.Valid() || w <= 0 || h <= 0 || w > kMaxCopySide || h > kMaxCopySide) return nullptr;
    sliced = sliced && sprite.border.Any();
    const Border& b = sprite.border;
    int scaleKey = sliced ? static_cast<int>(std::lround(borderScale * 1000)) : 0;
    Key key{sprite.texture->Serial(),
            sprite.rect.x,
            sprite.rect.y,
            sprite.rect.w,
            sprite.rect.h,
            sliced ? b.left : -1,
            b.top,
            b.right,
            b.bottom,
            w,
            h,
            scaleKey};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = context.frame;
        ++stats_.hits;
        if (opaque) *opaque = it->second.opaque;
        return it->second.texture.get();
    }
    // A copy larger than the picture it is drawn into lies mostly off-screen (a dialog popping in from
    // three times its size): it would be the largest block of memory the game holds, for a moment, so
    // such a picture is drawn directly.
    const auto [outputW, outputH] = renderer_.OutputSize();
    if (static_cast<int64_t>(w) * h > static_cast<int64_t>(outputW) * outputH) return nullptr;
    if (OverBudget(context.frame)) {
        ++stats_.deferred;
        return nullptr;
    }
    auto started = std::chrono::steady_clock::now();
    const Image* source = SourcePixels(sprite, context);
    if (!source) return nullptr;
    TexturePtr texture = renderer_.CreateTexture(ScaleSprite(*source, b, sliced, w, h, borderScale));
    spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!texture) return nullptr;
    const SpriteFacts* facts = Facts(sprite, context);
    Entry entry{std::move(texture), facts && facts->opaque, context.frame, static_cast<size_t>(w) * h * 4};
    if (opaque) *opaque = entry.opaque;
    stats_.bytes += entry.bytes;
    ++stats_.made;
    const Texture* raw = entry.texture.get();
    entries_.emplace(key, std::move(entry));
    stats_.entries = entries_.size();
    Evict(context.frame);
    return raw;
}

bool ScaledSpriteCache::OverBudget(uint64_t frame) {
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        spentMs_ = 0;
    }
    return spentMs_ >= budgetMs_;
}

void ScaledSpriteCache::Evict(uint64_t frame) {
    while (stats_.bytes > maxBytes_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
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
    facts_.clear();
    stats_.entries = stats_.bytes = stats_.sourceBytes = 0;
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
            style.src = {s.rect.x + sx[col], s.rect.y + sy[row], sx[col + 1] - sx[col],
                         sy[row + 1] - sy[row]};
            Rect piece{std::round(dst.x) + dx[col], std::round(dst.y) + dy[row],
                       static_cast<float>(dx[col + 1] - dx[col]), static_cast<float>(dy[row + 1] - dy[row])};
            if (style.src.Empty() || piece.w <= 0 || piece.h <= 0) continue;
            renderer.DrawTexture(*s.texture, piece, style);
        }
    }
}

}  // namespace

bool DrawSpriteQuad(DrawContext& context, const Sprite& sprite, const Affine2D& quad, const QuadStyle& style,
                    const PictureDraw& how) {
    float fill = std::clamp(how.fill, 0.f, 1.f);
    if (fill <= 0 || style.alpha <= 0) return true;
    if (!sprite.Valid()) {
        DrawSprite(context.renderer, sprite, Cropped(quad, fill, how.fillFromEnd), style);
        return true;
    }
    const int w = static_cast<int>(std::lround(std::hypot(quad.a, quad.b)));
    const int h = static_cast<int>(std::lround(std::hypot(quad.c, quad.d)));
    if (w <= 0 || h <= 0) return true;
    const bool axisAligned = std::abs(quad.b) < 1e-3f && std::abs(quad.c) < 1e-3f;
    if (axisAligned && context.sprites) {
        if (std::optional<Color> plain = context.sprites->Uniform(sprite, context)) {
            Affine2D q = Cropped(quad, fill, how.fillFromEnd);
            float x0 = std::min(q.tx, q.tx + q.a), y0 = std::min(q.ty, q.ty + q.d);
            Color c{static_cast<uint8_t>(plain->r * style.tint.r / 255),
                    static_cast<uint8_t>(plain->g * style.tint.g / 255),
                    static_cast<uint8_t>(plain->b * style.tint.b / 255),
                    static_cast<uint8_t>(
                        std::clamp(plain->a * style.alpha * style.tint.a / 255.f + 0.5f, 0.f, 255.f))};
            context.renderer.FillRect(
                {std::round(x0), std::round(y0), std::round(std::abs(q.a)), std::round(std::abs(q.d))}, c);
            return true;
        }
    }
    // At exactly its own size (and not stretched by slicing) the sprite is its own copy: blitted from the
    // atlas unscaled, as fast as a copy and without one.
    const bool ownSize = axisAligned && w == sprite.rect.w && h == sprite.rect.h &&
                         !(how.sliced && sprite.border.Any()) && context.sprites;
    bool opaque = false;
    const Texture* copy = nullptr;
    IntRect origin{};
    if (ownSize) {
        const SpriteFacts* facts = context.sprites->Facts(sprite, context);
        copy = sprite.texture;
        origin = sprite.rect;
        opaque = facts && facts->opaque;
    } else if (how.useCache && context.sprites) {
        copy = context.sprites->Get(sprite, w, h, how.sliced, how.borderScale, context, &opaque);
    }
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
        // An opaque picture at full opacity is a plain copy: much cheaper than blending in software.
        if (opaque && s.alpha >= 1 && s.tint.a == 255 && s.blend == Blend::Alpha) s.blend = Blend::None;
        int shown = fill >= 1 ? w : static_cast<int>(std::lround(w * fill));
        if (shown <= 0) return true;
        s.src = how.fillFromEnd ? IntRect{origin.x + w - shown, origin.y, shown, h}
                                : IntRect{origin.x, origin.y, shown, h};
        context.renderer.DrawQuad(*copy, Cropped(q, static_cast<float>(shown) / w, how.fillFromEnd), s);
        return true;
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
        return false;
    }
    DrawSprite(context.renderer, s, q, style);
    return false;
}

}  // namespace eng
