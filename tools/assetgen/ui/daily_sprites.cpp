// The daily family of the "UI" atlas: the sign-in calendar's day cells (blue and gold backgrounds,
// normal and today frames, the tick), the reward pictures the calendar and the wheel name ("i_coin",
// "i_diamond"), the lucky wheel (six-sector disc, rim with lamp sockets, pointer, hub, lamps on and off)
// and the main menu's side-button icons (rules, redeem code).
#include <cmath>

#include "draw/AtlasPacker.h"
#include "draw/Icon.h"
#include "ui/UiAtlas.h"

namespace gen {
namespace {

using V = std::vector<Vec>;
constexpr float kPi = 3.14159265f;

// A 9-slice day cell: a rounded card with a vertical gradient and a lighter upper band.
Bitmap DayCell(uint32_t top, uint32_t bottom, uint32_t edge) {
    // The card covers y 4 to 122 and its shadow y 10 to 126, so just a 4-pixel strip of shadow
    // shows below it. The corners end 4 + 30 = 34 pixels in, inside the 40-pixel border given to
    // Add; a much larger radius would reach into the part that a 9-slice stretches.
    const int w = 128, h = 128;
    const float r = 30;
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        float shadow = Box(p, {64, 68}, {60, 58}, r);
        if (shadow < 3) c = {0, 0, 0, 0.22f * Smoothstep(3, -3, shadow)};
        float d = Box(p, {64, 63}, {60, 59}, r);
        if (d <= 0) c = Over(Hex(edge), c);
        if (d <= -4) {
            Rgba face = Mix(Hex(top), Hex(bottom), (p.y - 4) / (h - 8));
            // The band ends in a hard step at y = 40, the row where the top border ends, so the
            // step keeps its height when the cell is stretched. A lower step would fall in the
            // stretched middle.
            if (p.y < 40) face = Shade(face, 1.08f);
            c = Over(face, c);
        }
        return c;
    });
    return b;
}

// A 9-slice frame: only a rim (the cell shows through), white for normal days, a warm glow for today.
Bitmap Frame(Rgba rim, Rgba glow, float width) {
    const int s = 128;
    const float r = 32;
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Rgba c;
        float d = Box(p, {64, 64}, {58, 58}, r);
        // The box spans 6 to 122, which leaves exactly 6 pixels for the glow to fade out before
        // the bitmap's edge. A glow with zero alpha skips this step.
        if (glow.a > 0 && d > 0 && d < 6) c = WithAlpha(glow, glow.a * Smoothstep(6, 0, d));
        // The rim grows inwards from the box edge: width 4 colours distances from -4 to 0, and
        // everything deeper stays transparent.
        if (d <= 0 && d > -width) c = Over(rim, c);
        return c;
    });
    return b;
}

Bitmap Tick() {
    return DrawIcon(128, {{[](Vec p) {
                               return Circle(p, {0, 0}, 0.78f);
                           },
                           Hex(0x7CF06A), Hex(0x22A040)},
                          {[](Vec p) {
                               // Icon space has y growing downwards, so the middle point at y =
                               // 0.34 is the tick's lowest.
                               return Polyline(p, {{-0.42f, 0.02f}, {-0.1f, 0.34f}, {0.46f, -0.32f}}, 0.13f);
                           },
                           Hex(0xFFFFFF), Hex(0xE6FFE6), false}});
}

// A heap of three coins for the reward pictures.
Bitmap CoinPicture() {
    const Rgba gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    auto coin = [&](Vec c, float r) -> IconPart {
        // The centre and radius are captured by value because the shape is called after this
        // lambda has returned, when its parameters are gone.
        return {[c, r](Vec p) { return Circle(p, c, r); }, gold, amber};
    };
    auto star = [](Vec c, float r) -> IconPart {
        return {[c, r](Vec p) { return Star(p, c, r, r * 0.45f, 5); }, Hex(0xFFF4B8), Hex(0xFFD23F), false};
    };
    // Parts run from back to front: the two lower coins, the star of the right one, then the upper
    // coin that overlaps both, and its star. The left coin has no star.
    return DrawIcon(160, {coin({-0.36f, 0.3f}, 0.46f), coin({0.38f, 0.32f}, 0.44f),
                          star({0.38f, 0.32f}, 0.22f), coin({0, -0.22f}, 0.56f), star({0, -0.2f}, 0.28f)});
}

Bitmap DiamondPicture() {
    return DrawIcon(
        160, {{[](Vec p) {
                   return Polygon(
                       p, V{{-0.5f, -0.62f}, {0.5f, -0.62f}, {0.9f, -0.18f}, {0, 0.88f}, {-0.9f, -0.18f}});
               },
               Hex(0xB8FAFF), Hex(0x1C9FE0)},
              {[](Vec p) {
                   // The two facets reuse corner points of the outline above, such as (-0.5,
                   // -0.62) and (0, 0.88), and meet at (0, -0.18). Moving an outline corner means
                   // moving it here too, or the facets stick out.
                   return Polygon(p, V{{-0.5f, -0.62f}, {0, -0.18f}, {-0.9f, -0.18f}});
               },
               Hex(0xF0FEFF), Hex(0xC0F6FF), false},
              {[](Vec p) {
                   return Polygon(p, V{{0, -0.18f}, {0.9f, -0.18f}, {0, 0.88f}});
               },
               Hex(0x3FB6F0), Hex(0x1170B8), false},
              {[](Vec p) {
                   return Star(p, {0.56f, -0.66f}, 0.2f, 0.05f, 4);
               },
               Hex(0xFFFFFF), Hex(0xE8FDFF), false}});
}

