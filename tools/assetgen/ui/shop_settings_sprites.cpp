// Coin pack pictures grow with the pack: two coins, a stack, a pile, a sack and a chest. The card frames
// and glows come in six hues that repeat along the shop's list. Switches read on/off by colour and by the
// knob's side, so they do not rely on colour alone; the rules' row samples carry the same patterns as the
// board's coloured rows (double ring, stripes, wave, arrows).
#include "ui/shop_settings_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/Icon.h"

namespace gen {
namespace {

using V = std::vector<Vec>;

// Entry i colours both the card frame and the glow of the same index, so reordering changes the
// two together. The loop in AddShopSettingsSprites runs over exactly these six entries.
constexpr uint32_t kHues[6] = {0x4FA3FF, 0x4CC94A, 0xFFB23D, 0xB57CFF, 0xFF6B8A, 0x2EC4B6};

// A coin lying at a slight tilt in icon space: an elliptical face over a darker rim, with a star.
struct Coin {
    // Centre of the upper face in icon space, with y growing downwards; the rim hangs below it.
    Vec c;
    // Half the coin's width; the face's half height is this times the squash factor.
    float r;
};

// Returns the colour of one point, transparent where no coin lies. Later coins cover earlier ones,
// so callers list a stack from the bottom up and front coins last.
Rgba CoinPile(Vec q, const std::vector<Coin>& coins) {
    Rgba out;
    const float squash = 0.55f, thick = 0.09f;
    for (const Coin& coin : coins) {
        // Dividing by both half axes turns the tilted ellipse into a unit circle, so the tests
        // below work alike for coins of different size.
        Vec d{(q.x - coin.c.x) / coin.r, (q.y - coin.c.y) / (coin.r * squash)};
        Vec rimD{(q.x - coin.c.x) / coin.r, (q.y - coin.c.y - thick) / (coin.r * squash)};
        // The rim is the same ellipse moved down by the thickness, plus the strip that joins the
        // two at full width. For a coin at y 0.38 with radius 0.42 the strip covers y 0.38 to 0.47
        // and the lower ellipse ends near 0.70.
        bool inFace = Length(d) <= 1,
             inRim = Length(rimD) <= 1 || (std::abs(d.x) <= 1 && q.y >= coin.c.y && q.y <= coin.c.y + thick);
        if (inRim && !inFace) out = Over(Hex(0xC77800), out);
        if (Length(rimD) <= 1.04f && Length(rimD) > 1 && !inFace) out = Over(Hex(0x7A4300), out);
        if (inFace) {
            Rgba face = Mix(Hex(0xFFF2A0), Hex(0xFFC21F), (d.y + 1) / 2);
            // The order matters: the bevel is set from 0.9 outwards, then the dark outline
            // replaces its outer part from 0.97.
            if (Length(d) > 0.9f) face = Hex(0xE69500);
            if (Length(d) > 0.97f) face = Hex(0x8A5200);
            Vec s{d.x, d.y};
            // Testing the star in the normalised space squashes it with the face, so it seems to
            // lie flat on the coin.
            if (Star(s, {0, 0.02f}, 0.5f, 0.22f, 5) <= 0) face = Mix(face, Hex(0xFFFBE0), 0.6f);
            out = Over(face, out);
        }
    }
    return out;
}

// Layers go down in a fixed order: ground shadow, back shape, coins, front shape. That order lets
// a sack stand behind its coins and a chest front hide the lower part of its hoard. Either shape
// may be left out, which leaves just shadow and coins.
Bitmap CoinArt(int size, const std::vector<Coin>& coins, const Sdf& backShape = {}, Rgba backTop = {},
               Rgba backBottom = {}, const Sdf& frontShape = {}, Rgba frontTop = {}, Rgba frontBottom = {}) {
    Bitmap b(size, size);
    const float scale = 2.f / size;
    b.Paint([&](Vec px) {
        // Maps pixels 0 to size onto -1 to 1, so the coordinates of shapes and coins do not depend
        // on the bitmap size.
        Vec q{px.x * scale - 1, px.y * scale - 1};
        Rgba c;
        // Soft shadow on the ground.
        float ground = Length({q.x / 0.85f, (q.y - 0.78f) / 0.14f}) - 1;
        if (ground < 0.3f) c = {0, 0, 0, 0.25f * Smoothstep(0.3f, -0.4f, ground)};
        auto part = [&](const Sdf& shape, Rgba top, Rgba bottom) {
            // A shape left at its default is empty and must not be called.
            if (!shape) return;
            float d = shape(q);
            // The dark tone is laid over the shape grown by 0.04; the fill then covers the inside,
            // so just an outline remains.
            if (d <= 0.04f) c = Over(Shade(bottom, 0.45f), c);
            if (d <= 0) {
                Rgba fill = Mix(top, bottom, (q.y + 1) / 2);
                // Looks 0.06 further up: if that point is outside, this one lies just under a top
                // edge and is lit. On the chest, whose top is at y -0.02, the lit strip runs down
                // to about 0.04.
                if (shape({q.x, q.y - 0.06f}) > 0) fill = Shade(fill, 1.3f);
                c = Over(fill, c);
            }
        };
        part(backShape, backTop, backBottom);
        c = Over(CoinPile(q, coins), c);
        part(frontShape, frontTop, frontBottom);
        return c;
    });
    return b;
}

void AddCoinPacks(AtlasPacker& atlas) {
    const int s = 168;
    atlas.Add("i_shopcoin_0", CoinArt(s, {{{-0.28f, 0.38f}, 0.42f}, {{0.26f, 0.22f}, 0.42f}}));
    std::vector<Coin> stack;
    // Each coin is 0.17 higher than the last and 0.09 thick, so a crescent 0.08 high of the lower
    // face stays visible in front and the coins can be told apart.
    for (int i = 0; i < 4; ++i) stack.push_back({{-0.05f, 0.5f - i * 0.17f}, 0.5f});
    stack.push_back({{0.5f, 0.52f}, 0.34f});
    atlas.Add("i_shopcoin_1", CoinArt(s, stack));
    std::vector<Coin> pile;
    for (int i = 0; i < 3; ++i) pile.push_back({{-0.42f, 0.55f - i * 0.15f}, 0.36f});
    // This taller column follows the left one and so overlaps it. Its top coin sits at 0.55 - 4 *
    // 0.15 = -0.05. The two small loose coins come last, in front of both columns.
    for (int i = 0; i < 5; ++i) pile.push_back({{0.12f, 0.55f - i * 0.15f}, 0.4f});
    pile.push_back({{0.6f, 0.58f}, 0.3f});
    pile.push_back({{-0.1f, 0.74f}, 0.3f});
    atlas.Add("i_shopcoin_2", CoinArt(s, pile));
    // A sack tied at the neck, coins spilling in front.
    auto sack = [](Vec q) {
        // A normalised ellipse: zero on its edge, but not in icon units away from it.
        float body = Length({q.x / 0.72f, (q.y - 0.22f) / 0.62f}) - 1;
        float neck = Box(q, {0, -0.46f}, {0.2f, 0.14f}, 0.06f);
        float top = Polygon(q, V{{-0.38f, -0.82f}, {0.38f, -0.82f}, {0.16f, -0.52f}, {-0.16f, -0.52f}});
        // The factor 0.6 brings the body's value closer to icon units, near its half axes of 0.72
        // and 0.62, so the 0.04 outline gets a similar width as on the neck and top. It does not
        // move the body's edge, since zero stays zero.
        return Union(Union(body * 0.6f, neck), top);
    };
    // The sack is the back shape, so the coins lie before it; the star on its belly is the front
    // shape and is drawn last.
    atlas.Add("i_shopcoin_3",
              CoinArt(
                  s, {{{-0.5f, 0.66f}, 0.3f}, {{0.52f, 0.7f}, 0.28f}, {{0.06f, 0.78f}, 0.26f}}, sack,
                  Hex(0xE0B27A), Hex(0xA86B34),
                  [](Vec q) {
                      return Star(q, {0, 0.2f}, 0.26f, 0.11f, 5);
                  },
                  Hex(0xFFE27A), Hex(0xF0A000)));
    // An open chest brimming with coins.
    std::vector<Coin> hoard;
    // The second row is 0.14 higher and shifted by 0.16, about half a coin step, so its coins sit
    // over the gaps of the first.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
            hoard.push_back({{-0.5f + i * 0.33f + row * 0.16f, -0.12f - row * 0.14f}, 0.24f});
    auto lid = [](Vec q) { return Box(q, {0, -0.42f}, {0.8f, 0.2f}, 0.2f); };
    // The front's top edge is at y -0.02, while the first row of coins reaches down to about 0.10,
    // so the chest hides their lower edges and they seem to lie inside.
    auto chest = [](Vec q) { return Box(q, {0, 0.36f}, {0.84f, 0.38f}, 0.1f); };
    Bitmap chestArt(s, s);
    {
        Bitmap back =
            CoinArt(s, hoard, lid, Hex(0xC2773A), Hex(0x7A3F18), chest, Hex(0xD98A45), Hex(0x8A4A1E));
        chestArt.Blit(back, 0, 0);
        // Gold bands and the lock over the chest front.
        const float scale = 2.f / s;
        // Runs after the blit because the bands and the lock belong on top of the finished chest;
        // elsewhere it returns the empty colour.
        chestArt.Paint([&](Vec px) {
            // The same mapping as in CoinArt, so the bands can reuse the chest's centre y of 0.36
            // and half height of 0.38.
            Vec q{px.x * scale - 1, px.y * scale - 1};
            Rgba c;
            float bands =
                Union(Box(q, {-0.5f, 0.36f}, {0.08f, 0.38f}), Box(q, {0.5f, 0.36f}, {0.08f, 0.38f}));
            if (bands <= 0) c = Mix(Hex(0xFFE27A), Hex(0xE09000), (q.y - 0) / 0.8f);
            float lock = Box(q, {0, 0.3f}, {0.14f, 0.16f}, 0.04f);
            if (lock <= 0.03f) c = Hex(0x7A4300);
            if (lock <= 0) c = Mix(Hex(0xFFF0A0), Hex(0xF0A000), (q.y - 0.14f) / 0.32f);
            return c;
        });
    }
    atlas.Add("i_shopcoin_4", std::move(chestArt));
}

// A pack cell's card: a rim of the hue around a light face tinted with it (9-slice).
Bitmap CardFrame(uint32_t hue) {
    // The outer box is inset 6 by 10 pixels and the inner one 16 by 20, so the rim is 10 wide on
    // each side. The inner radius is smaller by the same 10 (24 against 34), which keeps the rim
    // even round the corners. Change inset and radius together.
    const int w = 160, h = 200;
    Bitmap b(w, h);
    Rgba rim = Hex(hue), face = Mix(Hex(0xFFFFFF), Hex(hue), 0.12f);
    b.Paint([&](Vec p) {
        Rgba c;
        // Centred 5 pixels lower than the card and slightly taller, the shadow ends at y 197 while
        // the card ends at 190, so it shows mainly below.
        float shadow = Box(p, {w / 2.f, h / 2.f + 5}, {w / 2.f - 6, h / 2.f - 8}, 34);
        if (shadow < 4) c = {0, 0, 0, 0.25f * Smoothstep(4, -4, shadow)};
        float outer = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 6, h / 2.f - 10}, 34);
        if (outer <= 0) c = Over(Mix(Shade(rim, 1.2f), Shade(rim, 0.8f), p.y / h), c);
        if (outer <= 0 && outer > -3) c = Over(Shade(rim, 0.5f), c);
        float inner = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 16, h / 2.f - 20}, 24);
        if (inner <= 0) c = Over(Mix(face, Shade(face, 0.94f), p.y / h), c);
        return c;
    });
    return b;
}

