// The "UI" atlas: panels and dialog frames, buttons, the dimming backdrop, the menu background, the
// icons the menus use and the pictures of the simulated adverts. Sizes are reference pixels of the
// 1080 x 1920 layout.
#include "ui/UiAtlas.h"

#include <algorithm>
#include <cmath>

#include "board/BoardArt.h"
#include "draw/AtlasPacker.h"
#include "draw/Button.h"
#include "draw/Icon.h"
#include "icons/PlayIcons.h"
#include "ui/collection_sprites.h"
#include "ui/shop_settings_sprites.h"

namespace gen {
namespace {

// Paints each picture from signed distances: shape helpers such as Box and Circle give a value
// that is negative inside the shape, and the painters compare it with small thresholds to choose
// shadow, rim or face. The painters return bitmaps that share no state. WriteUiAtlas collects them
// in one AtlasPacker, lets the other modules add their sprites to it, then has UiPageOf sort every
// sprite onto a page by its name before the atlas is written. Stretchable frames are stored small
// with four border widths, which have to cover the rounded corners their painter draws. Icons are
// 128 pixels square unless a call asks for another size.
constexpr int kIcon = 128;

// A rounded panel: face colour with a soft inner gradient, an outline and a drop shadow.
Bitmap Panel(int size, float radius, Rgba face, Rgba edge, float edgeWidth, float shadowOffset) {
    // Layers go from back to front: shadow, outline, face. A translucent face is blended over the
    // outline colour beneath it, so changing the edge colour also tints the middle of such a
    // panel.
    Bitmap b(size, size);
    const float half = size / 2.f;
    b.Paint([&](Vec p) {
        Rgba c;
        // The shadow box keeps its full height and moves down, while the panel box below loses
        // half the offset at top and bottom. With size 192 and offset 8 the panel covers y 10 to
        // 182 and the shadow starts at y 14, so it shows mainly under the lower edge. With offset
        // 0 both boxes coincide.
        float shadow = Box(p, {half, half + shadowOffset}, {half - 6, half - 6}, radius);
        // The edges are given high to low, so opacity falls as the distance grows: nothing at 4
        // pixels outside the box, the full 0.25 at 4 pixels inside.
        if (shadow < 4) c = {0, 0, 0, 0.25f * Smoothstep(4, -4, shadow)};
        float d = Box(p, {half, half}, {half - 6, half - 6 - shadowOffset / 2}, radius);
        if (d <= 0) c = Over(edge, c);
        if (d <= -edgeWidth) c = Over(Mix(Shade(face, 1.08f), Shade(face, 0.95f), p.y / size), c);
        return c;
    });
    return b;
}

// The dialog frame: a coloured rim around a cream inner panel.
Bitmap DialogFrame() {
    // The boxes below use literal pixel positions for a 256 pixel picture. Changing the size means
    // recomputing them, as well as the borders of 96 that WriteUiAtlas passes for this sprite.
    const int size = 256;
    const float r = 64;
    Bitmap b(size, size);
    Rgba rim = Hex(0x6C4BD8), inner = Hex(0xFFF7E6);
    b.Paint([&](Vec p) {
        Rgba c;
        float shadow = Box(p, {128, 136}, {122, 118}, r);
        if (shadow < 6) c = {0, 0, 0, 0.3f * Smoothstep(6, -6, shadow)};
        // The rim spans x 6 to 250 and y 6 to 242. Its centre sits 12 pixels above that of the
        // shadow, which leaves room for the shadow along the bottom.
        float outer = Box(p, {128, 124}, {122, 118}, r);
        if (outer <= 0) c = Over(Mix(Shade(rim, 1.25f), Shade(rim, 0.85f), p.y / size), c);
        if (outer <= 0 && outer > -3) c = Over(Shade(rim, 0.5f), c);
        // The inner panel starts 22 pixels in from the rim's sides, and its radius is smaller by
        // the same 22, so the corner curves stay parallel: at the left both end at x 70 (6 + 64
        // and 28 + 42), well inside the 96 pixel border that is not stretched.
        float in = Box(p, {128, 128}, {100, 96}, r - 22);
        if (in <= 0) c = Over(Mix(inner, Shade(inner, 0.94f), p.y / size), c);
        if (in <= 0 && in > -2) c = Over(WithAlpha(Shade(rim, 0.6f), 0.6f), c);
        return c;
    });
    return b;
}

// Capsule for counters and bars (9-slice).
Bitmap Capsule(int w, int h, Rgba top, Rgba bottom, Rgba edge) {
    // The corner radius is half the height less the 2 pixel margin, so the round ends finish
    // exactly h / 2 from each side. The side borders given in WriteUiAtlas rely on this: 36 for a
    // height of 72, 20 for 40 and 28 for 56. A new height needs new borders.
    Bitmap b(w, h);
    b.Paint([&](Vec p) {
        Rgba c;
        float d = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 2, h / 2.f - 2}, h / 2.f - 2);
        if (d <= 0) c = Over(edge, c);
        // The outline is the 3 pixel ring left uncovered here. Under a translucent face, as in the
        // counter, the outline colour still shows through.
        if (d <= -3) c = Over(Mix(top, bottom, p.y / h), c);
        return c;
    });
    return b;
}

