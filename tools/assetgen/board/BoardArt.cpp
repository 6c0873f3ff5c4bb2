#include "board/BoardArt.h"

#include <cmath>

#include "draw/Block.h"
#include "draw/Icon.h"

namespace gen {
namespace {

constexpr int kCellW = 262, kCellH = 143;  // a row cell in reference pixels
// Patterns multiply uv.x by this ratio, about 1.83, so that marks keep their proportions on the
// wide cell. The cast must come before the division, since 262 / 143 in integers is 1.
constexpr float kAspect = static_cast<float>(kCellW) / kCellH;

// Smooth 0..1 band from a periodic value in -1..1 (anti-aliased by the supersampling).
float Band(float wave, float threshold = 0.2f) {
    // The step is 0.24 wide and centred on the threshold: with 0.2, waves below 0.08 give 0 and
    // above 0.32 give 1. A higher threshold makes the marks thinner.
    return Smoothstep(threshold - 0.12f, threshold + 0.12f, wave);
}

// Lighter pattern marks over a slightly darkened face, so the marks read on any kind colour.
float Marks(float amount) {
    // Maps 0 to -0.35 and 1 to 1, so the gaps between marks are pushed darker instead of being
    // left at the face colour.
    return -0.35f + 1.35f * amount;
}

// Size, grey face and rim are the same for each cell, so the pattern is the only thing that tells
// them apart.
Bitmap KindCell(float (*pattern)(Vec)) {
    BlockLook look;
    look.face = {0.78f, 0.78f, 0.80f, 1};
    look.rim = {0.42f, 0.42f, 0.46f, 1};
    look.detail = pattern;
    return DrawBlock(kCellW, kCellH, look);
}

Bitmap Glow(int w, int h, float core, float soft) {
    Bitmap b(w, h);
    b.Paint(
        [&](Vec p) {
            // `core` is half the thickness of the solid line, and `soft` is the distance over
            // which the glow falls to 1/e. With h 16, core 1.5 and soft 2.5, the alpha is about
            // 0.07 at the top and bottom edges, so no hard border shows.
            float dy = std::abs(p.y - h / 2.f);
            // Both ends fade in over 0.6 of the height, which is 9.6 pixels for a height of 16.
            float ends = Smoothstep(0, h * 0.6f, std::min(p.x, w - p.x));
            float a = (dy < core ? 1.f : std::exp(-(dy - core) / soft)) * ends;
            Rgba c = Mix({1, 1, 1, 1}, {1, 0.85f, 0.85f, 1}, Smoothstep(0, core * 2, dy));
            return WithAlpha(c, a);
        },
        2);
    return b;
}

Bitmap Capsule(int w, int h, Rgba top, Rgba bottom, Rgba edge) {
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        // The corner radius equals the half height, so the ends are full half circles. One pixel
        // stays free around the shape.
        float d = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 1, h / 2.f - 1}, h / 2.f - 1);
        if (d <= 0) c = edge;
        if (d <= -2) c = Over(Mix(top, bottom, p.y / h), c);
        return c;
    });
    return b;
}

// The TV column cursor: a thick ring round the chosen column's launch pad, seen from a sofa. A bright
// yellow band between two dark rims stands out on every skin's board, light or dark.
Bitmap Cursor() {
    const int w = 250, h = 120;
    const Rgba yellow{1, 0.84f, 0.2f, 1}, ink{0.07f, 0.06f, 0.12f, 1};
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        const float d = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 10, h / 2.f - 10}, 28);
        Rgba c;
        if (d > 0 && d < 10) c = WithAlpha(yellow, 0.5f * Smoothstep(10, 0, d));
        if (d <= 0 && d > -24) c = ink;
        if (d <= -5 && d > -19) c = yellow;
        return c;
    });
    return b;
}

Bitmap Launcher() {
    const int w = 200, h = 80;
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        float pad = Box(p, {w / 2.f, h * 0.62f}, {w / 2.f - 10, h * 0.26f}, 20);
        if (pad < 8) c = {0, 0, 0, 0.25f * Smoothstep(8, 0, pad)};
        // The pad starts at 0.36 h and is 0.52 h tall, which follows from its centre at 0.62 h and
        // half height of 0.26 h. Moving the pad means updating this gradient too.
        if (pad <= 0) c = Over(Mix({1, 1, 1, 0.5f}, {1, 1, 1, 0.18f}, (p.y - h * 0.36f) / (h * 0.52f)), c);
        if (pad <= 0 && pad > -3) c = Over({1, 1, 1, 0.7f}, c);
        // An upward chevron: this is where blocks leave from.
        float arrow =
            Polyline(p, {{w / 2.f - 26, h * 0.44f}, {w / 2.f, h * 0.14f}, {w / 2.f + 26, h * 0.44f}}, 6);
        if (arrow <= 0) c = Over({1, 1, 1, 0.85f}, c);
        return c;
    });
    return b;
}