// The glow behind a pack's picture: a soft disc of the hue with a ring of rays.
Bitmap Glow(uint32_t hue) {
    const int s = 160;
    Bitmap b(s, s);
    Rgba colour = Shade(Hex(hue), 1.25f);
    b.Paint([&](Vec p) {
        Vec q{p.x - s / 2.f, p.y - s / 2.f};
        float r = Length(q) / (s / 2.f);
        float a = std::atan2(q.y, q.x);
        // The cosine peaks twelve times in a full turn, giving twelve rays with values from 0 to
        // 1.
        float rays = 0.5f + 0.5f * std::cos(a * 12);
        // The disc fades out towards r = 1, so the bitmap's corners stay clear. The ray term is
        // also zero within r = 0.2, which keeps the centre smooth. The weights add up to 0.8 at
        // most, so the 0.85 cap matters just when they are raised.
        float alpha = 0.55f * Smoothstep(1, 0.2f, r) +
                      0.25f * rays * Smoothstep(1, 0.5f, r) * Smoothstep(0.2f, 0.5f, r);
        return WithAlpha(colour, std::min(alpha, 0.85f));
    });
    return b;
}

Bitmap Switch(bool on) {
    const int w = 176, h = 96;
    Bitmap b(w, h);
    Rgba track = on ? Hex(0x4CC94A) : Hex(0xA4ACB8);
    // The knob's centre is half the height from its end: x 128 for on, 48 for off.
    const float knobX = on ? w - h / 2.f : h / 2.f;
    b.Paint([&](Vec p) {
        Rgba c;
        float shadow = Box(p, {w / 2.f, h / 2.f + 3}, {w / 2.f - 4, h / 2.f - 6}, h / 2.f - 6);
        if (shadow < 3) c = {0, 0, 0, 0.25f * Smoothstep(3, -3, shadow)};
        // The corner radius equals the half height of 42, which makes the track a pill.
        float body = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 4, h / 2.f - 6}, h / 2.f - 6);
        if (body <= 0) c = Over(Mix(Shade(track, 0.8f), Shade(track, 1.15f), p.y / h), c);
        if (body <= 0 && body > -3) c = Over(Shade(track, 0.5f), c);
        // The knob, lit from above.
        float knob = Circle(p, {knobX, h / 2.f}, h / 2.f - 12);
        if (knob < 3) c = Over({0, 0, 0, 0.2f * Smoothstep(3, -1, knob)}, c);
        if (knob <= 0) c = Over(Mix(Hex(0xFFFFFF), Hex(0xDDE3EA), p.y / h), c);
        // A mark on the free side: a bar for on, a ring for off.
        const float markX = on ? h / 2.f + 6 : w - h / 2.f - 6;
        // The bar is centred at x 54 and the ring at 122, clear of the knob, which covers 92 to
        // 164 when on and 12 to 84 when off.
        float mark = on ? Box(p, {markX, h / 2.f}, {4, 16}, 3) : Ring(p, {markX, h / 2.f}, 13, 3.5f);
        if (mark <= 0) c = Over({1, 1, 1, 0.9f}, c);
        return c;
    });
    return b;
}