// The wheel's face: six sectors centred on multiples of 60 degrees (sector k spans k·60 ± 30, measured
// anticlockwise from the right), alternating warm and cool colours, with thin white spokes.
Bitmap WheelDisc() {
    const int s = 640;
    const float c = s / 2.f, radius = c - 4;
    const uint32_t colours[6] = {0xFFC83D, 0x5E8BFF, 0xFF6B6B, 0x3BCEAC, 0xB07CFF, 0xFF9A3C};
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Rgba out;
        // Bitmap rows grow downwards, so y is flipped to make atan2 count anticlockwise.
        Vec q{p.x - c, c - p.y};  // y up
        float d = Length(q) - radius;
        if (d > 0) return out;
        float angle = std::atan2(q.y, q.x) * 180 / kPi;
        if (angle < 0) angle += 360;
        // Adding 30 turns sectors centred on multiples of 60 into plain 60-degree steps. The
        // modulo folds the last half step back: 350 degrees gives 380 / 60, floor 6, which is
        // sector 0.
        int sector = static_cast<int>(std::floor((angle + 30) / 60)) % 6;
        float t = Length(q) / radius;
        Rgba face = Mix(Shade(Hex(colours[sector]), 1.25f), Shade(Hex(colours[sector]), 0.88f), t);
        // Degrees past the last sector boundary (30, 90, 150 and so on), from 0 up to 60. The
        // nearer boundary is the smaller of this and 60 minus this.
        float fromSpoke = std::fmod(angle + 30 + 360, 60.f);
        // Turning the angle into an arc length in pixels keeps a spoke equally wide from hub to
        // rim. At radius 300 one degree is about 5.2 pixels, so the 3-pixel fade covers roughly
        // 0.6 degrees on each side.
        float spoke = std::min(fromSpoke, 60 - fromSpoke) * kPi / 180 * Length(q);
        if (spoke < 3) face = Mix(Hex(0xFFFFFF), face, spoke / 3);
        out = face;
        if (d > -3) out = Over(WithAlpha(Hex(0x7A4A10), 0.8f), out);
        return out;
    });
    return b;
}

// The rim round the disc: a gold ring with dark sockets where the lamps sit.
Bitmap WheelRim() {
    const int s = 760;
    const float c = s / 2.f;
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Rgba out;
        float shadow = Ring(p, {c, c + 8}, c - 40, 36);
        if (shadow < 4) out = {0, 0, 0, 0.3f * Smoothstep(4, -4, shadow)};
        // The band runs from radius 306 to 374. The disc's radius is 316, so at equal scale and
        // with a shared centre the rim covers the disc's outer 10 pixels and hides the joint.
        float ring = Ring(p, {c, c}, c - 40, 34);
        if (ring <= 0) {
            float t = (p.y) / s;
            out = Over(Mix(Hex(0xFFE27A), Hex(0xD98A00), t), out);
            // The distance is measured to the band, not to the centre, so this one test darkens
            // both its inner and its outer edge.
            if (ring > -3) out = Over(Hex(0x8A5200), out);
        }
        return out;
    });
    return b;
}

// Both states share one size and centre, so swapping the sprites does not move the lamp.
Bitmap Lamp(bool lit) {
    const int s = 48;
    Bitmap b(s, s);
    b.Paint([&](Vec p) {
        Rgba c;
        float d = Circle(p, {24, 24}, 14);
        // The halo reaches 14 + 10 = 24 pixels from the centre, just to the edge of the 48-pixel
        // bitmap. Its part under the lamp is covered by the opaque face below.
        if (lit && d < 10) c = WithAlpha(Hex(0xFFF6A0), 0.5f * Smoothstep(10, 0, d));
        if (d <= 0) {
            Rgba face = lit ? Mix(Hex(0xFFFFF0), Hex(0xFFD23F), Length(p - Vec{20, 20}) / 16)
                            : Mix(Hex(0xB08A50), Hex(0x6A4A20), Length(p - Vec{20, 20}) / 16);
            c = Over(face, c);
            if (d > -2) c = Over(Hex(lit ? 0xE09000 : 0x4A3010), c);
        }
        return c;
    });
    return b;
}