Bitmap MenuBackground() {
    // Half the reference layout in both directions; the picture has only soft shapes, so it can be
    // enlarged to the full screen at a quarter of the pixels.
    const int w = 540, h = 960;
    Bitmap b(w, h);
    Rgba top = Hex(0x3B8CF0), bottom = Hex(0x7A4ED6);
    struct Bubble {
        float x, y, r, a;
    };
    std::vector<Bubble> bubbles;
    // Position, size and opacity are derived from the bubble's index and a different second
    // argument for each property, not from a running random generator. A hash value of 0.5 gives a
    // radius of 55 and a base opacity of 0.09. Changing the arguments rearranges the whole
    // background.
    for (int i = 0; i < 18; ++i)
        bubbles.push_back(
            {Hash(i, 1, 7) * w, Hash(i, 2, 7) * h, 20 + Hash(i, 3, 7) * 70, 0.05f + Hash(i, 4, 7) * 0.08f});
    b.Paint(
        [&](Vec p) {
            Rgba c = Mix(top, bottom, p.y / h);
            // Faint diagonal bands give the calm background some texture.
            float band = std::sin((p.x + p.y * 0.6f) * 0.035f);
            // Only the crests of the sine, above 0.6, are lightened, by 4 percent at most. One
            // wave is about 180 pixels wide, so roughly three bands cross the 540 pixel width.
            c = Shade(c, 1 + 0.04f * Smoothstep(0.6f, 1.f, band));
            for (const auto& bubble : bubbles) {
                float d = Circle(p, {bubble.x, bubble.y}, bubble.r);
                // A bubble has a visible edge at 0.4 of its base opacity and grows denser inwards,
                // reaching 1.4 times the base at 60 percent of the radius in from the edge. With a
                // base of 0.09 that is 0.036 rising to 0.126. Overlapping bubbles add up because
                // each is blended over the last.
                if (d < 0)
                    c = Over({1, 1, 1, bubble.a * Smoothstep(0, -bubble.r * 0.6f, d) + bubble.a * 0.4f}, c);
            }
            // Vignette towards the edges.
            float vx = (p.x / w - 0.5f) * 2, vy = (p.y / h - 0.5f) * 2;
            // The distance is 0 at the centre, 1 at the middle of an edge and about 1.41 in a
            // corner, so the darkening is nil at the centre, about 9 percent at mid-edge and the
            // full 18 percent in the corners.
            c = Shade(c, 1 - 0.18f * Smoothstep(0.6f, 1.4f, std::sqrt(vx * vx + vy * vy)));
            c.a = 1;
            return c;
        },
        1);
    return b;
}