Bitmap ShootLine() {
    const int w = 512, h = 24;
    Bitmap b(w, h);
    b.Paint(
        [&](Vec p) {
            float dy = std::abs(p.y - h / 2.f);
            // Dashes are 20 pixels on and 12 off. The width of 512 holds exactly 16 periods, so
            // copies laid end to end continue the rhythm; keep the width a multiple of 32.
            float dash = std::fmod(p.x, 32.f) < 20 ? 1.f : 0.f;
            float core = Smoothstep(3.5f, 2.f, dy) * dash;
            // The glow ignores the dashes, so the gaps stay faintly lit. On a dash the sum reaches
            // 1.15 at the centre, hence the clamp below.
            float glow = std::exp(-dy / 4) * 0.35f;
            return Rgba{1, 0.55f, 0.5f, std::min(1.f, core * 0.8f + glow)};
        },
        2);
    return b;
}

Bitmap Flash() {
    const int s = 128;
    Bitmap b(s, s);
    b.Paint(
        [&](Vec p) {
            float r = Length(p - Vec{s / 2.f, s / 2.f}) / (s / 2.f);
            // The ring peaks at 0.78 of the half size, about 50 pixels from the centre, and has
            // dropped below 0.01 at r = 1, so the sprite's border does not cut it visibly.
            float ring = std::exp(-std::pow((r - 0.78f) / 0.1f, 2.f));
            float core = std::max(0.f, 1 - r) * 0.5f;
            return Rgba{1, 1, 1, std::min(1.f, ring + core * core)};
        },
        2);
    return b;
}

Bitmap Spark() {
    const int s = 64;
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Vec q = p - Vec{s / 2.f, s / 2.f};
        float star = Star(p, {s / 2.f, s / 2.f}, 28, 7, 4);
        // The glow has faded to under 0.02 by the nearest edge, 32 pixels out, so the square
        // outline stays invisible.
        float glow = std::exp(-Length(q) / 9) * 0.6f;
        Rgba c{1, 1, 1, glow};
        if (star <= 0) c = Over({1, 1, 1, 1}, c);
        return c;
    });
    return b;
}

// The backdrop of the game screen's top bar: deep night blue that hides the rows scrolling in behind the
// counters, fading out below them so the board's top edge stays soft.
Bitmap HudShade() {
    // Colour depends on y alone, so a strip 8 pixels wide is enough and can be stretched sideways
    // without visible change.
    const int w = 8, h = 256;
    const float solidTo = h * 0.74f;
    Bitmap b(w, h);
    b.Paint(
        [&](Vec p) {
            // The gradient ends at solidTo, about y 189, and the clamp holds its last colour
            // through the fade below. Alpha is then 0.93 down to that line and falls to 0 at the
            // bottom.
            Rgba c = Mix(Hex(0x0B0E2A), Hex(0x161B46), std::min(1.f, p.y / solidTo));
            c.a = 0.93f * Smoothstep(static_cast<float>(h), solidTo, p.y);
            // A faint light edge where the solid part ends.
            const float edge = std::exp(-std::pow((p.y - solidTo) / 3.f, 2.f));
            return Over(Rgba{0.55f, 0.62f, 1, 0.22f * edge}, c);
        },
        1);
    return b;
}

// The badge behind the skill and debuff markers: a dark rounded capsule with a light rim, tinted by
// nothing (the screen puts the coloured pieces on top).
Bitmap Badge() {
    const int w = 160, h = 96;
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        // The shadow is the same capsule moved down 4 pixels, so it shows mainly along the lower
        // side.
        const float shadow = Box(p, {w / 2.f, h / 2.f + 4}, {w / 2.f - 6, h / 2.f - 8}, h / 2.f - 8);
        if (shadow < 5) c = {0, 0, 0, 0.35f * Smoothstep(5, -3, shadow)};
        const float d = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 6, h / 2.f - 8}, h / 2.f - 8);
        if (d <= 0) c = Over(Rgba{1, 1, 1, 0.85f}, c);
        // The body starts 3 pixels inside the edge and leaves the light shape beneath it visible
        // as a rim.
        if (d <= -3) c = Over(Mix(Hex(0x262C66, 0.94f), Hex(0x12163A, 0.94f), p.y / h), c);
        return c;
    });
    return b;
}

}  // namespace