Bitmap Pointer() {
    return DrawIcon(160, {{[](Vec p) {
                               // The circle's radius equals half the triangle's top side and is
                               // centred on that side, so the union is a drop shape without a
                               // step, with its tip pointing down at y = 0.9.
                               return Union(Polygon(p, V{{-0.42f, -0.5f}, {0.42f, -0.5f}, {0, 0.9f}}),
                                            Circle(p, {0, -0.5f}, 0.42f));
                           },
                           Hex(0xFF7A6A), Hex(0xD92B2B)},
                          {[](Vec p) {
                               return Circle(p, {0, -0.5f}, 0.18f);
                           },
                           Hex(0xFFFFFF), Hex(0xFFE0E0), false}});
}

// The discs go from large to small, so each leaves a ring of the one before it visible: gold from
// 0.66 to 0.86 round the red centre.
Bitmap Hub() {
    return DrawIcon(200, {{[](Vec p) {
                               return Circle(p, {0, 0}, 0.86f);
                           },
                           Hex(0xFFE27A), Hex(0xE09000)},
                          {[](Vec p) {
                               return Circle(p, {0, 0}, 0.66f);
                           },
                           Hex(0xFF8A5C), Hex(0xE0401C)},
                          {[](Vec p) {
                               return Star(p, {0, 0.02f}, 0.4f, 0.18f, 5);
                           },
                           Hex(0xFFFFFF), Hex(0xFFE8C0), false}});
}

Bitmap RuleIcon() {
    return DrawIcon(
        128,
        {{[](Vec p) {
              return Box(p, {0, 0.04f}, {0.66f, 0.8f}, 0.12f);
          },
          Hex(0xFFFFFF), Hex(0xDCE3EE)},
         {[](Vec p) {
              // The box removes the ring's lower left quarter (x below 0, y from -0.28 down). The
              // remaining three quarters end at the bottom of the ring, right above the stem, and
              // form a question mark.
              float arc = Subtract(Ring(p, {0, -0.28f}, 0.28f, 0.1f), Box(p, {-0.32f, 0}, {0.32f, 0.28f}));
              float stem = Segment(p, {0.0f, 0.02f}, {0.0f, 0.2f}, 0.1f);
              float dot = Circle(p, {0, 0.48f}, 0.11f);
              return Union(Union(arc, stem), dot);
          },
          Hex(0x5E8BFF), Hex(0x3A5CD8), false}});
}

Bitmap CodeIcon() {
    // A ticket with a notch on each side and a dashed tear line.
    return DrawIcon(128,
                    {{[](Vec p) {
                          float ticket = Box(p, {0, 0}, {0.86f, 0.52f}, 0.1f);
                          // The circles are centred on the ticket's side edges, so half of each
                          // bites into it.
                          float notches = Union(Circle(p, {-0.86f, 0}, 0.18f), Circle(p, {0.86f, 0}, 0.18f));
                          return Subtract(ticket, notches);
                      },
                      Hex(0xFF9BDC), Hex(0xD14FAE)},
                     {[](Vec p) {
                          // A huge distance stands for an empty shape, so the first Union simply
                          // yields the first dash. The dashes sit at y -0.36, -0.12, 0.12 and
                          // 0.36, inside the ticket's half height of 0.52.
                          float dashes = 1e9f;
                          for (int i = 0; i < 4; ++i)
                              dashes = Union(dashes, Box(p, {0.3f, -0.36f + i * 0.24f}, {0.04f, 0.07f}));
                          return dashes;
                      },
                      Hex(0xFFFFFF), Hex(0xFFE6F6), false},
                     {[](Vec p) {
                          return Star(p, {-0.26f, 0.02f}, 0.3f, 0.13f, 5);
                      },
                      Hex(0xFFF07A), Hex(0xFFB000), false}});
}

}  // namespace

void AddDailySprites(AtlasPacker& atlas) {
    // One border serves cells and frames: the frame's corners end at 6 + 32 = 38 and the cell's at
    // 34, both within 40.
    const std::array<int, 4> cellBorder{40, 40, 40, 40};
    atlas.Add("i_coin", CoinPicture());
    atlas.Add("i_diamond", DiamondPicture());
    atlas.Add("sign_slide_blue", DayCell(0x8FC4FF, 0x5A8FEA, 0x3A63B8), cellBorder);
    atlas.Add("sign_slide_yellow", DayCell(0xFFE98A, 0xFFB93D, 0xD98A00), cellBorder);
    atlas.Add("sign_frame_normal", Frame(Hex(0xFFFFFF, 0.75f), {}, 4), cellBorder);
    atlas.Add("sign_frame_today", Frame(Hex(0xFFF6C0), Hex(0xFFB000, 0.8f), 7), cellBorder);
    atlas.Add("sign_tick", Tick());
    atlas.Add("wheel_disc", WheelDisc());
    atlas.Add("wheel_rim", WheelRim());
    atlas.Add("wheel_lamp_on", Lamp(true));
    atlas.Add("wheel_lamp_off", Lamp(false));
    atlas.Add("wheel_pointer", Pointer());
    atlas.Add("wheel_hub", Hub());
    atlas.Add("icon_rule", RuleIcon());
    atlas.Add("icon_code", CodeIcon());
}

}  // namespace gen
