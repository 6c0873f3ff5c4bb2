// The generator's small rasteriser: float RGBA bitmaps shaded per sample with 4x4 supersampling, signed
// distance shapes (negative inside) to describe art, and PNG output through SDL_image. Deterministic: no
// clocks, no randomness beyond the fixed hashes art asks for.
#pragma once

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
inline float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Straight (not premultiplied) colour, 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
Rgba Hex(uint32_t rgb, float alpha = 1);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float factor);  // factor < 1 darker, > 1 lighter (towards white)
Rgba WithAlpha(Rgba c, float alpha);
// `top` composited over `bottom`.
Rgba Over(Rgba top, Rgba bottom);
float Smoothstep(float edge0, float edge1, float x);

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
    // samples positions per pixel in premultiplied colour.
    void Paint(const Shader& shader, int samples = 4);
    // Copies `other` into this bitmap at (x, y).
    void Blit(const Bitmap& other, int x, int y);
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
float Circle(Vec p, Vec centre, float radius);
float Ring(Vec p, Vec centre, float radius, float halfWidth);
float Box(Vec p, Vec centre, Vec half, float radius = 0);
float Segment(Vec p, Vec a, Vec b, float halfWidth);
float Polyline(Vec p, std::initializer_list<Vec> points, float halfWidth);
float Polygon(Vec p, const std::vector<Vec>& points);
float Star(Vec p, Vec centre, float outer, float inner, int points);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

// A deterministic hash in [0, 1) for procedural detail.
float Hash(int x, int y, int seed);

}  // namespace gen
