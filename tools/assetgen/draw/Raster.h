// The generator's small rasteriser: float RGBA bitmaps shaded per sample with 4x4 supersampling, signed
// distance shapes (negative inside) to describe art, and PNG output through SDL_image. Deterministic: no
// clocks, no randomness beyond the fixed hashes art asks for.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace gen {

struct Vec {
    float x = 0, y = 0;
    friend Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
};
inline float Length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

// Straight (not premultiplied) colour, 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
Rgba Hex(uint32_t rgb, float alpha = 1);
// Inline: these run for every sample of every picture.
inline Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// factor < 1 darker, > 1 lighter (towards white).
inline Rgba Shade(Rgba c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = std::min(1.f, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
inline Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
// `top` composited over `bottom`.
inline Rgba Over(Rgba top, Rgba bottom) {
    if (top.a >= 1) return top;
    if (top.a <= 0) return bottom;
    float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {};
    auto channel = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}
inline float Smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

using Sdf = std::function<float(Vec)>;
using Shader = std::function<Rgba(Vec)>;

class Bitmap {
  public:
    Bitmap(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * w_ + x]; }
    const Rgba& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * w_ + x]; }
    // Composites `shader` (called with pixel coordinates, y down) over the bitmap, averaging samples x
    // samples positions per pixel in premultiplied colour. Rows are shaded on several threads, so a shader
    // must only read what it captures; the result does not depend on the number of threads.
    void Paint(const Shader& shader, int samples = 4);
    // Copies `other` into this bitmap at (x, y).
    void Blit(const Bitmap& other, int x, int y);
    // Composites `other` over this bitmap at (x, y).
    void DrawOver(const Bitmap& other, int x, int y);
    // 8-bit straight RGBA, rounded.
    std::vector<uint8_t> ToRgba8() const;
    bool SavePng(const std::filesystem::path& file) const;
    // The game's raw texture form (engine/render/RawRgba.h), which it reads far faster than a PNG.
    bool SaveRaw(const std::filesystem::path& file) const;

  private:
    int w_, h_;
    std::vector<Rgba> pixels_;
};

// --- shapes ---
inline float Circle(Vec p, Vec centre, float radius) {
    return Length(p - centre) - radius;
}
inline float Ring(Vec p, Vec centre, float radius, float halfWidth) {
    return std::abs(Length(p - centre) - radius) - halfWidth;
}
inline float Box(Vec p, Vec centre, Vec half, float radius = 0) {
    Vec d{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    Vec outside{std::max(d.x, 0.f), std::max(d.y, 0.f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.f) - radius;
}
float Segment(Vec p, Vec a, Vec b, float halfWidth);
float Polyline(Vec p, std::initializer_list<Vec> points, float halfWidth);
float Polygon(Vec p, const std::vector<Vec>& points);
float Star(Vec p, Vec centre, float outer, float inner, int points);
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

// A deterministic hash in [0, 1) for procedural detail.
float Hash(int x, int y, int seed);

}  // namespace gen