// The game in miniature for the simulated adverts: the calm menu sky, four columns of rows with one gap
// each, and a block flying up a column towards its gap.
Bitmap MiniBoard(int w, int h, float radius) {
    Bitmap b(w, h);
    // One colour and one gap per row: both arrays need as many entries as the row loop has turns,
    // and each gap must be a column from 0 to 3. The last gap also decides where the flying block
    // is drawn.
    const uint32_t rowColours[] = {0x5E8BFF, 0xFFD23F, 0x3BCEAC, 0xFF6B6B, 0xB07CFF};
    const int gaps[] = {2, 0, 3, 1, 2};
    // The row height follows whichever side of the picture is tighter. At 480 x 360 a cell is 96
    // wide, and the height limit of 46.8 beats 59.5; at 128 x 128 a cell is 25.6 wide, and the
    // width limit of about 15.9 beats 16.6.
    const float margin = w * 0.1f, cell = (w - 2 * margin) / 4, rowH = std::min(cell * 0.62f, h * 0.13f);
    const float top = h * 0.12f;
    b.Paint([&](Vec p) {
        Rgba c;
        float frame = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 2, h / 2.f - 2}, radius);
        // Leaving early keeps the corners outside the rounded frame unpainted; the end of this
        // function sets opacity to 1 and would otherwise turn them into solid pixels.
        if (frame > 0) return c;
        c = Mix(Hex(0x3B8CF0), Hex(0x7A4ED6), p.y / h);
        c = Shade(c, 1 + 0.05f * Smoothstep(0.6f, 1.f, std::sin((p.x + p.y * 0.6f) * 0.05f)));
        for (int r = 0; r < 5; ++r) {
            float cy = top + rowH * 0.5f + r * (rowH + 6);
            for (int col = 0; col < 4; ++col) {
                if (col == gaps[r]) continue;
                Vec centre{margin + cell * (col + 0.5f), cy};
                // Blocks are drawn smaller than their slot, which leaves 8 pixels between columns
                // and 10 between rows (the 6 of row spacing plus 2 from each block).
                float d = Box(p, centre, {cell / 2 - 4, rowH / 2 - 2}, rowH * 0.28f);
                if (d > 0) continue;
                Rgba face = Hex(rowColours[r]);
                // The last argument runs from 0 at the top of the row's slot to 1 at its bottom,
                // so every block is lit from above wherever its row lies.
                Rgba block = Mix(Shade(face, 1.3f), Shade(face, 0.85f), (p.y - cy + rowH / 2) / rowH);
                if (d > -3) block = Shade(face, 0.55f);
                c = Over(block, c);
            }
        }
        // The shooter's block on its way up the gap of the bottom row, with a fading trail.
        const float bx = margin + cell * (gaps[4] + 0.5f), by = h * 0.76f;
        // The trail reaches from just above the block's centre to 0.17 of the height below it,
        // fading to nothing at that lower end. It is painted before the block so that the block
        // hides its bright head.
        float trail = Box(p, {bx, by + h * 0.08f}, {cell * 0.18f, h * 0.09f}, cell * 0.1f);
        if (trail <= 0) c = Over({1, 1, 1, 0.35f * Smoothstep(by + h * 0.17f, by, p.y)}, c);
        float shot = Box(p, {bx, by}, {cell / 2 - 8, rowH / 2 - 2}, rowH * 0.28f);
        if (shot <= 0)
            c = Over(
                shot > -3 ? Hex(0xB06A00) : Mix(Hex(0xFFF1A8), Hex(0xFFB020), (p.y - by + rowH / 2) / rowH),
                c);
        float shooter = Box(p, {w / 2.f, h * 0.93f}, {w * 0.36f, h * 0.02f}, h * 0.02f);
        if (shooter <= 0) c = Over({1, 1, 1, 0.55f}, c);
        // The white border comes last so that it stays unbroken over everything painted near the
        // edge.
        if (frame > -3) c = Over({1, 1, 1, 0.75f}, c);
        c.a = 1;
        return c;
    });
    return b;
}

// The banner advert's strip: an opaque night-blue band with a gold line along its top edge.
Bitmap AdStrip() {
    const int w = 64, h = 64;
    Bitmap b(w, h);
    b.Paint(
        [&](Vec p) {
            Rgba c = Mix(Hex(0x2B3168), Hex(0x171A38), p.y / h);
            // The gold line is 5 pixels high and thus fits within the 8 pixel top border given in
            // WriteUiAtlas, so stretching the strip does not thicken it.
            if (p.y < 5) c = Mix(Hex(0xFFE27A), Hex(0xF0A000), p.y / 5);
            return c;
        },
        1);
    return b;
}

Bitmap Solid(int size, Rgba colour) {
    Bitmap b(size, size);
    b.Paint([&](Vec) { return colour; }, 1);
    return b;
}

using V = std::vector<Vec>;