// Draws four 64-pixel cells in one row; the third is left as a faint outlined hole. The pattern
// number picks the mark on the other three, and a number outside 0 to 3 gives plain blocks.
Bitmap RowSample(uint32_t hue, int pattern) {
    const int w = 256, h = 64, gap = 2;
    Bitmap b(w, h);
    Rgba face = Hex(hue);
    const float cell = w / 4.f;
    b.Paint([&](Vec p) {
        Rgba c;
        // The clamp keeps a point on the right edge in the last cell: x = 256 would otherwise give
        // column 4.
        int col = std::clamp(static_cast<int>(p.x / cell), 0, 3);
        if (col == gap) {
            float hole = Box(p, {cell * (col + 0.5f), h / 2.f}, {cell / 2 - 5, h / 2.f - 5}, 12);
            if (hole <= 0 && hole > -3) c = {1, 1, 1, 0.55f};
            return c;
        }
        Vec centre{cell * (col + 0.5f), h / 2.f};
        float d = Box(p, centre, {cell / 2 - 4, h / 2.f - 4}, 14);
        if (d > 0) return c;
        Rgba fill = Mix(Shade(face, 1.3f), Shade(face, 0.85f), p.y / h);
        // Coordinates relative to the cell's centre, so the pattern starts afresh in each cell.
        Vec l{p.x - centre.x, p.y - centre.y};
        bool mark = false;
        if (pattern == 0) mark = Ring(l, {0, 0}, 14, 3) <= 0 || Ring(l, {0, 0}, 6, 2.5f) <= 0;
        // The 200 keeps the argument positive, as fmod keeps the sign of its input. A sum of -20
        // becomes 180, remainder 4, marked; without the offset each negative sum would pass the
        // test and half the cell would turn white.
        if (pattern == 1) mark = std::fmod(l.x + l.y + 200, 16.f) < 5;
        if (pattern == 2) mark = std::abs(l.y - 6 * std::sin(l.x * 0.25f)) < 3;
        if (pattern == 3)
            mark = Polyline(l, {{-14, -8}, {-22, 0}, {-14, 8}}, 2.5f) <= 0 ||
                   Polyline(l, {{14, -8}, {22, 0}, {14, 8}}, 2.5f) <= 0 ||
                   Segment(l, {-20, 0}, {20, 0}, 2.5f) <= 0;
        if (mark) fill = Mix(fill, Hex(0xFFFFFF), 0.55f);
        // Set after the mark, so stripes and waves do not cut through the dark edge.
        if (d > -3) fill = Shade(face, 0.5f);
        return Over(fill, c);
    });
    return b;
}

