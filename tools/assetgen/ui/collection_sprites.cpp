// The collection screens' sprites. The skin pictures follow each skin's palette: a miniature board of
// rounded blocks (one gap per row, as in play) on the skin's calm background; the title ribbons carry no
// text (the skin's name is drawn over them in the player's language), so one ribbon serves every language.
#include "ui/collection_sprites.h"

#include <array>
#include <cmath>
#include <string>

#include "draw/Icon.h"

namespace gen {
namespace {

using V = std::vector<Vec>;
constexpr int kIcon = 128;

struct Palette {
    uint32_t skyTop, skyBottom, block, accent;
};

// Classic, Candy, Deep Sea, Forest, Neon, Lava, Sakura, Galaxy.
constexpr std::array<Palette, 8> kSkins = {{
    {0x3B8CF0, 0x7A4ED6, 0x5E8BFF, 0xFFD23F},
    {0xFFB3D9, 0xFF7EB6, 0xFFE066, 0x7FE0FF},
    {0x0B3A6E, 0x04162E, 0x2EC4D6, 0x9FF3FF},
    {0x6DBE6A, 0x2F6B3A, 0xB07A45, 0xC8F07A},
    {0x140A2E, 0x05030F, 0xFF3FD0, 0x3FF0FF},
    {0x5A0E0E, 0x1E0505, 0xFF6A1A, 0xFFD23F},
    {0xFFE3EE, 0xF6A9C6, 0xFF8FB8, 0xFFFFFF},
    {0x2A1A5E, 0x080420, 0x9B7CFF, 0xFFF4B8},
}};

// A 9-slice button face in the house look (lip, gradient face, gloss band, outline).
Bitmap ButtonFace(uint32_t base, int w = 160, int h = 128, float radius = 40) {
    Bitmap b(w, h);
    Rgba colour = Hex(base);
    const float lip = 10;
    b.Paint([&](Vec p) {
        Rgba c;
        float body = Box(p, {w / 2.f, (h - 6) / 2.f + 3}, {w / 2.f - 4, (h - 6) / 2.f - 3}, radius);
        float face =
            Box(p, {w / 2.f, (h - lip - 6) / 2.f + 3}, {w / 2.f - 7, (h - lip - 6) / 2.f - 5}, radius - 3);
        float shadow = Box(p, {w / 2.f, h / 2.f + 3}, {w / 2.f - 3, h / 2.f - 3}, radius);
        if (shadow < 0) c = {0, 0, 0, 0.28f};
        if (body <= 0) c = Over(Shade(colour, 0.62f), c);
        if (face <= 0) {
            float t = (p.y - 3) / (h - lip - 6);
            c = Over(Mix(Shade(colour, 1.32f), colour, t), c);
            if (p.y < h * 0.42f &&
                Box(p, {w / 2.f, h * 0.26f}, {w / 2.f - 20, h * 0.14f}, radius * 0.5f) <= 0)
                c = Over({1, 1, 1, 0.22f}, c);
        }
        if (body <= 0 && body > -2.5f) c = Over(WithAlpha(Shade(colour, 0.4f), 0.9f), c);
        return c;
    });
    return b;
}

// A skin's carousel picture: its sky with soft bubbles, five rows of four cells (one gap each) in the
// block colour, a block flying up the bottom row's gap, all inside a rounded frame.
Bitmap SkinPicture(int index, const Palette& palette) {
    const int size = 400;
    Bitmap b(size, size);
    const int gaps[] = {1, 3, 0, 2, 1};
    const float margin = 46, cell = (size - 2 * margin) / 4, rowH = 44;
    b.Paint([&](Vec p) {
        Rgba c;
        float shadow = Box(p, {size / 2.f, size / 2.f + 8}, {size / 2.f - 10, size / 2.f - 12}, 56);
        if (shadow < 6) c = {0, 0, 0, 0.3f * Smoothstep(6, -6, shadow)};
        float frame = Box(p, {size / 2.f, size / 2.f}, {size / 2.f - 10, size / 2.f - 12}, 56);
        if (frame > 0) return c;
        Rgba sky = Mix(Hex(palette.skyTop), Hex(palette.skyBottom), p.y / size);
        for (int i = 0; i < 7; ++i) {
            Vec centre{Hash(i, index, 11) * size, Hash(i, index, 12) * size};
            float r = 10 + Hash(i, index, 13) * 34;
            if (Circle(p, centre, r) < 0) sky = Over({1, 1, 1, 0.08f}, sky);
        }
        c = Over(sky, c);
        for (int r = 0; r < 5; ++r) {
            float cy = 60 + r * (rowH + 8) + rowH / 2;
            for (int col = 0; col < 4; ++col) {
                if (col == gaps[r]) continue;
                Vec centre{margin + cell * (col + 0.5f), cy};
                float d = Box(p, centre, {cell / 2 - 5, rowH / 2 - 2}, 12);
                if (d > 0) continue;
                Rgba face = Hex(palette.block);
                Rgba block = Mix(Shade(face, 1.3f), Shade(face, 0.82f), (p.y - cy + rowH / 2) / rowH);
                if (p.y < cy - rowH * 0.15f && d < -5) block = Over({1, 1, 1, 0.18f}, block);
                if (d > -3) block = Shade(face, 0.5f);
                c = Over(block, c);
            }
        }
        const float bx = margin + cell * (gaps[4] + 0.5f), by = 340;
        float trail = Box(p, {bx, by + 10}, {cell * 0.2f, 26}, 10);
        if (trail <= 0)
            c = Over(WithAlpha(Hex(palette.accent), 0.35f * Smoothstep(by + 36, by - 14, p.y)), c);
        float shot = Box(p, {bx, by - 12}, {cell / 2 - 10, rowH / 2 - 4}, 12);
        if (shot <= 0) {
            Rgba face = Hex(palette.accent);
            c = Over(shot > -3 ? Shade(face, 0.5f)
                               : Mix(Shade(face, 1.25f), Shade(face, 0.85f), (p.y - by + 30) / rowH),
                     c);
        }
        if (frame > -5) c = Over({1, 1, 1, 0.85f}, c);
        c.a = 1;
        return c;
    });
    return b;
}

// The ribbon behind a skin's name: a band in the skin's block colour with folded ends.
Bitmap TitleRibbon(const Palette& palette) {
    const int w = 560, h = 132;
    Bitmap b(w, h);
    Rgba face = Hex(palette.block), tail = Shade(Hex(palette.block), 0.6f);
    b.Paint([&](Vec p) {
        Rgba c;
        float left = Polygon(p, V{{4, 34}, {90, 34}, {90, 118}, {4, 118}, {34, 76}});
        float right =
            Polygon(p, V{{w - 4.f, 34}, {w - 90.f, 34}, {w - 90.f, 118}, {w - 4.f, 118}, {w - 34.f, 76}});
        if (Union(left, right) <= 0) c = Over(tail, c);
        float band = Box(p, {w / 2.f, 62}, {w / 2.f - 60, 50}, 14);
        if (band < 4) c = Over({0, 0, 0, 0.22f * Smoothstep(4, -4, band)}, c);
        float body = Box(p, {w / 2.f, 58}, {w / 2.f - 62, 48}, 12);
        if (body <= 0) {
            c = Over(Mix(Shade(face, 1.28f), Shade(face, 0.88f), p.y / h), c);
            if (body > -3)
                c = Over(Shade(face, 0.5f), c);
            else if (std::abs(body + 9) < 1.6f)
                c = Over({1, 1, 1, 0.45f}, c);
        }
        return c;
    });
    return b;
}

void AddPriceAndButtons(AtlasPacker& atlas) {
    const Rgba gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    atlas.Add("i_coin", DrawIcon(96, {{[](Vec p) {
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
                                       Hex(0xFFF4B8), gold, false}}));
    atlas.Add(
        "i_diamond",
        DrawIcon(
            96, {{[](Vec p) {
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
                  Hex(0x3FB6F0), Hex(0x1580C8), false}}));
    const std::array<int, 4> border{52, 48, 52, 56};
    atlas.Add("i_lock", ButtonFace(0x98A2B0), border);      // locked, not affordable
    atlas.Add("i_select", ButtonFace(0x3D8EF0), border);    // owned, or a gift to upgrade
    atlas.Add("i_maxlevel", ButtonFace(0xFFB52E), border);  // affordable now, or at the highest level
}

void AddSkins(AtlasPacker& atlas) {
    for (int i = 0; i < static_cast<int>(kSkins.size()); ++i) {
        const std::string base = "Skin/" + std::to_string(i) + "/Block";
        atlas.Add(base, SkinPicture(i, kSkins[i]));
        for (const char* suffix : {"_zh", "_zht", "_en"}) atlas.Add(base + suffix, TitleRibbon(kSkins[i]));
    }
}

void AddSkillIcons(AtlasPacker& atlas) {
    const Rgba white = Hex(0xFFFFFF), mist = Hex(0xD8E6FF), gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    auto icon = [&](int id, std::vector<IconPart> parts) {
        atlas.Add("Skill/" + std::to_string(id) + "/Icon", DrawIcon(kIcon, parts));
    };
    // Boom: a bomb with a lit fuse.
    icon(0, {{[](Vec p) {
                  return Circle(p, {-0.08f, 0.16f}, 0.62f);
              },
              Hex(0x5A6478), Hex(0x262B36)},
             {[](Vec p) {
                  return Box(p, {0.3f, -0.42f}, {0.16f, 0.12f}, 0.04f);
              },
              Hex(0x8A94A8), Hex(0x4A5264)},
             {[](Vec p) {
                  return Star(p, {0.58f, -0.7f}, 0.3f, 0.12f, 6);
              },
              Hex(0xFFF07A), Hex(0xFF6A1A)},
             {[](Vec p) {
                  return Circle(p, {-0.3f, -0.06f}, 0.14f);
              },
              {1, 1, 1, 0.55f},
              {1, 1, 1, 0.2f},
              false}});
    // Gold Rush: two stacked coins.
    icon(1, {{[](Vec p) {
                  return Circle(p, {0.22f, 0.2f}, 0.58f);
              },
              Hex(0xF5C542), Hex(0xC98A00)},
             {[](Vec p) {
                  return Circle(p, {-0.2f, -0.16f}, 0.58f);
              },
              gold, amber},
             {[](Vec p) {
                  return Star(p, {-0.2f, -0.14f}, 0.3f, 0.13f, 5);
              },
              Hex(0xFFF4B8), gold, false}});
    // Block: a shield.
    icon(2, {{[](Vec p) {
                  return Polygon(p, V{{0, -0.86f},
                                      {0.72f, -0.56f},
                                      {0.62f, 0.2f},
                                      {0, 0.86f},
                                      {-0.62f, 0.2f},
                                      {-0.72f, -0.56f}});
              },
              Hex(0x8FD0FF), Hex(0x2D7FE0)},
             {[](Vec p) {
                  return Polygon(p, V{{0, -0.6f}, {0.44f, -0.4f}, {0.38f, 0.12f}, {0, 0.56f}});
              },
              {1, 1, 1, 0.4f},
              {1, 1, 1, 0.1f},
              false}});
    // Deceleration: an hourglass.
    icon(3, {{[](Vec p) {
                  return Union(Box(p, {0, -0.78f}, {0.6f, 0.09f}, 0.04f),
                               Box(p, {0, 0.78f}, {0.6f, 0.09f}, 0.04f));
              },
              Hex(0xC98A55), Hex(0x8A5428)},
             {[](Vec p) {
                  return Polygon(p, V{{-0.46f, -0.68f},
                                      {0.46f, -0.68f},
                                      {0.08f, 0},
                                      {0.46f, 0.68f},
                                      {-0.46f, 0.68f},
                                      {-0.08f, 0}});
              },
              Hex(0xE8F6FF), Hex(0xA8C8E8)},
             {[](Vec p) {
                  return Polygon(p, V{{-0.3f, 0.64f}, {0.3f, 0.64f}, {0, 0.3f}});
              },
              Hex(0xFFE08A), Hex(0xF0A000), false}});
    // Double Score: a star marked with two bars.
    icon(4, {{[](Vec p) {
                  return Star(p, {0, 0.06f}, 0.9f, 0.42f, 5) - 0.04f;
              },
              Hex(0xFFEE7A), Hex(0xFFA800)},
             {[](Vec p) {
                  return Union(Box(p, {-0.13f, 0.1f}, {0.06f, 0.24f}, 0.03f),
                               Box(p, {0.13f, 0.1f}, {0.06f, 0.24f}, 0.03f));
              },
              Hex(0xC25E00), Hex(0x8A3E00), false}});
    // Assimilation: three equal rows.
    icon(5, {{[](Vec p) {
                  float d = 1e9f;
                  for (int r = 0; r < 3; ++r)
                      d = Union(d, Box(p, {0, -0.56f + r * 0.56f}, {0.78f, 0.18f}, 0.08f));
                  return d;
              },
              Hex(0x9BF0C0), Hex(0x2DB87A)}});
    // Autopilot: a crosshair.
    icon(6,
         {{[](Vec p) {
               return Ring(p, {0, 0}, 0.6f, 0.1f);
           },
           Hex(0xFF9A8A), Hex(0xE0342A)},
          {[](Vec p) {
               return Union(
                   Union(Segment(p, {0, -0.9f}, {0, -0.3f}, 0.08f), Segment(p, {0, 0.3f}, {0, 0.9f}, 0.08f)),
                   Union(Segment(p, {-0.9f, 0}, {-0.3f, 0}, 0.08f), Segment(p, {0.3f, 0}, {0.9f, 0}, 0.08f)));
           },
           Hex(0xFF9A8A), Hex(0xE0342A)},
          {[](Vec p) {
               return Circle(p, {0, 0}, 0.14f);
           },
           white, mist}});
    // Immunity: a shield with a cross.
    icon(7, {{[](Vec p) {
                  return Polygon(p, V{{0, -0.86f},
                                      {0.72f, -0.56f},
                                      {0.62f, 0.2f},
                                      {0, 0.86f},
                                      {-0.62f, 0.2f},
                                      {-0.72f, -0.56f}});
              },
              Hex(0xB8F59A), Hex(0x3DAE3A)},
             {[](Vec p) {
                  return Union(Box(p, {0, -0.04f}, {0.12f, 0.42f}, 0.03f),
                               Box(p, {0, -0.04f}, {0.42f, 0.12f}, 0.03f));
              },
              white, mist, false}});
}

void AddGiftIcons(AtlasPacker& atlas) {
    const Rgba white = Hex(0xFFFFFF), mist = Hex(0xD8E6FF), gold = Hex(0xFFE066), amber = Hex(0xF0A000);
    const Rgba energyTop = Hex(0xB8FF8A), energyBottom = Hex(0x3DBE3A);
    auto icon = [&](int id, std::vector<IconPart> parts) {
        atlas.Add("Gift/" + std::to_string(id) + "/Icon", DrawIcon(kIcon, parts));
    };
    auto bolt = [](Vec p) {
        return Polygon(p, V{{0.16f, -0.92f},
                            {-0.56f, 0.12f},
                            {-0.06f, 0.12f},
                            {-0.22f, 0.92f},
                            {0.56f, -0.16f},
                            {0.06f, -0.16f}});
    };
    auto downArrow = [](Vec p) {
        return Union(Box(p, {0, -0.3f}, {0.2f, 0.42f}, 0.04f),
                     Polygon(p, V{{-0.56f, 0.08f}, {0.56f, 0.08f}, {0, 0.78f}}));
    };
    // Gentle Start: a flag.
    icon(0, {{[](Vec p) {
                  return Segment(p, {-0.5f, -0.8f}, {-0.5f, 0.84f}, 0.07f);
              },
              Hex(0xC8D0DA), Hex(0x7A8799)},
             {[](Vec p) {
                  return Polygon(p, V{{-0.44f, -0.8f}, {0.7f, -0.5f}, {-0.44f, -0.12f}});
              },
              Hex(0x9BF06A), Hex(0x3DBE3A)}});
    // Energy Flow: a lightning bolt.
    icon(1, {{bolt, energyTop, energyBottom}});
    // Steady Pace: a downward arrow in blue.
    icon(2, {{downArrow, Hex(0x9FD8FF), Hex(0x2D7FE0)}});
    // Energy Recall: a circular arrow around a small bolt.
    icon(3, {{[](Vec p) {
                  return Subtract(Ring(p, {0, 0}, 0.64f, 0.1f), Box(p, {0.42f, -0.5f}, {0.3f, 0.3f}));
              },
              energyTop, energyBottom},
             {[](Vec p) {
                  return Polygon(p, V{{0.3f, -0.92f}, {0.72f, -0.58f}, {0.24f, -0.38f}});
              },
              energyTop, energyBottom},
             {[](Vec p) {
                  return Polygon(p, V{{0.08f, -0.4f},
                                      {-0.28f, 0.06f},
                                      {-0.02f, 0.06f},
                                      {-0.1f, 0.4f},
                                      {0.28f, -0.06f},
                                      {0.02f, -0.06f}});
              },
              Hex(0xFFF07A), Hex(0xFF9800)}});
    // Fortune: a coin bag.
    icon(4, {{[](Vec p) {
                  return Union(
                      Circle(p, {0, 0.24f}, 0.62f),
                      Polygon(p, V{{-0.26f, -0.5f}, {0.26f, -0.5f}, {0.12f, -0.3f}, {-0.12f, -0.3f}}));
              },
              Hex(0xE0B070), Hex(0xA86A2E)},
             {[](Vec p) {
                  return Box(p, {0, -0.58f}, {0.34f, 0.1f}, 0.05f);
              },
              Hex(0xC88A48), Hex(0x8A5428)},
             {[](Vec p) {
                  return Circle(p, {0, 0.28f}, 0.26f);
              },
              gold, amber}});
    // Score Master: a trophy.
    icon(5, {{[](Vec p) {
                  float cup =
                      Union(Polygon(p, V{{-0.56f, -0.76f}, {0.56f, -0.76f}, {0.4f, -0.06f}, {-0.4f, -0.06f}}),
                            Circle(p, {0, -0.22f}, 0.38f));
                  float handles =
                      Union(Ring(p, {-0.56f, -0.44f}, 0.2f, 0.06f), Ring(p, {0.56f, -0.44f}, 0.2f, 0.06f));
                  return Union(Union(cup, handles), Union(Box(p, {0, 0.32f}, {0.1f, 0.26f}),
                                                          Box(p, {0, 0.68f}, {0.46f, 0.14f}, 0.05f)));
              },
              gold, amber}});
    // Combo Keeper: a clock.
    icon(6,
         {{[](Vec p) {
               return Circle(p, {0, 0}, 0.82f);
           },
           white, Hex(0xDCE3EE)},
          {[](Vec p) {
               return Union(Segment(p, {0, 0}, {0, -0.54f}, 0.08f), Segment(p, {0, 0}, {0.4f, 0.16f}, 0.08f));
           },
           Hex(0x4A78C8), Hex(0x2A4A8A), false},
          {[](Vec p) {
               return Ring(p, {0, 0}, 0.72f, 0.05f);
           },
           Hex(0xFF9A3C), Hex(0xE0541C), false}});
    // Screen Sweeper: rows swept away by a star burst.
    icon(7, {{[](Vec p) {
                  float d = 1e9f;
                  for (int r = 0; r < 3; ++r)
                      d = Union(d, Box(p, {-0.16f, -0.5f + r * 0.5f}, {0.6f, 0.15f}, 0.07f));
                  return d;
              },
              Hex(0x9FB8FF), Hex(0x4A6AD8)},
             {[](Vec p) {
                  return Star(p, {0.52f, 0.46f}, 0.42f, 0.18f, 4);
              },
              Hex(0xFFF07A), Hex(0xFF9800)}});
    // Calm Colours: a drop fading from colour to grey.
    icon(8, {{[](Vec p) {
                  return Union(Circle(p, {0, 0.26f}, 0.56f),
                               Polygon(p, V{{-0.48f, 0.0f}, {0, -0.88f}, {0.48f, 0.0f}}));
              },
              Hex(0xFF9AC8), Hex(0x9AA8B8)}});
    // Lasting Power: a bolt inside a ring.
    icon(9, {{[](Vec p) {
                  return Ring(p, {0, 0}, 0.74f, 0.1f);
              },
              Hex(0xFFD0FF), Hex(0xB050D8)},
             {[](Vec p) {
                  return Polygon(p, V{{0.1f, -0.6f},
                                      {-0.36f, 0.08f},
                                      {-0.04f, 0.08f},
                                      {-0.14f, 0.6f},
                                      {0.36f, -0.1f},
                                      {0.04f, -0.1f}});
              },
              Hex(0xFFF07A), Hex(0xFF9800)}});
    // Resistance: a shield with a wave struck through.
    icon(10, {{[](Vec p) {
                   return Polygon(p, V{{0, -0.86f},
                                       {0.72f, -0.56f},
                                       {0.62f, 0.2f},
                                       {0, 0.86f},
                                       {-0.62f, 0.2f},
                                       {-0.72f, -0.56f}});
               },
               Hex(0xD0B8FF), Hex(0x6A4AD8)},
              {[](Vec p) {
                   return Polyline(
                       p, {{-0.42f, 0.0f}, {-0.2f, -0.2f}, {0.0f, 0.0f}, {0.2f, -0.2f}, {0.42f, 0.0f}},
                       0.07f);
               },
               white, mist, false}});
    // Second Wind: a heart.
    icon(11, {{[](Vec p) {
                   return Union(Union(Circle(p, {-0.34f, -0.24f}, 0.4f), Circle(p, {0.34f, -0.24f}, 0.4f)),
                                Polygon(p, V{{-0.72f, -0.1f}, {0.72f, -0.1f}, {0, 0.8f}}));
               },
               Hex(0xFF8A8A), Hex(0xE0202A)}});
    // Soft Landing: a parachute.
    icon(12, {{[](Vec p) {
                   return Intersect(Circle(p, {0, -0.1f}, 0.8f), p.y + 0.1f);
               },
               Hex(0xFFC65E), Hex(0xF08A24)},
              {[](Vec p) {
                   return Union(Union(Segment(p, {-0.76f, -0.1f}, {0, 0.62f}, 0.04f),
                                      Segment(p, {0.76f, -0.1f}, {0, 0.62f}, 0.04f)),
                                Segment(p, {0, -0.1f}, {0, 0.62f}, 0.04f));
               },
               Hex(0xC8D0DA), Hex(0x7A8799), false},
              {[](Vec p) {
                   return Box(p, {0, 0.72f}, {0.16f, 0.12f}, 0.04f);
               },
               Hex(0x9FD8FF), Hex(0x2D7FE0)}});
}

}  // namespace

void AddCollectionSprites(AtlasPacker& atlas) {
    AddPriceAndButtons(atlas);
    AddSkins(atlas);
    AddSkillIcons(atlas);
    AddGiftIcons(atlas);
}

}  // namespace gen