void AddIcons(AtlasPacker& atlas) {
    const Rgba white = Hex(0xFFFFFF), mist = Hex(0xD8E6FF), gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    // Shapes are written in coordinates of about -1 to 1 around the icon's centre, with y growing
    // downwards, so the same numbers serve any pixel size. Parts are listed from back to front.
    auto icon = [&](const char* name, std::vector<IconPart> parts, int size = kIcon) {
        atlas.Add(name, DrawIcon(size, parts));
    };
    icon("icon_coin", {{[](Vec p) {
                            return Circle(p, {0, 0}, 0.82f);
                        },
                        gold, amber},
                       {[](Vec p) {
                            return Ring(p, {0, 0}, 0.58f, 0.05f);
                        },
                        Hex(0xE69500), Hex(0xC77800), false},
                       {[](Vec p) {
                            return Star(p, {0, 0.02f}, 0.38f, 0.17f, 5);
                        },
                        Hex(0xFFF4B8), gold, false}});
    icon("icon_diamond",
         {{[](Vec p) {
               return Polygon(
                   p, V{{-0.5f, -0.6f}, {0.5f, -0.6f}, {0.88f, -0.18f}, {0, 0.85f}, {-0.88f, -0.18f}});
           },
           Hex(0xA8F7FF), Hex(0x1C9FE0)},
          {[](Vec p) {
               return Polygon(p, V{{-0.5f, -0.6f}, {0, -0.18f}, {-0.88f, -0.18f}});
           },
           Hex(0xE8FDFF), Hex(0xB8F4FF), false},
          {[](Vec p) {
               return Polygon(p, V{{0, -0.18f}, {0.88f, -0.18f}, {0, 0.85f}});
           },
           Hex(0x3FB6F0), Hex(0x1580C8), false}});
    icon("icon_settings", {{[](Vec p) {
                                float a = std::atan2(p.y, p.x);
                                // The cosine peaks eight times per turn, making eight teeth.
                                // Multiplying by 2.5 and clamping flattens tips and valleys: at
                                // angle 0 the radius is 0.82, at 22.5 degrees the cosine is -1 and
                                // the radius falls to 0.62.
                                float teeth = 0.62f + 0.2f * std::clamp(std::cos(a * 8) * 2.5f, 0.f, 1.f);
                                return Subtract(Length(p) - teeth, Circle(p, {0, 0}, 0.26f));
                            },
                            Hex(0xF2F6FA), Hex(0x93A7BD)}});
    auto speaker = [](Vec p) {
        return Polygon(p, V{{-0.78f, -0.26f},
                            {-0.4f, -0.26f},
                            {0.02f, -0.64f},
                            {0.02f, 0.64f},
                            {-0.4f, 0.26f},
                            {-0.78f, 0.26f}});
    };
    auto waves = [](Vec p) {
        // Negative only in a wedge opening to the right, which cuts the full rings down to sound
        // waves. The point (0.4, 0) gives -0.385 and is kept; (-0.36, 0) gives about 0.45 and is
        // dropped.
        float cone = std::abs(p.y) - (p.x - 0.05f) * 1.1f;
        return Intersect(Union(Ring(p, {0.02f, 0}, 0.38f, 0.07f), Ring(p, {0.02f, 0}, 0.66f, 0.07f)), cone);
    };
    icon("icon_sound_on", {{speaker, white, mist}, {waves, white, mist}});
    icon("icon_sound_off", {{speaker, white, mist},
                            {[](Vec p) {
                                 return Union(Segment(p, {0.3f, -0.32f}, {0.86f, 0.32f}, 0.09f),
                                              Segment(p, {0.3f, 0.32f}, {0.86f, -0.32f}, 0.09f));
                             },
                             Hex(0xFF7A7A), Hex(0xE0262E)}});
    icon(
        "icon_music",
        {{[](Vec p) {
              float heads = Union(Circle(p, {-0.42f, 0.5f}, 0.24f), Circle(p, {0.42f, 0.36f}, 0.24f));
              float stems = Union(Segment(p, {-0.2f, 0.5f}, {-0.2f, -0.55f}, 0.07f),
                                  Segment(p, {0.64f, 0.36f}, {0.64f, -0.7f}, 0.07f));
              float beam = Polygon(p, V{{-0.27f, -0.5f}, {0.71f, -0.78f}, {0.71f, -0.52f}, {-0.27f, -0.24f}});
              return Union(Union(heads, stems), beam);
          },
          white, mist}});
    icon("icon_star", {{[](Vec p) {
                            // Subtracting from a distance pushes the outline outwards and rounds
                            // the tips; the play triangle and the roof of the home icon use the
                            // same trick.
                            return Star(p, {0, 0.06f}, 0.9f, 0.42f, 5) - 0.04f;
                        },
                        Hex(0xFFEE7A), Hex(0xFFA800)}});
    icon("icon_lock",
         {{[](Vec p) {
               // The half-plane keeps the ring above y -0.1. The two straight legs carry on down
               // to 0.1, past the top of the lock's body at -0.08, so no gap shows where they
               // meet.
               float shackle = Intersect(Ring(p, {0, -0.22f}, 0.36f, 0.09f), p.y + 0.1f);
               return Union(shackle, Union(Segment(p, {-0.36f, -0.22f}, {-0.36f, 0.1f}, 0.09f),
                                           Segment(p, {0.36f, -0.22f}, {0.36f, 0.1f}, 0.09f)));
           },
           Hex(0xE4EAF0), Hex(0x8C99A8)},
          {[](Vec p) {
               return Subtract(Box(p, {0, 0.36f}, {0.6f, 0.44f}, 0.14f),
                               Union(Circle(p, {0, 0.28f}, 0.11f), Segment(p, {0, 0.3f}, {0, 0.55f}, 0.05f)));
           },
           Hex(0xFFD45C), Hex(0xE09000)}});
    icon("icon_gift", {{[](Vec p) {
                            return Box(p, {0, 0.3f}, {0.66f, 0.5f}, 0.08f);
                        },
                        Hex(0xFF7B7B), Hex(0xD62839)},
                       {[](Vec p) {
                            return Box(p, {0, -0.26f}, {0.8f, 0.18f}, 0.08f);
                        },
                        Hex(0xFF9090), Hex(0xE03A4A)},
                       {[](Vec p) {
                            // The bow loops are cut off at y -0.45, right at the top of the lid
                            // (-0.44), so they seem to rise from it.
                            return Union(Box(p, {0, 0.12f}, {0.13f, 0.7f}),
                                         Intersect(Ring(p, {-0.26f, -0.6f}, 0.17f, 0.07f), p.y + 0.45f));
                        },
                        gold, amber, false},
                       {[](Vec p) {
                            return Intersect(Ring(p, {0.26f, -0.6f}, 0.17f, 0.07f), p.y + 0.45f);
                        },
                        gold, amber, false}});
    icon("icon_calendar",
         {{[](Vec p) {
               return Box(p, {0, 0.12f}, {0.74f, 0.7f}, 0.14f);
           },
           white, Hex(0xDCE3EE)},
          {[](Vec p) {
               // The red header is the page's own box cut at y -0.22, which gives it the same
               // rounded top corners. Both boxes must keep identical numbers, or the header will
               // stick out or fall short.
               return Intersect(Box(p, {0, 0.12f}, {0.74f, 0.7f}, 0.14f), p.y + 0.22f);
           },
           Hex(0xFF7070), Hex(0xE02C3A), false},
          {[](Vec p) {
               return Union(Segment(p, {-0.36f, -0.74f}, {-0.36f, -0.42f}, 0.08f),
                            Segment(p, {0.36f, -0.74f}, {0.36f, -0.42f}, 0.08f));
           },
           Hex(0x9AA8B8), Hex(0x6B7A8C)},
          {[](Vec p) {
               // A huge starting distance means "no shape yet": the first union replaces it with
               // the first day square.
               float d = 1e9f;
               for (int r = 0; r < 2; ++r)
                   for (int c = 0; c < 3; ++c)
                       d = Union(d, Box(p, {-0.38f + c * 0.38f, 0.1f + r * 0.34f}, {0.11f, 0.1f}, 0.03f));
               return d;
           },
           Hex(0x7FA8E8), Hex(0x4A78C8), false}});
    icon("icon_wheel", {{[](Vec p) {
                             return Circle(p, {0, 0.08f}, 0.8f);
                         },
                         white, white, true,
                         [](Vec p) {
                             const uint32_t colours[4] = {0xFF6B6B, 0xFFD23F, 0x3BCEAC, 0x5E8BFF};
                             // Adding pi moves the angle to the range 0 to 2 pi, which keeps the
                             // sector index from being negative. The centre must match that of the
                             // disc, at y 0.08.
                             float a = std::atan2(p.y - 0.08f, p.x) + static_cast<float>(M_PI);
                             // Eight sectors share four colours, so opposite sectors match.
                             // Straight right is angle pi, sector 4, colour 0; straight left can
                             // come out as exactly 2 pi, which gives 8 and wraps to sector 0,
                             // again colour 0.
                             int sector = static_cast<int>(a / (static_cast<float>(M_PI) / 4)) % 8;
                             return Mix(Shade(Hex(colours[sector % 4]), 1.2f), Hex(colours[sector % 4]),
                                        (p.y + 1) / 2);
                         }},
                        {[](Vec p) {
                             return Circle(p, {0, 0.08f}, 0.16f);
                         },
                         white, Hex(0xC8D0DA)},
                        {[](Vec p) {
                             return Polygon(p, V{{-0.17f, -0.94f}, {0.17f, -0.94f}, {0, -0.6f}});
                         },
                         Hex(0xFF9A3C), Hex(0xE0541C)}});
    icon(
        "icon_cart",
        {{[](Vec p) {
              float basket = Polygon(p, V{{-0.62f, -0.42f}, {0.8f, -0.42f}, {0.58f, 0.22f}, {-0.46f, 0.22f}});
              return Union(basket, Segment(p, {-0.62f, -0.42f}, {-0.86f, -0.7f}, 0.07f));
          },
          Hex(0xFFC65E), Hex(0xF08A24)},
         {[](Vec p) {
              return Union(Circle(p, {-0.34f, 0.56f}, 0.15f), Circle(p, {0.46f, 0.56f}, 0.15f));
          },
          Hex(0x7A8799), Hex(0x4B5666)}});
    icon("icon_skins", {{[](Vec p) {
                             float shirt = Polygon(p, V{{-0.34f, -0.72f},
                                                        {0.34f, -0.72f},
                                                        {0.86f, -0.36f},
                                                        {0.64f, -0.02f},
                                                        {0.44f, -0.14f},
                                                        {0.44f, 0.8f},
                                                        {-0.44f, 0.8f},
                                                        {-0.44f, -0.14f},
                                                        {-0.64f, -0.02f},
                                                        {-0.86f, -0.36f}});
                             return Subtract(shirt, Circle(p, {0, -0.76f}, 0.2f));
                         },
                         Hex(0xFF9BDC), Hex(0xD14FAE)}});
    icon("icon_skill", {{[](Vec p) {
                             return Polygon(p, V{{0.16f, -0.92f},
                                                 {-0.56f, 0.12f},
                                                 {-0.06f, 0.12f},
                                                 {-0.22f, 0.92f},
                                                 {0.56f, -0.16f},
                                                 {0.06f, -0.16f}});
                         },
                         Hex(0xFFF07A), Hex(0xFF9800)}});
    icon("icon_arrow_left", {{[](Vec p) {
                                  return Polyline(p, {{0.3f, -0.62f}, {-0.32f, 0}, {0.3f, 0.62f}}, 0.17f);
                              },
                              white, mist}});
    icon("icon_arrow_right", {{[](Vec p) {
                                   return Polyline(p, {{-0.3f, -0.62f}, {0.32f, 0}, {-0.3f, 0.62f}}, 0.17f);
                               },
                               white, mist}});
    icon("icon_check", {{[](Vec p) {
                             return Polyline(p, {{-0.62f, 0.02f}, {-0.16f, 0.48f}, {0.66f, -0.5f}}, 0.16f);
                         },
                         Hex(0x8CFF7A), Hex(0x2DB84C)}});
    icon("red_dot", {{[](Vec p) { return Circle(p, {0, 0}, 0.66f); }, Hex(0xFF6A6A), Hex(0xE0202A)}}, 48);
    icon("icon_play", {{[](Vec p) {
                            return Polygon(p, V{{-0.4f, -0.62f}, {0.66f, 0}, {-0.4f, 0.62f}}) - 0.1f;
                        },
                        white, mist}});
    icon("icon_pause", {{[](Vec p) {
                             return Union(Box(p, {-0.3f, 0}, {0.16f, 0.62f}, 0.08f),
                                          Box(p, {0.3f, 0}, {0.16f, 0.62f}, 0.08f));
                         },
                         white, mist}});
    icon("icon_home",
         {{[](Vec p) {
               float roof = Polygon(p, V{{0, -0.84f}, {0.86f, -0.04f}, {-0.86f, -0.04f}}) - 0.04f;
               float body = Box(p, {0, 0.36f}, {0.56f, 0.46f}, 0.06f);
               // The door reaches y 0.84, just past the bottom of the walls at 0.82, so the
               // opening has no sill. The roof and the walls overlap around y -0.1 to 0, which
               // hides their seam.
               return Subtract(Union(roof, body), Box(p, {0, 0.56f}, {0.15f, 0.28f}, 0.05f));
           },
           white, mist}});
    icon("icon_share", {{[](Vec p) {
                             float dots =
                                 Union(Union(Circle(p, {0.48f, -0.5f}, 0.22f), Circle(p, {-0.48f, 0}, 0.22f)),
                                       Circle(p, {0.48f, 0.5f}, 0.22f));
                             return Union(dots, Union(Segment(p, {-0.48f, 0}, {0.48f, -0.5f}, 0.07f),
                                                      Segment(p, {-0.48f, 0}, {0.48f, 0.5f}, 0.07f)));
                         },
                         white, mist}});
    icon("icon_trophy",
         {{[](Vec p) {
               float cup =
                   Union(Polygon(p, V{{-0.56f, -0.76f}, {0.56f, -0.76f}, {0.4f, -0.06f}, {-0.4f, -0.06f}}),
                         Circle(p, {0, -0.22f}, 0.38f));
               float handles =
                   Union(Ring(p, {-0.56f, -0.44f}, 0.2f, 0.06f), Ring(p, {0.56f, -0.44f}, 0.2f, 0.06f));
               // The pieces overlap so that they merge into one outline: the cup ends at y 0.16,
               // the stem runs from 0.06 to 0.58 and the base from 0.54 to 0.82.
               float stem = Box(p, {0, 0.32f}, {0.1f, 0.26f});
               float base = Box(p, {0, 0.68f}, {0.46f, 0.14f}, 0.05f);
               return Union(Union(cup, handles), Union(stem, base));
           },
           gold, amber}});
    icon("btn_close", {{[](Vec p) {
                            return Circle(p, {0, 0}, 0.8f);
                        },
                        Hex(0xFF7A6A), Hex(0xD92B2B)},
                       {[](Vec p) {
                            return Union(Segment(p, {-0.32f, -0.32f}, {0.32f, 0.32f}, 0.11f),
                                         Segment(p, {-0.32f, 0.32f}, {0.32f, -0.32f}, 0.11f));
                        },
                        white, mist, false}});
}

}  // namespace