Bitmap EnergySample() {
    const int w = 256, h = 64;
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        float body = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 4, h / 2.f - 14}, h / 2.f - 14);
        if (body <= 0) c = Over(Hex(0x0E1024), c);
        float track = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 8, h / 2.f - 18}, h / 2.f - 18);
        if (track <= 0) c = Over(Mix(Hex(0x1B1F3F), Hex(0x2D335E), p.y / h), c);
        // The fill stops in a straight cut at x = 174. The spark is centred on that cut and covers
        // it from about y 12 to 47, more than the track's 18 to 46, so the cut does not show. Both
        // use the factor 0.68 and must move together.
        if (track <= 0 && p.x < w * 0.68f) c = Over(Mix(Hex(0xFFF07A), Hex(0xFF9800), p.y / h), c);
        float spark = Polygon(p, V{{w * 0.68f + 4, 6},
                                   {w * 0.68f - 14, 34},
                                   {w * 0.68f - 2, 34},
                                   {w * 0.68f - 8, 58},
                                   {w * 0.68f + 14, 28},
                                   {w * 0.68f + 2, 28}});
        if (spark <= 1.5f) c = Over(Hex(0x9A5200), c);
        if (spark <= 0) c = Over(Hex(0xFFF7C0), c);
        return c;
    });
    return b;
}