float StripesPattern(Vec uv) {
    float x = uv.x * kAspect;
    // x + uv.y is constant along a diagonal, which turns the sine into slanted stripes, 2.6 of
    // them per unit.
    return Marks(Band(std::sin(2 * static_cast<float>(M_PI) * (x + uv.y) * 2.6f), 0.25f));
}

float DotsPattern(Vec uv) {
    Vec q{uv.x * kAspect * 4.2f, uv.y * 4.2f};
    // Position relative to the cell's centre, from -0.5 to 0.5 on both axes, so a single distance
    // test draws a dot in each cell.
    Vec cell{q.x - std::floor(q.x) - 0.5f, q.y - std::floor(q.y) - 0.5f};
    // Offset every other row, like a honeycomb.
    if (static_cast<int>(std::floor(q.y)) % 2 != 0) {
        // Shifts the row by half a cell: q.x = 2 lies on a cell border in even rows and at a dot's
        // centre in odd ones. Testing != 0 also works for negative rows, whose remainder is -1.
        cell.x = q.x + 0.5f - std::floor(q.x + 0.5f) - 0.5f;
    }
    return Marks(Smoothstep(0.3f, 0.22f, Length(cell)));
}

float WavesPattern(Vec uv) {
    float x = uv.x * kAspect;
    // Bends the height before the bands are cut, so neighbouring bands follow the same curve and
    // keep their vertical spacing.
    float y = uv.y + 0.07f * std::sin(2 * static_cast<float>(M_PI) * x * 1.6f);
    return Marks(Band(std::sin(2 * static_cast<float>(M_PI) * y * 3.2f), 0.35f));
}

float ChevronsPattern(Vec uv) {
    float x = uv.x * kAspect * 2.2f;
    // The absolute value forms a zigzag from 0.5 to 0 and back in each column. It has the same
    // value on both sides of a column border, so the chevrons join without a break.
    float k = uv.y * 2.4f + std::abs(x - std::floor(x) - 0.5f) * 1.1f;
    return Marks(Band(std::sin(2 * static_cast<float>(M_PI) * k), 0.3f));
}

void AddBoardSprites(AtlasPacker& ui) {
    ui.Add("Board/Cell/Stripes", KindCell(StripesPattern));
    ui.Add("Board/Cell/Dots", KindCell(DotsPattern));
    ui.Add("Board/Cell/Waves", KindCell(WavesPattern));
    ui.Add("Board/Cell/Chevrons", KindCell(ChevronsPattern));
    const Rgba gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    // Layers run from back to front: the gold disc, a thin darker ring inside its edge, then the
    // star.
    ui.Add("Coin", DrawIcon(96, {{[](Vec p) {
                                      return Circle(p, {0, 0}, 0.8f);
                                  },
                                  gold, amber},
                                 {[](Vec p) {
                                      return Ring(p, {0, 0}, 0.56f, 0.05f);
                                  },
                                  Hex(0xE69500), Hex(0xC77800), false},
                                 {[](Vec p) {
                                      return Star(p, {0, 0.02f}, 0.36f, 0.16f, 5);
                                  },
                                  Hex(0xFFF4B8), gold, false}}));
    ui.Add("RedLine", Glow(256, 16, 1.5f, 2.5f));
    ui.Add("HitTimer", Capsule(128, 16, Hex(0xFFF6C8), Hex(0xFFC83D), Hex(0x8A5A00, 0.8f)));
    ui.Add("Cursor", Cursor());
    ui.Add("Board/Launcher", Launcher());
    ui.Add("Board/ShootLine", ShootLine());
    ui.Add("Board/Flash", Flash());
    ui.Add("Board/Spark", Spark());
    ui.Add("Board/HudShade", HudShade());
    ui.Add("Board/Badge", Badge(), std::array<int, 4>{44, 40, 44, 40});
}

}  // namespace gen