namespace {

// Which page of the atlas a sprite lives on. The main page holds what the main menu and the dialogs
// over it draw; every other screen's own pictures are pages of their own, loaded when that screen first
// shows, so the menu starts without them in memory.
std::string UiPageOf(const std::string& name) {
    auto starts = [&](std::string_view prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("Skin/")) {
        // The skins' pictures and titles (one page per language) are what the menu and the skin board
        // show of every skin; the rest of a skin (its blocks) is one page per skin, which only a run
        // with that skin draws.
        const size_t end = name.find('/', 5);
        // For "Skin/3/Block_zh" the second slash is at index 6 and the part is "Block_zh", which
        // goes to "skintitles-zh". "Skin/3/Block" and "Skin/3/BlockBg" lack the underscore and go
        // to "skin3". The number is cut out between the slashes, so it may have several digits.
        const std::string part = end == std::string::npos ? "" : name.substr(end + 1);
        if (part == "Color") return "skins";
        if (part.rfind("Block_", 0) == 0) return "skintitles-" + part.substr(6);
        return "skin" + name.substr(5, end == std::string::npos ? std::string::npos : end - 5);
    }
    if (starts("wheel_")) return "wheel";
    // These are the names without a skin folder; a skin's own "Block_" titles have already
    // returned above and cannot land here.
    if (starts("Board/") || starts("Ball_") || starts("Block_") || name == "Coin" || name == "Cursor" ||
        name == "HitTimer" || name == "RedLine")
        return "board";
    if (starts("Skill/") || starts("Gift/") || starts("i_skill")) return "skills";
    if (starts("i_shopcoin_")) return "shop";
    if (starts("rule_")) return "rules";
    if (name == "ad_art") return "advert";
    // The empty name is the main page, so a sprite whose name matches no rule is loaded with the
    // menu. Give a new screen's pictures a prefix and a rule here to keep them off it.
    return "";
}

}  // namespace

