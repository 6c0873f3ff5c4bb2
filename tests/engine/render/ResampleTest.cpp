// The picture scaler behind the scaled sprite copies, against a plain double-precision model of what it
// promises (the area average of premultiplied colour when shrinking, linear between the nearest pixels
// when growing, per axis), over shapes that take each of its paths: shrinking both ways, growing both
// ways, and one of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "engine/render/ScaledSpriteCache.h"

namespace {

// Weights of the source pixels for output pixel i along one axis.
std::vector<std::pair<int, double>> ModelTaps(int srcLen, int dstLen, int i) {
    const double scale = static_cast<double>(srcLen) / dstLen;
    std::vector<std::pair<int, double>> taps;
    if (scale >= 1) {
        const double lo = i * scale, hi = (i + 1) * scale;
        for (int j = static_cast<int>(std::floor(lo)); j < std::min(srcLen, static_cast<int>(std::ceil(hi)));
             ++j)
            taps.emplace_back(j, (std::min(hi, j + 1.0) - std::max(lo, double(j))) / scale);
        return taps;
    }
    const double centre = (i + 0.5) * scale - 0.5;
    const int a = static_cast<int>(std::floor(centre));
    if (a < 0) return {{0, 1.0}};
    if (a + 1 >= srcLen) return {{srcLen - 1, 1.0}};
    return {{a, 1 - (centre - a)}, {a + 1, centre - a}};
}

eng::Color ModelPixel(const eng::Image& from, int w, int h, int x, int y) {
    std::array<double, 4> sum{};  // premultiplied colour, alpha
    for (auto [sy, wy] : ModelTaps(from.height, h, y))
        for (auto [sx, wx] : ModelTaps(from.width, w, x)) {
            const eng::Color c = from.At(sx, sy);
            const double weight = wx * wy, a = c.a / 255.0;
            sum[0] += weight * c.r * a, sum[1] += weight * c.g * a, sum[2] += weight * c.b * a;
            sum[3] += weight * c.a;
        }
    if (sum[3] < 0.5) return {0, 0, 0, 0};
    const double a = sum[3] / 255.0;
    auto channel = [&](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v / a), 0l, 255l)); };
    return {channel(sum[0]), channel(sum[1]), channel(sum[2]), static_cast<uint8_t>(std::lround(sum[3]))};
}

eng::Image Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Mostly opaque or clear, as the art is, with soft edges between.
            const int kind = static_cast<int>(rng() % 4);
            const uint8_t a = kind == 0 ? 0 : kind == 1 ? static_cast<uint8_t>(rng() % 256) : 255;
            image.Set(
                x, y,
                {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), a});
        }
    return image;
}

TEST(ResampleTest, MatchesTheAreaAverageAndLinearModelWithinOneStep) {
    struct Shape {
        int sw, sh, dw, dh;
    };
    for (const Shape s : {Shape{40, 40, 20, 20}, Shape{37, 23, 11, 9}, Shape{9, 7, 31, 26},
                          Shape{30, 8, 12, 29}, Shape{8, 30, 29, 12}, Shape{5, 5, 5, 13}}) {
        SCOPED_TRACE(std::to_string(s.sw) + "x" + std::to_string(s.sh) + " -> " + std::to_string(s.dw) + "x" +
                     std::to_string(s.dh));
        const eng::Image from = Noise(s.sw, s.sh, static_cast<unsigned>(s.sw * 131 + s.dh));
        eng::Image to(s.dw, s.dh);
        eng::Resample(from, {0, 0, s.sw, s.sh}, to, {0, 0, s.dw, s.dh});
        int worst = 0;
        for (int y = 0; y < s.dh; ++y)
            for (int x = 0; x < s.dw; ++x) {
                const eng::Color got = to.At(x, y), want = ModelPixel(from, s.dw, s.dh, x, y);
                worst = std::max(worst, std::abs(got.a - want.a));
                // Colour under a nearly clear pixel is barely seen and carries little precision.
                if (want.a >= 16)
                    for (auto [g, m] : {std::pair{got.r, want.r}, {got.g, want.g}, {got.b, want.b}})
                        worst = std::max(worst, std::abs(g - m));
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(ResampleTest, FlatColourStaysExactlyFlatAtAnyOpacity) {
    for (const eng::Color c :
         {eng::Color{200, 100, 50, 255}, eng::Color{200, 100, 50, 128}, eng::Color{7, 250, 3, 1}}) {
        const eng::Image from(33, 17, c);
        for (auto [w, h] : {std::pair{16, 8}, {70, 40}, {10, 50}}) {
            eng::Image to(w, h);
            eng::Resample(from, {0, 0, 33, 17}, to, {0, 0, w, h});
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(to.At(x, y), c) << x << "," << y << " at " << w << "x" << h;
        }
    }
}

TEST(ResampleTest, ClearPixelsDoNotDarkenTheEdgesTheyAreAveragedWith) {
    eng::Image from(4, 1);
    from.Set(0, 0, {255, 255, 255, 255});
    from.Set(1, 0, {255, 255, 255, 255});  // the rest is clear black
    eng::Image to(2, 1);
    eng::Resample(from, {0, 0, 4, 1}, to, {0, 0, 2, 1});
    EXPECT_EQ(to.At(0, 0), (eng::Color{255, 255, 255, 255}));
    EXPECT_EQ(to.At(1, 0), (eng::Color{0, 0, 0, 0}));
    eng::Image half(2, 1);
    eng::Resample(from, {1, 0, 2, 1}, half, {0, 0, 1, 1});
    EXPECT_EQ(half.At(0, 0), (eng::Color{255, 255, 255, 128}));  // white at half opacity, not grey
}

}  // namespace
