#include "engine/text/TextOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/PixelLoop.h"

namespace eng {
namespace {

constexpr int kMaxRadius = 32;

struct Tap {
    int dx, dy;
    uint8_t weight;  // 255 inside the disc, less on its soft rim
};

// Worked out once per radius: every outlined text made in play (a new score) grows by the same few.
const std::vector<Tap>& DiscTaps(int radius) {
    thread_local std::array<std::vector<Tap>, kMaxRadius + 1> made;
    std::vector<Tap>& taps = made[static_cast<size_t>(radius)];
    if (!taps.empty()) return taps;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const double cover = std::clamp(radius + 1.0 - std::hypot(dx, dy), 0.0, 1.0);
            if (cover > 0) taps.push_back({dx, dy, static_cast<uint8_t>(std::lround(cover * 255))});
        }
    return taps;
}

// out = max(out, in * weight / 255) over one row: flat loops the compiler turns into vector code.
GAPRUSH_PIXEL_LOOP void MaxRow(const uint8_t* in, int n, uint8_t weight, uint8_t* out) {
    if (weight == 255) {
        for (int x = 0; x < n; ++x) out[x] = std::max(out[x], in[x]);
        return;
    }
    for (int x = 0; x < n; ++x) {
        const auto v = static_cast<uint8_t>((in[x] * weight + 127) / 255);
        out[x] = std::max(out[x], v);
    }
}

}  // namespace

CoveragePlane GrowCoverage(const CoveragePlane& in, int radius) {
    radius = std::clamp(radius, 0, kMaxRadius);
    CoveragePlane out;
    out.width = in.width + 2 * radius;
    out.height = in.height + 2 * radius;
    if (in.width <= 0 || in.height <= 0) {
        out.alpha.assign(static_cast<size_t>(std::max(0, out.width)) * std::max(0, out.height), 0);
        return out;
    }
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const Tap& tap : DiscTaps(radius)) {
        for (int y = 0; y < in.height; ++y) {
            const uint8_t* src = &in.alpha[static_cast<size_t>(y) * in.width];
            // Offsets stay within the radius, so the shifted row always lands inside the padded
            // output without bounds checks.
            uint8_t* dst = &out.alpha[static_cast<size_t>(y + radius + tap.dy) * out.width + radius + tap.dx];
            MaxRow(src, in.width, tap.weight, dst);
        }
    }
    return out;
}

}  // namespace eng
