/*
 * Builds the round icons for skills and gifts and adds them to the atlas under names made from
 * their ids. Each icon is a list of parts, a coloured disc and then the glyph, which DrawIcon
 * paints in that order. Glyph shapes are written in their own -1..1 space, and Inner shrinks them
 * onto the disc. Parts listed apart get their own colours and outlines, while shapes joined by
 * Union share one. The packer keeps the first sprite of a name, so a repeated id within a set
 * would be dropped silently.
 */
#include "icons/PlayIcons.h"

#include <cmath>
#include <string>

#include "draw/Icon.h"

namespace gen {
namespace {

using V = std::vector<Vec>;
// At 4 x 4 samples this makes 262144 shader calls, above Paint's limit for one thread, so the
// shapes below may run on several threads at once and must not change shared state.
constexpr int kSize = 128;

// The radius leaves 0.14 around the disc, room for the 0.05 outline and most of the shadow under
// it.
float Badge(Vec p) {
    return Circle(p, {0, 0}, 0.86f);
}

IconPart Disc(uint32_t top, uint32_t bottom) {
    return {Badge, Hex(top), Hex(bottom)};
}

// Glyph parts are drawn inside the badge, scaled to 70% of it.
Sdf Inner(Sdf shape) {
    // Scaling the result back keeps distances true, so outlines stay equally thick. A circle of
    // radius 0.5 asked at x = 0.7 sees 1.0, answers 0.5 and returns 0.35, which is right for its
    // shrunken radius of 0.35.
    return [shape](Vec p) { return shape(p * (1 / 0.7f)) * 0.7f; };
}

// DrawIcon spreads the colours over the whole icon, so a glyph from -0.7 to 0.7 shows only 15% to
// 85% of the way from top to bottom.
IconPart Glyph(Sdf shape, uint32_t top = 0xFFFFFF, uint32_t bottom = 0xD8E6FF) {
    return {Inner(std::move(shape)), Hex(top), Hex(bottom)};
}

float Bolt(Vec p) {
    return Polygon(p, V{{0.16f, -0.92f},
                        {-0.56f, 0.12f},
                        {-0.06f, 0.12f},
                        {-0.22f, 0.92f},
                        {0.56f, -0.16f},
                        {0.06f, -0.16f}});
}

float Shield(Vec p) {
    // The box ends at y = 0.2 and the triangle begins at 0, so they overlap and no seam shows.
    float top = Box(p, {0, -0.3f}, {0.7f, 0.5f}, 0.12f);
    float tip = Polygon(p, V{{-0.7f, 0}, {0.7f, 0}, {0, 0.9f}});
    return Union(top, tip);
}

float Heart(Vec p) {
    // At y = -0.06 the circles reach x = 0.75 on either side, close to the triangle's corners at
    // 0.76, so the outline runs on smoothly.
    float lobes = Union(Circle(p, {-0.36f, -0.22f}, 0.42f), Circle(p, {0.36f, -0.22f}, 0.42f));
    return Union(lobes, Polygon(p, V{{-0.76f, -0.06f}, {0.76f, -0.06f}, {0, 0.84f}}));
}

float Crown(Vec p) {
    return Union(Polygon(p, V{{-0.8f, 0.5f},
                              {-0.86f, -0.5f},
                              {-0.4f, -0.05f},
                              {0, -0.7f},
                              {0.4f, -0.05f},
                              {0.86f, -0.5f},
                              {0.8f, 0.5f}}),
                 Box(p, {0, 0.6f}, {0.8f, 0.12f}, 0.05f));
}

void AddSkillIcons(AtlasPacker& ui) {
    const uint32_t top = 0x6FB6FF, bottom = 0x3A5FD8;
    auto icon = [&](int id, std::vector<IconPart> glyph) {
        // The disc must come first, or it would cover the glyph.
        std::vector<IconPart> parts{Disc(top, bottom)};
        parts.insert(parts.end(), glyph.begin(), glyph.end());
        ui.Add("Skill/" + std::to_string(id) + "/Icon", DrawIcon(kSize, parts));
    };
    // 0 Boom: a bomb with a lit fuse.
    icon(0, {Glyph(
                 [](Vec p) {
                     return Circle(p, {-0.1f, 0.18f}, 0.62f);
                 },
                 0x59606E, 0x23262E),
             Glyph(
                 [](Vec p) {
                     return Segment(p, {0.3f, -0.3f}, {0.55f, -0.62f}, 0.08f);
                 },
                 0xC8A070, 0x8A6A40),
             Glyph(
                 [](Vec p) {
                     // Nothing clips a glyph to the disc: one tip of this star lands 0.88 from the
                     // icon's centre, past the disc's 0.86.
                     return Star(p, {0.62f, -0.74f}, 0.3f, 0.12f, 6);
                 },
                 0xFFF07A, 0xFF8A00)});
    // 1 Gold Rush: two coins.
    icon(1, {Glyph(
                 [](Vec p) {
                     return Circle(p, {-0.28f, 0.2f}, 0.5f);
                 },
                 0xFFE066, 0xF0A000),
             Glyph(
                 [](Vec p) {
                     return Circle(p, {0.3f, -0.2f}, 0.5f);
                 },
                 0xFFF09A, 0xF0B000),
             Glyph(
                 [](Vec p) {
                     return Star(p, {0.3f, -0.18f}, 0.26f, 0.11f, 5);
                 },
                 0xFFFFFF, 0xFFE9A0)});
    // 2 Block: a shield.
    icon(2, {Glyph(Shield, 0xE8F0FF, 0x9FB4D8)});
    // 3 Deceleration: an hourglass.
    icon(3, {Glyph([](Vec p) {
             // The waist is 0.16 wide at y = 0, which keeps both bulbs in one outline.
             return Union(Polygon(p, V{{-0.56f, -0.8f},
                                       {0.56f, -0.8f},
                                       {0.08f, 0},
                                       {0.56f, 0.8f},
                                       {-0.56f, 0.8f},
                                       {-0.08f, 0}}),
                          Union(Box(p, {0, -0.84f}, {0.66f, 0.08f}, 0.04f),
                                Box(p, {0, 0.84f}, {0.66f, 0.08f}, 0.04f)));
         })});
    // 4 Double Score: two stars.
    icon(4, {Glyph(
                 [](Vec p) {
                     return Star(p, {-0.3f, 0.18f}, 0.55f, 0.24f, 5);
                 },
                 0xFFEE7A, 0xFFA800),
             Glyph(
                 [](Vec p) {
                     return Star(p, {0.36f, -0.22f}, 0.48f, 0.21f, 5);
                 },
                 0xFFF6B0, 0xFFC030)});
    // 5 Assimilation: two blocks becoming one colour.
    icon(5, {Glyph(
                 [](Vec p) {
                     return Box(p, {-0.3f, 0.25f}, {0.42f, 0.3f}, 0.1f);
                 },
                 0x9CFF9A, 0x2DB84C),
             Glyph(
                 [](Vec p) {
                     // A part of its own rather than a union with the first, so its outline stays
                     // visible where the blocks overlap.
                     return Box(p, {0.3f, -0.25f}, {0.42f, 0.3f}, 0.1f);
                 },
                 0x9CFF9A, 0x2DB84C)});
    // 6 Autopilot: a target.
    icon(6, {Glyph([](Vec p) {
             return Union(Union(Ring(p, {0, 0}, 0.66f, 0.08f), Circle(p, {0, 0}, 0.18f)),
                          Union(Box(p, {0, 0}, {0.9f, 0.05f}), Box(p, {0, 0}, {0.05f, 0.9f})));
         })});
    // 7 Immunity: a heart.
    icon(7, {Glyph(Heart, 0xFF9AA8, 0xE0304A)});
}

void AddGiftIcons(AtlasPacker& ui) {
    const uint32_t top = 0xFFB870, bottom = 0xE0583A;
    auto icon = [&](int id, std::vector<IconPart> glyph) {
        std::vector<IconPart> parts{Disc(top, bottom)};
        parts.insert(parts.end(), glyph.begin(), glyph.end());
        ui.Add("Gift/" + std::to_string(id) + "/Icon", DrawIcon(kSize, parts));
    };
    // 0 Gentle Start: a sprout.
    icon(0, {Glyph(
                [](Vec p) {
                    float stem = Segment(p, {0, 0.8f}, {0, -0.1f}, 0.08f);
                    // Dividing x by 1.8 stretches a circle of radius 0.2 into a leaf reaching 0.36
                    // each way, whose inner end touches x = 0. Distances shrink sideways by the
                    // same factor, so the outline is thicker at the leaf's ends.
                    float left = Length(Vec{(p.x + 0.36f) / 1.8f, p.y + 0.24f}) - 0.2f;
                    float right = Length(Vec{(p.x - 0.36f) / 1.8f, p.y + 0.44f}) - 0.2f;
                    return Union(stem, Union(left, right));
                },
                0xB8FF8A, 0x3DB83A)});
    // 1 Energy Flow: a bolt.
    icon(1, {Glyph(Bolt, 0xFFF07A, 0xFF9800)});
    // 2 Steady Pace: a metronome.
    icon(2, {Glyph(
                 [](Vec p) {
                     return Polygon(p, V{{-0.3f, -0.8f}, {0.3f, -0.8f}, {0.62f, 0.8f}, {-0.62f, 0.8f}});
                 },
                 0xFFF2E0, 0xD8B890),
             Glyph(
                 [](Vec p) {
                     return Segment(p, {0, 0.5f}, {0.36f, -0.7f}, 0.07f);
                 },
                 0x8A5A2A, 0x5A3A1A)});
    // 3 Energy Recall: a bolt in a returning arrow.
    icon(3, {Glyph([](Vec p) {
                 float arc = Intersect(Ring(p, {0, 0}, 0.74f, 0.08f), -(p.x + p.y * 0.2f) + 0.6f);
                 float head = Polygon(p, V{{0.5f, -0.9f}, {0.86f, -0.42f}, {0.3f, -0.4f}});
                 return Union(arc, head);
             }),
             Glyph([](Vec p) { return Bolt(p * 2.f) / 2.f; }, 0xFFF07A, 0xFF9800)});
    // 4 Fortune: a four-leaf clover.
    icon(4, {Glyph(
                [](Vec p) {
                    float leaves = 1e9f;
                    for (int i = 0; i < 4; ++i) {
                        // Leaf centres sit on the diagonals, 0.36 out, so neighbours are 0.51
                        // apart and circles of radius 0.3 overlap.
                        float a = static_cast<float>(M_PI) / 2 * i + static_cast<float>(M_PI) / 4;
                        leaves =
                            Union(leaves, Circle(p, {0.36f * std::cos(a), 0.36f * std::sin(a) - 0.1f}, 0.3f));
                    }
                    return Union(leaves, Segment(p, {0, 0.1f}, {0.3f, 0.85f}, 0.07f));
                },
                0x9CFF9A, 0x2D9E3C)});
    // 5 Score Master: a crown.
    icon(5, {Glyph(Crown, 0xFFEE7A, 0xF0A000)});
    // 6 Combo Keeper: two chain links.
    icon(6, {Glyph(
                [](Vec p) {
                    auto link = [&](Vec c) {
                        Vec q = p - c;
                        // Turns the coordinates by 45 degrees, so the link's long side lies along
                        // the diagonal: offset (1, 1) becomes (1.41, 0).
                        Vec r{(q.x + q.y) * 0.7071f, (q.y - q.x) * 0.7071f};
                        // The absolute value hollows the box into a band reaching 0.08 to either
                        // side of its edge.
                        return std::abs(Box(r, {0, 0}, {0.46f, 0.22f}, 0.22f)) - 0.08f;
                    };
                    return Union(link({-0.26f, 0.26f}), link({0.26f, -0.26f}));
                },
                0xF2F6FA, 0x93A7BD)});
    // 7 Screen Sweeper: three swept rows with an arrow.
    icon(7, {Glyph([](Vec p) {
             float rows = Union(
                 Box(p, {-0.2f, -0.5f}, {0.5f, 0.1f}, 0.06f),
                 Union(Box(p, {-0.2f, 0}, {0.5f, 0.1f}, 0.06f), Box(p, {-0.2f, 0.5f}, {0.5f, 0.1f}, 0.06f)));
             float arrow = Polygon(p, V{{0.46f, -0.4f}, {0.9f, 0}, {0.46f, 0.4f}});
             return Union(rows, arrow);
         })});
    // 8 Calm Colours: a paint palette.
    icon(8, {Glyph(
                 [](Vec p) {
                     // The hole shows the disc behind, and the outline grows into it: 0.05 is
                     // about 0.07 in glyph space, so a radius of 0.16 leaves about 0.09 open.
                     return Subtract(Length(Vec{p.x, p.y * 1.2f}) - 0.8f, Circle(p, {0.36f, 0.36f}, 0.16f));
                 },
                 0xFFF2E0, 0xD8B890),
             {Inner([](Vec p) {
                  return Circle(p, {-0.36f, -0.2f}, 0.14f);
              }),
              Hex(0xFF7A7A), Hex(0xE03A3A)},
             {Inner([](Vec p) {
                  return Circle(p, {0, -0.46f}, 0.14f);
              }),
              Hex(0x7AB8FF), Hex(0x3A6AE0)},
             {Inner([](Vec p) {
                  return Circle(p, {0.38f, -0.24f}, 0.14f);
              }),
              Hex(0x9CFF9A), Hex(0x2DB84C)}});
    // 9 Lasting Power: a full battery.
    icon(
        9,
        {Glyph([](Vec p) {
             // The case ends at x = 0.66 and the terminal starts at 0.64, so one outline runs
             // round both.
             return Union(Box(p, {-0.06f, 0}, {0.72f, 0.42f}, 0.1f), Box(p, {0.74f, 0}, {0.1f, 0.2f}, 0.04f));
         }),
         Glyph(
             [](Vec p) {
                 // Smaller than the case by 0.16 at the sides and 0.14 above and below, which
                 // leaves the case visible as a frame.
                 return Box(p, {-0.06f, 0}, {0.56f, 0.28f}, 0.05f);
             },
             0x9CFF9A, 0x2DB84C)});
    // 10 Resistance: a shield with a bar.
    icon(10, {Glyph(Shield, 0xE8F0FF, 0x9FB4D8), Glyph(
                                                     [](Vec p) {
                                                         return Box(p, {0, -0.05f}, {0.12f, 0.42f}, 0.05f);
                                                     },
                                                     0xFF9A7A, 0xE0502A)});
    // 11 Second Wind: wind curls.
    icon(11, {Glyph([](Vec p) {
             // The ring's lowest point is -0.52 + 0.22 = -0.3, the height of the line, so the curl
             // grows out of the line's end.
             float a = Union(Segment(p, {-0.8f, -0.3f}, {0.3f, -0.3f}, 0.08f),
                             Intersect(Ring(p, {0.3f, -0.52f}, 0.22f, 0.08f), p.x - 0.3f));
             float b = Union(Segment(p, {-0.8f, 0.1f}, {0.5f, 0.1f}, 0.08f),
                             Segment(p, {-0.6f, 0.5f}, {0.1f, 0.5f}, 0.08f));
             return Union(a, Union(b, Intersect(Ring(p, {0.5f, 0.32f}, 0.22f, 0.08f), p.x - 0.5f)));
         })});
    // 12 Soft Landing: a parachute.
    icon(12, {Glyph(
                  [](Vec p) {
                      // Intersecting with p.y + 0.1 keeps what lies above y = -0.1, so the full
                      // circle becomes a dome.
                      return Intersect(Circle(p, {0, -0.1f}, 0.78f), p.y + 0.1f);
                  },
                  0xFFFFFF, 0xFFD0D0),
              Glyph(
                  [](Vec p) {
                      // The cords start near the dome's lower corners and meet at y = 0.6, within
                      // the box that spans 0.56 to 0.84.
                      return Union(Union(Segment(p, {-0.76f, -0.1f}, {0, 0.6f}, 0.04f),
                                         Segment(p, {0.76f, -0.1f}, {0, 0.6f}, 0.04f)),
                                   Box(p, {0, 0.7f}, {0.16f, 0.14f}, 0.04f));
                  },
                  0xE8ECF2, 0x9AA8B8)});
}

}  // namespace

// Call this before AssignPages, which only sets the page of sprites already added.
void AddPlayIcons(AtlasPacker& ui) {
    AddSkillIcons(ui);
    AddGiftIcons(ui);
}

}  // namespace gen