bool WriteUiAtlas(const std::filesystem::path& assets, const std::vector<SkinNames>& skins) {
    AtlasPacker atlas;
    atlas.Add("menu_bg", MenuBackground());
    // The 2 pixel borders leave a 4 x 4 middle to stretch. As the colour is uniform, the square
    // can be scaled to any size without a visible change.
    atlas.Add("white", Solid(8, {1, 1, 1, 1}), std::array<int, 4>{2, 2, 2, 2});
    atlas.Add("dim", Solid(8, {0, 0, 0, 0.62f}), std::array<int, 4>{2, 2, 2, 2});
    atlas.Add("panel", Panel(192, 44, Hex(0xFFF7E6), Hex(0xD9A86C), 6, 8),
              std::array<int, 4>{64, 64, 64, 64});
    // No shadow offset here, so the shadow lies directly behind the translucent panel and darkens
    // it slightly. The corners end at 6 + 36 = 42 pixels, within the borders of 44.
    atlas.Add("panel_dark", Panel(128, 36, Hex(0x2B2F5C, 0.82f), Hex(0x1A1D3D, 0.9f), 4, 0),
              std::array<int, 4>{44, 44, 44, 44});
    atlas.Add("dialog_frame", DialogFrame(), std::array<int, 4>{96, 96, 96, 96});
    // The five coloured buttons use the same default shape and differ only in colour, so one set
    // of borders fits them all. The round button below has its own size and therefore its own
    // borders.
    atlas.Add("btn_green", Button(0x4CC94A), std::array<int, 4>{52, 48, 52, 56});
    atlas.Add("btn_yellow", Button(0xFFC83D), std::array<int, 4>{52, 48, 52, 56});
    atlas.Add("btn_blue", Button(0x3D8EF0), std::array<int, 4>{52, 48, 52, 56});
    atlas.Add("btn_grey", Button(0xA4ACB8), std::array<int, 4>{52, 48, 52, 56});
    atlas.Add("btn_red", Button(0xF05A4F), std::array<int, 4>{52, 48, 52, 56});
    atlas.Add("btn_round_blue", Button(0x3D8EF0, 144, 152, 64), std::array<int, 4>{68, 64, 68, 72});
    atlas.Add("counter", Capsule(128, 72, Hex(0x1F2450, 0.78f), Hex(0x2B3168, 0.78f), Hex(0x121533, 0.9f)),
              std::array<int, 4>{36, 34, 36, 34});
    atlas.Add("bar_bg", Capsule(96, 40, Hex(0x1B1F3F), Hex(0x2D335E), Hex(0x0E1024)),
              std::array<int, 4>{20, 18, 20, 18});
    atlas.Add("bar_fill", Capsule(96, 40, Hex(0x9BF06A), Hex(0x3DBE3A), Hex(0x2A8A28)),
              std::array<int, 4>{20, 18, 20, 18});
    atlas.Add("ad_badge", Capsule(96, 56, Hex(0xFFC83D), Hex(0xFF8A00), Hex(0xB35A00)),
              std::array<int, 4>{28, 26, 28, 26});
    atlas.Add("ad_strip", AdStrip(), std::array<int, 4>{8, 8, 8, 8});
    // The same miniature is painted afresh at each size, not scaled, so its 3 pixel outlines keep
    // their width in the small icon.
    atlas.Add("ad_art", MiniBoard(480, 360, 36));
    atlas.Add("ad_icon", MiniBoard(128, 128, 28));
    AddIcons(atlas);
    AddSkinSprites(atlas, skins);
    AddBoardSprites(atlas);
    AddPlayIcons(atlas);
    AddShopSettingsSprites(atlas);
    AddCollectionSprites(atlas);
    AddDailySprites(atlas);
    AddAccountSprites(atlas);
    // Runs after every sprite has been added, so that the naming rules see the skins', the board's
    // and the other modules' pictures too. The result of the write is passed on to the caller.
    atlas.AssignPages(UiPageOf);
    return atlas.Write(assets / "Atlas", "UI");
}

}  // namespace gen