// The red warning line across the board, with the arrow of a push back up.
Bitmap RedLineSample() {
    const int w = 256, h = 64;
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        const float lineY = h * 0.68f;
        const float glow = std::abs(p.y - lineY);
        if (glow < 7) c = Over(Rgba{1.f, 0.2f, 0.2f, 0.3f * (1 - glow / 7)}, c);
        // Dashes of 16 pixels with gaps of 8.
        if (glow < 2.5f && std::fmod(p.x, 24.f) < 16) c = Over(Hex(0xE8262E), c);
        float arrow = Polyline(p, {{w / 2.f - 16, 26}, {w / 2.f, 10}, {w / 2.f + 16, 26}}, 3.5f);
        float shaft = Segment(p, {w / 2.f, 12}, {w / 2.f, lineY - 8}, 3.5f);
        // Outline and fill use the smaller of both distances, so arrowhead and shaft merge without
        // a dark line where they meet. The shaft's outline ends near y 40.5, just above the red
        // line's upper edge at about 41.
        if (std::min(arrow, shaft) <= 1.5f) c = Over(Hex(0x7A1016), c);
        if (std::min(arrow, shaft) <= 0) c = Over(Hex(0xFF8A8A), c);
        return c;
    });
    return b;
}

void AddSettingsIcons(AtlasPacker& atlas) {
    const Rgba white = Hex(0xFFFFFF), mist = Hex(0xD8E6FF), red = Hex(0xFF7A7A), redEdge = Hex(0xE0262E);
    auto cross = [](Vec p) {
        return Union(Segment(p, {0.34f, 0.1f}, {0.86f, 0.62f}, 0.09f),
                     Segment(p, {0.34f, 0.62f}, {0.86f, 0.1f}, 0.09f));
    };
    auto note = [](Vec p) {
        float heads = Union(Circle(p, {-0.5f, 0.44f}, 0.22f), Circle(p, {0.24f, 0.3f}, 0.22f));
        float stems = Union(Segment(p, {-0.3f, 0.44f}, {-0.3f, -0.58f}, 0.07f),
                            Segment(p, {0.44f, 0.3f}, {0.44f, -0.72f}, 0.07f));
        // The beam runs from x -0.37 to 0.51, the outer sides of the two stems (their centres plus
        // or minus 0.07), so it ends flush with them.
        float beam = Polygon(p, V{{-0.37f, -0.52f}, {0.51f, -0.8f}, {0.51f, -0.54f}, {-0.37f, -0.26f}});
        return Union(Union(heads, stems), beam);
    };
    atlas.Add("icon_music_off", DrawIcon(128, {{note, Hex(0xC9D2DE), Hex(0x9AA8B8)}, {cross, red, redEdge}}));
    auto bell = [](Vec p) {
        float dome = Union(Circle(p, {0, -0.16f}, 0.5f), Box(p, {0, 0.16f}, {0.5f, 0.3f}));
        float rim = Box(p, {0, 0.46f}, {0.72f, 0.1f}, 0.08f);
        float knob = Circle(p, {0, -0.7f}, 0.11f);
        // The term p.y - 0.46 is a half plane that keeps what lies above y 0.46, giving the dome a
        // flat base in the middle of the rim.
        return Union(Union(Intersect(dome, p.y - 0.46f), rim), knob);
    };
    auto clapper = [](Vec p) { return Circle(p, {0, 0.66f}, 0.14f); };
    // The clapper is listed before the bell, so the rim covers its top and it seems to hang from
    // inside.
    atlas.Add("icon_bell_on",
              DrawIcon(128, {{clapper, Hex(0xFFD45C), Hex(0xE09000)}, {bell, Hex(0xFFEE7A), Hex(0xFFA800)}}));
    atlas.Add("icon_bell_off", DrawIcon(128, {{clapper, Hex(0xC9D2DE), Hex(0x9AA8B8)},
                                              {bell, Hex(0xE4EAF0), Hex(0x9AA8B8)},
                                              {[](Vec p) {
                                                   return Segment(p, {-0.78f, -0.78f}, {0.78f, 0.78f}, 0.09f);
                                               },
                                               red, redEdge}}));
    atlas.Add(
        "icon_globe",
        DrawIcon(
            128,
            {{[](Vec p) {
                  return Circle(p, {0, 0}, 0.8f);
              },
              Hex(0x8FD8FF), Hex(0x2A8FE0)},
             {[](Vec p) {
                  // Dividing x by 0.42 narrows the circle to an ellipse, 0.34 to each side, seen
                  // as a meridian. Multiplying the result by 0.42 makes up for the stretched
                  // distances.
                  float meridian = Ring({p.x / 0.42f, p.y}, {0, 0}, 0.8f, 0.07f) * 0.42f;
                  float equator = Box(p, {0, 0}, {0.8f, 0.04f});
                  float lat = Union(Box(p, {0, -0.4f}, {0.68f, 0.035f}), Box(p, {0, 0.4f}, {0.68f, 0.035f}));
                  float axis = Box(p, {0, 0}, {0.035f, 0.8f});
                  // Clips the lines to the globe: the meridian's band reaches 0.87 at the poles
                  // and would stick out beyond the radius of 0.8.
                  return Intersect(Union(Union(meridian, equator), Union(lat, axis)),
                                   Circle(p, {0, 0}, 0.8f));
              },
              Hex(0xE8F8FF), Hex(0xBDE8FF), false}}));
    atlas.Add("icon_ticket", DrawIcon(128, {{[](Vec p) {
                                                 float body = Box(p, {0, 0}, {0.86f, 0.5f}, 0.1f);
                                                 return Subtract(
                                                     Subtract(body, Circle(p, {-0.86f, 0}, 0.18f)),
                                                     Circle(p, {0.86f, 0}, 0.18f));
                                             },
                                             Hex(0xFFB3D9), Hex(0xE0559B)},
                                            {[](Vec p) {
                                                 return Star(p, {0.02f, 0.02f}, 0.3f, 0.13f, 5);
                                             },
                                             white, mist, false}}));
}

}  // namespace

