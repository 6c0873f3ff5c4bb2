/*
 * Shades bitmaps from colour functions, combines and saves them, and supplies the longer distance
 * shapes and a hash for art to build on. A shader turns a position into a straight colour; Paint
 * averages several such samples and composites the result over what the bitmap holds. Values stay
 * floats until ToRgba8 or SavePng rounds them to bytes, both in the same way, so the PNG and the
 * raw copy hold the same pixels.
 */
#include "draw/Raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/render/RawRgba.h"

namespace gen {

Rgba Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
}

void Bitmap::Paint(const Shader& shader, int samples) {
    samples = std::max(1, samples);
    const float inv = 1.f / (samples * samples);
    auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < w_; ++x) {
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < samples; ++sy) {
                    for (int sx = 0; sx < samples; ++sx) {
                        Rgba c = shader({x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples});
                        r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                    }
                }
                // Nothing was drawn here: the pixel stays as it is, and the division below never
                // sees zero.
                if (a <= 0) continue;
                // Dividing by the summed alpha undoes the weighting, so empty samples thin the
                // pixel without darkening it. With samples = 2 and one opaque red sample of four,
                // r = 1 and a = 1 give pure red at alpha 0.25.
                Rgba sample{r / a, g / a, b / a, a * inv};
                At(x, y) = Over(sample, At(x, y));
            }
        }
    };
    // hardware_concurrency may return 0, which the clamp turns into one thread.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const long work = static_cast<long>(w_) * h_ * samples * samples;
    if (threads == 1 || work < 200000) return rows(0, h_);
    std::vector<std::thread> pool;
    // Rounded up so the bands cover every row: 10 rows on 4 threads give step 3 and bands 0-2,
    // 3-5, 6-8 and 9. Bands share no pixel, so no lock is needed.
    const int step = (h_ + threads - 1) / threads;
    for (int t = 1; t < threads; ++t)
        if (t * step < h_) pool.emplace_back(rows, t * step, std::min(h_, (t + 1) * step));
    rows(0, std::min(h_, step));
    // The workers use this call's locals by reference, so they must end before it returns.
    for (auto& thread : pool) thread.join();
}

void Bitmap::Blit(const Bitmap& other, int x, int y) {
    for (int j = 0; j < other.h_; ++j)
        for (int i = 0; i < other.w_; ++i)
            if (x + i >= 0 && x + i < w_ && y + j >= 0 && y + j < h_) At(x + i, y + j) = other.At(i, j);
}

void Bitmap::DrawOver(const Bitmap& other, int x, int y) {
    for (int j = 0; j < other.h_; ++j)
        for (int i = 0; i < other.w_; ++i)
            if (x + i >= 0 && x + i < w_ && y + j >= 0 && y + j < h_)
                At(x + i, y + j) = Over(other.At(i, j), At(x + i, y + j));
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    auto* out = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Rgba& c = At(x, y);
            // Rows are stepped by pitch, as SDL may pad them.
            uint8_t* p = out + static_cast<size_t>(y) * surface->pitch + x * 4;
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
            };
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
    }
    std::filesystem::create_directories(file.parent_path());
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

float Segment(Vec p, Vec a, Vec b, float halfWidth) {
    Vec pa = p - a, ba = b - a;
    // The clamp holds the nearest point between a and b; the floor on the divisor lets a equal b,
    // which gives a round dot.
    float h = std::clamp(Dot(pa, ba) / std::max(1e-9f, Dot(ba, ba)), 0.f, 1.f);
    return Length(pa - ba * h) - halfWidth;
}

float Polyline(Vec p, std::initializer_list<Vec> points, float halfWidth) {
    float d = 1e9f;
    const Vec* prev = nullptr;
    for (const Vec& q : points) {
        if (prev) d = std::min(d, Segment(p, *prev, q, halfWidth));
        prev = &q;
    }
    return d;
}

// Needs at least one point, and neighbouring points must differ because each edge's squared length
// is a divisor. Distances stay squared until the final root.
float Polygon(Vec p, const std::vector<Vec>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec e = v[j] - v[i], w = p - v[i];
        Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
        d = std::min(d, Dot(b, b));
        // Each edge crossed by the horizontal line from p towards one side flips the sign, so an
        // odd count means inside, whichever way round the points run.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(Vec p, Vec centre, float outer, float inner, int points) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is up when y runs down, so the first tip points upwards.
        float angle = static_cast<float>(M_PI) * i / points - static_cast<float>(M_PI) / 2;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return Polygon(p, v);
}

float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result stays below 1.
    return (h & 0xFFFFFF) / 16777216.f;
}

std::vector<uint8_t> Bitmap::ToRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& c = pixels_[i];
        uint8_t* p = &out[i * 4];
        p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
    }
    return out;
}

bool Bitmap::SaveRaw(const std::filesystem::path& file) const {
    std::vector<uint8_t> rgba = ToRgba8();
    auto header = eng::RawRgba::EncodeHeader(w_, h_);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
    // Closing first flushes the data, so a late write error still shows in the check.
    out.close();
    if (!out) std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}

}  // namespace gen