void AddShopSettingsSprites(AtlasPacker& atlas) {
    AddCoinPacks(atlas);
    for (int i = 0; i < 6; ++i) {
        atlas.Add("i_skill" + std::to_string(i), CardFrame(kHues[i]), std::array<int, 4>{48, 52, 48, 52});
        // Glows take the numbers 10 to 15, clear of the frames' 0 to 5, and the index is the
        // frame's plus 10. They get no border, unlike the frames, whose corners end within 44
        // pixels and so fit the border of 48 and 52.
        atlas.Add("i_skill" + std::to_string(i + 10), Glow(kHues[i]));
    }
    atlas.Add("switch_on", Switch(true));
    atlas.Add("switch_off", Switch(false));
    // The second argument picks the pattern in RowSample: double ring, stripes, wave, arrows. Each
    // colour keeps its own, so the rows differ without colour too.
    atlas.Add("rule_row_red", RowSample(0xFF6B6B, 0));
    atlas.Add("rule_row_orange", RowSample(0xFF9A3C, 1));
    atlas.Add("rule_row_green", RowSample(0x3BCEAC, 2));
    atlas.Add("rule_row_blue", RowSample(0x5E8BFF, 3));
    atlas.Add("rule_energy", EnergySample());
    atlas.Add("rule_red_line", RedLineSample());
    AddSettingsIcons(atlas);
}

}  // namespace gen
