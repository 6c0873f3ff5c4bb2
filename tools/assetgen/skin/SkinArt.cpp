/*
 * Draws each skin's blocks, titles, backgrounds, effects and cards from its theme's colours and
 * motif, and files them in atlases under names that carry the skin's index. The two block looks
 * and the background painter are the shared base: the preview and the share card are composed from
 * them, so a change there reaches several pictures at once. Title names come from the data table
 * and are paired with the themes by position. One entry point only adds sprites to an atlas its
 * caller owns, while the other two build, split into pages and write an atlas themselves. Layouts
 * come from fixed seeds, so a repeated run draws the same pictures.
 */
#include "skin/SkinArt.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "draw/Block.h"
#include "draw/Button.h"
#include "skin/SkinThemes.h"
#include "text/TitleText.h"

namespace gen {
namespace {

constexpr float kPi = static_cast<float>(M_PI);

// The closing slash is part of the match when SkinPageOf tests for skin 0, and it keeps "Skin/1/"
// from also matching "Skin/10/".
std::string Prefix(int skin) {
    return "Skin/" + std::to_string(skin) + "/";
}

// Surface detail of a skin's blocks (face coordinates), `strength` 0..1.
float SkinDetail(Motif motif, Vec uv, float strength) {
    // Positive results lighten the face and negative ones darken it, so a new motif must stay
    // within -1..1 and return 0 where the face is plain.
    switch (motif) {
        case Motif::Bands:
            return 0;
        case Motif::Candy:
            // Blocks are about 1.8 times as wide as high, so weighting x by 1.8 makes the stripes
            // run at roughly 45 degrees in pixels. About four of them (1.8 * 2.2) fit across the
            // width.
            return strength * 0.5f * Smoothstep(0.3f, 0.5f, std::sin((uv.x * 1.8f - uv.y) * 2 * kPi * 2.2f));
        case Motif::Bubbles: {
            float d = std::min(Length(uv - Vec{0.78f, 0.62f}) - 0.09f, Length(uv - Vec{0.66f, 0.3f}) - 0.05f);
            // The absolute distance turns the two discs into outlines. The edges are given high to
            // low, which reverses the ramp: 1 on the outline, 0.5 at 0.0125 from it and 0 from
            // 0.025 on.
            return strength * 0.6f * Smoothstep(0.025f, 0, std::abs(d));
        }
        case Motif::Leaves: {
            // Wood grain: wavy dark lines along the block.
            float g = std::sin((uv.y * 7 + 0.25f * std::sin(uv.x * 9)) * 2 * kPi);
            // Only the crests of the sine above 0.75 count, which leaves seven thin lines down the
            // face with plain wood between them; the minus sign makes them dark.
            return -strength * 0.45f * Smoothstep(0.75f, 1.f, g);
        }
        case Motif::Grid:
            // One level line at mid-height, brightest in the middle and fading to nothing at both
            // ends.
            return strength * 0.5f * Smoothstep(0.06f, 0.02f, std::abs(uv.y - 0.5f)) *
                   (1 - std::abs(uv.x - 0.5f) * 2);
        case Motif::Embers: {
            // Measured straight up or down from a wavy curve, not as a true distance, so the crack
            // looks thinner where the curve is steep.
            float crack = std::abs(uv.y - 0.55f - 0.18f * std::sin(uv.x * 11) * std::cos(uv.x * 5));
            return strength * 0.9f * Smoothstep(0.05f, 0.01f, crack);
        }
        case Motif::Petals: {
            Vec q = uv - Vec{0.8f, 0.6f};
            float a = std::atan2(q.y, q.x * 1.8f);
            float r = Length({q.x * 1.8f, q.y});
            // The radius limit swings between 0.096 and 0.16 as the angle turns. The absolute
            // cosine of 2.5 times the angle peaks five times per turn, which gives five petals.
            return strength * 0.6f *
                   Smoothstep(0.01f, -0.01f, r - 0.16f * (0.6f + 0.4f * std::abs(std::cos(a * 2.5f))));
        }
        case Motif::Stars:
            return strength * 0.8f *
                   Smoothstep(0.01f, -0.01f, Star(uv * 1.f, {0.8f, 0.55f}, 0.14f, 0.05f, 4));
    }
    return 0;
}

BlockLook CellLook(const SkinTheme& t) {
    BlockLook look;
    look.face = Hex(t.cell);
    look.rim = Hex(t.cellEdge);
    look.glow = t.pattern == Motif::Grid;
    // The motif is copied because the lambda stays in the returned look, which may outlive the
    // theme reference.
    Motif m = t.pattern;
    look.detail = [m](Vec uv) { return SkinDetail(m, uv, 0.6f); };
    return look;
}

BlockLook ShotLook(const SkinTheme& t) {
    BlockLook look;
    look.face = Hex(t.block);
    look.rim = Hex(t.blockEdge);
    // Rounder and glossier than the defaults the row cells keep, and with the detail at full
    // strength instead of 0.6, so the shot block stands out against the rows.
    look.radius = 30;
    look.gloss = 0.36f;
    look.glow = t.pattern == Motif::Grid;
    Motif m = t.pattern;
    look.detail = [m](Vec uv) { return SkinDetail(m, uv, 1.f); };
    return look;
}

// The title picture: a ribbon in the skin's button colour with its name, or its emblem without a font.
Bitmap Title(const SkinTheme& t, const std::string& text) {
    const int w = 420, h = 120;
    Bitmap b(w, h);
    Rgba base = Hex(t.button);
    b.Paint(
        [&](Vec p) {
            Rgba c;
            float ribbon = Box(p, {w / 2.f, h / 2.f}, {w / 2.f - 8, h / 2.f - 18}, 34);
            float shadow = Box(p, {w / 2.f, h / 2.f + 5}, {w / 2.f - 8, h / 2.f - 18}, 34);
            if (shadow < 3) c = {0, 0, 0, 0.3f * Smoothstep(3, -3, shadow)};
            if (ribbon <= 0) c = Over(Shade(base, 0.55f), c);
            // The ribbon spans y 18 to 102, so this runs the gradient exactly from its top edge to
            // its bottom one. Starting 4 px inside leaves the darker colour of the step before as
            // a rim.
            if (ribbon <= -4) c = Over(Mix(Shade(base, 1.3f), Shade(base, 0.9f), (p.y - 18) / (h - 36)), c);
            return c;
        },
        2);
    Bitmap emblem = DrawBlock(64, 40, ShotLook(t));
    if (auto label = RenderTitle(text, w - 120, 58, {1, 1, 1, 1}, WithAlpha(Shade(base, 0.35f), 1))) {
        // Emblem, 10 px gap and label are centred as one group: a label 200 px wide gives a total
        // of 274 and a left edge at 73.
        const int total = emblem.Width() + 10 + label->Width();
        const int x0 = (w - total) / 2;
        b.DrawOver(emblem, x0, (h - emblem.Height()) / 2);
        b.DrawOver(*label, x0 + emblem.Width() + 10, (h - label->Height()) / 2);
    } else {
        Bitmap big = DrawBlock(120, 70, ShotLook(t));
        b.DrawOver(big, (w - big.Width()) / 2, (h - big.Height()) / 2);
    }
    return b;
}

// Soft anti-aliased coverage of a signed distance (in pixels).
float Cover(float d) {
    // The ramp is one pixel wide: 1 at half a pixel inside, 0.5 on the edge, 0 at half a pixel
    // outside.
    return std::clamp(0.5f - d, 0.f, 1.f);
}

// Position and radius are in pixels. The field a is a random 0..1 that varies the brightness of
// some motifs, and angle (radians) matters only to those that turn their specks.
struct Speck {
    float x, y, r, a, angle;
};

std::vector<Speck> Specks(int count, int seed, int w, int h, float rMin, float rMax) {
    std::vector<Speck> specks;
    // Each field hashes with its own second argument, so position, size, brightness and angle do
    // not follow one another. Reusing a number would tie two of them together.
    for (int i = 0; i < count; ++i)
        specks.push_back({Hash(i, 1, seed) * w, Hash(i, 2, seed) * h, rMin + Hash(i, 3, seed) * (rMax - rMin),
                          Hash(i, 4, seed), Hash(i, 5, seed) * 2 * kPi});
    return specks;
}

// The quiet base of a board background: a vertical gradient, the motif's broad light, a vignette.
Shader BackgroundBase(const SkinTheme& t, int w, int h) {
    const Rgba top = Hex(t.bgTop), bottom = Hex(t.bgBottom), motif = Hex(t.motif);
    // Pattern sizes are given for a board 540 px wide; dividing by this scale keeps their
    // proportions on smaller pictures, such as 2/3 for the preview's 360 px.
    const float s = w / 540.f;
    // Capturing by value copies the theme too, so the shader stays valid after this function
    // returns.
    return [=](Vec p) {
        const float v = p.y / h;
        Rgba c = Mix(top, bottom, v);
        switch (t.pattern) {
            case Motif::Bands: {
                // The bands lean, since y counts for 0.6 of x, and repeat about every 209 px
                // across at full size; only the crest of each wave is lit.
                float band = std::sin((p.x + p.y * 0.6f) / s * 0.03f);
                c = Mix(c, motif, 0.22f * Smoothstep(0.5f, 1.f, band));
                break;
            }
            case Motif::Grid: {
                // A floor of glowing lines in the lower part, fading towards the horizon.
                float floor = Smoothstep(0.6f, 1.f, v);
                // A level line falls where the powered value is whole, for example at v = 0.7,
                // where it is 1. The max keeps pow from a negative base, which would give NaN.
                // Above the horizon this reads as a solid line, and only the zero in floor hides
                // it.
                float gy = std::abs(std::fmod(std::pow(std::max(0.f, v - 0.6f) * 10, 1.6f), 1.f) - 0.5f);
                // Dividing by the height below v = 0.5 makes the upright lines converge there, and
                // the 0.05 limit stops the division from blowing up. Adding 100.5 keeps fmod's
                // input positive and puts the middle of the picture between two lines: at the
                // bottom edge the nearest are at 0.375 and 0.625 of the width.
                float gx = std::abs(
                    std::fmod((p.x / w - 0.5f) / std::max(0.05f, v - 0.5f) * 2 + 100.5f, 1.f) - 0.5f);
                float line = std::max(Smoothstep(0.47f, 0.5f, gy), Smoothstep(0.46f, 0.5f, gx));
                c = Mix(c, motif, 0.7f * floor * line);
                // A thin haze on the horizon itself, down to about a third of its strength 1/30 of
                // the height away.
                c = Mix(c, motif, 0.25f * std::exp(-std::abs(v - 0.6f) * 30));
                break;
            }
            case Motif::Bubbles: {
                // Light falling from the surface.
                float ray = 0.5f + 0.5f * std::sin(p.x / s * 0.02f + p.y / s * 0.006f);
                c = Mix(c, motif, 0.12f * (1 - v) * ray * ray);
                break;
            }
            case Motif::Embers:
                // Squaring the ramp holds the glow near the bottom: at v = 0.775 the ramp is 0.5,
                // but only 0.25 of the full 0.35 is mixed in.
                c = Mix(c, motif, 0.35f * Smoothstep(0.55f, 1.f, v) * Smoothstep(0.55f, 1.f, v));
                break;
            case Motif::Stars: {
                float nebula =
                    0.5f + 0.5f * std::sin(p.x / s * 0.011f + 1.3f) * std::sin(p.y / s * 0.007f + 0.4f);
                // The product of the two sines gives separate clouds rather than stripes. Their
                // colour is fixed here, not taken from the theme.
                c = Mix(c, Hex(0x6C3FB8), 0.28f * nebula * nebula);
                break;
            }
            // The other motifs keep the plain gradient.
            default:
                break;
        }
        float vx = (p.x / w - 0.5f) * 2, vy = (v - 0.5f) * 2;
        // Distance is 1 at the middle of a side and about 1.41 in a corner, so the sides darken by
        // about 6 percent and the corners by about 19.
        c = Shade(c, 1 - 0.2f * Smoothstep(0.7f, 1.5f, std::sqrt(vx * vx + vy * vy)));
        c.a = 1;
        return c;
    };
}

// How much of a speck's colour lies at q (relative to the speck's centre), 0..1.
float SpeckAmount(Motif motif, const Speck& d, Vec q, float s) {
    // Turns q back by the speck's angle into its own axes. It is a lambda so that only the motifs
    // that need it pay for the sine and cosine, as this runs for each pixel near a speck.
    auto turned = [&] {
        float ca = std::cos(d.angle), sa = std::sin(d.angle);
        return Vec{q.x * ca + q.y * sa, -q.x * sa + q.y * ca};
    };
    switch (motif) {
        case Motif::Candy:
            return 0.09f * Cover(Length(q) - d.r);
        case Motif::Bubbles:
            return (0.18f + 0.14f * d.a) * Cover(std::abs(Length(q) - d.r) - 1.2f * s);
        case Motif::Leaves: {
            Vec r = turned();
            // Dividing x by 2.2 stretches the disc into an ellipse of half-length 0.92 r and
            // half-height 0.42 r. The stretch also softens the tips, where the one-pixel ramp
            // becomes 2.2 px wide.
            return 0.16f * Cover(Length({r.x / 2.2f, r.y}) - d.r * 0.42f);
        }
        case Motif::Embers:
            // This falloff never reaches zero by itself; Background ends it with its reach and its
            // smallest amount.
            return (0.3f + 0.5f * d.a) * std::exp(-Length(q) / d.r);
        case Motif::Petals: {
            Vec r = turned();
            // The term in the absolute x bends the ellipse at its middle, so both ends sweep to
            // the same side like a curled petal.
            return 0.45f * Cover(Length({r.x / 1.6f, r.y + 0.25f * std::abs(r.x) / 1.6f}) - d.r * 0.6f);
        }
        case Motif::Stars:
            return (0.35f + 0.6f * d.a) * std::exp(-Length(q) / (d.r * 0.8f));
        default:
            return 0;
    }
}

// A calm board background of w x h: the base, then the motif's specks laid over their own small areas.
Bitmap Background(const SkinTheme& t, int w, int h, int seed) {
    Bitmap b(w, h);
    b.Paint(BackgroundBase(t, w, h), 1);
    const float s = w / 540.f;
    std::vector<Speck> specks;
    // Radii scale with the width but the counts do not, so smaller pictures look equally full.
    // Motifs without a case here have no specks, and SpeckAmount returns 0 for them.
    switch (t.pattern) {
        case Motif::Candy:
            specks = Specks(14, seed, w, h, 30 * s, 80 * s);
            break;
        case Motif::Bubbles:
            specks = Specks(26, seed, w, h, 6 * s, 34 * s);
            break;
        case Motif::Leaves:
            specks = Specks(16, seed, w, h, 24 * s, 46 * s);
            break;
        case Motif::Embers:
            specks = Specks(60, seed, w, h, 1.5f * s, 4 * s);
            break;
        case Motif::Petals:
            specks = Specks(22, seed, w, h, 10 * s, 18 * s);
            break;
        case Motif::Stars:
            specks = Specks(140, seed, w, h, 0.8f * s, 2.4f * s);
            break;
        default:
            break;
    }
    const Rgba colour = t.pattern == Motif::Embers ? Hex(t.spark) : Hex(t.motif);
    for (const Speck& d : specks) {
        // Six radii are enough for the exponential glows: the brightest ember is down to 0.8 *
        // exp(-6), just under the 0.002 cut-off below, so no square edge shows. A slower falloff
        // would need a longer reach.
        const float reach = d.r * 6 + 2;
        const int x0 = std::max(0, static_cast<int>(d.x - reach)),
                  x1 = std::min(w - 1, static_cast<int>(d.x + reach));
        const int y0 = std::max(0, static_cast<int>(d.y - reach)),
                  y1 = std::min(h - 1, static_cast<int>(d.y + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Measured from the pixel's centre, hence the half.
                float amount = SpeckAmount(t.pattern, d, {x + 0.5f - d.x, y + 0.5f - d.y}, s);
                if (amount > 0.002f) b.At(x, y) = Mix(b.At(x, y), colour, amount);
            }
    }
    return b;
}

Bitmap Shard(const SkinTheme& t) {
    BlockLook look = CellLook(t);
    // The default radius of 28 is half of this 56 px square and would make it a disc, so radius,
    // bevel and rim are all scaled down.
    look.radius = 12;
    look.bevel = 6;
    look.rimWidth = 3;
    return DrawBlock(56, 56, look, 2);
}

Bitmap Sparkle(const SkinTheme& t) {
    const int s = 64;
    Bitmap b(s, s);
    Rgba spark = Hex(t.spark);
    b.Paint(
        [&](Vec p) {
            Vec q = p - Vec{s / 2.f, s / 2.f};
            float glow = std::exp(-Length(q) / 10);
            // Only the alpha fades, to about 0.03 at the middle of each side, so the glow ends
            // without a visible box.
            Rgba c = WithAlpha(spark, 0.8f * glow);
            if (Star(p, {s / 2.f, s / 2.f}, 30, 6, 4) <= 0)
                c = Over(Mix({1, 1, 1, 1}, spark, Length(q) / 30), c);
            return c;
        },
        3);
    return b;
}

Bitmap Trail(const SkinTheme& t) {
    const int w = 48, h = 192;
    Bitmap b(w, h);
    Rgba spark = Hex(t.spark);
    b.Paint(
        [&](Vec p) {
            float along = 1 - p.y / h;  // 1 at the top (nearest the block)
            // The tail narrows from full width at the top to a quarter at the bottom. Because dx
            // is measured against this width, the soft sides and the white core narrow with it.
            float width = 0.25f + 0.75f * along;
            float dx = std::abs(p.x - w / 2.f) / (w / 2.f * width);
            // Halfway down, the centre line is already at 0.25 opacity, since the fade is squared.
            float a = along * along * std::exp(-dx * dx * 3);
            Rgba c = Mix(spark, {1, 1, 1, 1}, std::exp(-dx * dx * 12) * along);
            return WithAlpha(c, std::min(1.f, a));
        },
        2);
    return b;
}

Bitmap ShareCard(int skin, const SkinTheme& t) {
    const int w = 480, h = 640;
    // Game backgrounds, cards and previews count their seeds from 100, 300 and 500, so one skin's
    // pictures do not repeat the same speck layout.
    Bitmap b = Background(t, w, h, 300 + skin);
    // A little board: three rows with their gaps, the shot block rising into the lowest gap.
    Bitmap cell = DrawBlock(104, 58, CellLook(t), 2);
    // The column left empty in each row, from the top.
    const int gaps[3] = {2, 0, 3};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if (col != gaps[row]) b.DrawOver(cell, 18 + col * 112, 90 + row * 64);
    Bitmap block = DrawBlock(96, 54, ShotLook(t), 2);
    // Column 3 must match the last entry of gaps. The extra 4 px centres the 96 px block in a 104
    // px cell, and at y 322 it sits 46 px below the lowest row.
    b.DrawOver(block, 18 + 3 * 112 + 4, 90 + 3 * 64 + 40);
    // A banner for the score the share screen writes over it.
    Rgba base = Hex(t.button);
    Bitmap banner(w, 160);
    banner.Paint(
        [&](Vec p) {
            float d = Box(p, {w / 2.f, 80}, {w / 2.f - 28, 56}, 36);
            Rgba c;
            if (d < 4) c = {0, 0, 0, 0.25f * Smoothstep(4, -4, d - 4)};
            if (d <= 0) c = Over(Mix(Shade(base, 1.25f), Shade(base, 0.85f), p.y / 160), c);
            // Drawn after the face so that it replaces the face's outer 3 px as an outline.
            if (d <= 0 && d > -3) c = Over(Shade(base, 0.5f), c);
            return c;
        },
        2);
    b.DrawOver(banner, 0, h - 210);
    return b;
}

// The skin board's preview: a little board in the skin's look, rows with their gaps and a shot block
// on its way up, with rounded corners.
Bitmap BoardPreview(int skin, const SkinTheme& t) {
    const int w = 360, h = 440, corner = 28;
    Bitmap b = Background(t, w, h, 500 + skin);
    Bitmap cell = DrawBlock(80, 46, CellLook(t), 2);
    const int gaps[4] = {1, 3, 0, 3};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (col != gaps[row]) b.DrawOver(cell, 8 + col * 87, 40 + row * 52);
    Bitmap block = DrawBlock(72, 42, ShotLook(t), 2);
    // Here too the column follows the last gap, and 4 px centres the 72 px block in an 80 px cell.
    b.DrawOver(block, 8 + 3 * 87 + 4, 40 + 4 * 52 + 90);
    // Done last, so the frame and the rounded corners also cut whatever was drawn before. It edits
    // pixels directly because Paint composites over the bitmap and could not make opaque corners
    // transparent.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = Box({x + 0.5f, y + 0.5f}, {w / 2.f, h / 2.f}, {w / 2.f, h / 2.f}, corner);
            Rgba& px = b.At(x, y);
            if (d > -5) px = Mix(px, Shade(Hex(t.bgBottom), 0.45f), 0.85f);
            px.a *= Cover(d);
        }
    return b;
}

}  // namespace

std::vector<SkinNames> ReadSkinNames(const std::filesystem::path& dataJson) {
    std::ifstream in(dataJson, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    // A file that cannot be opened leaves the text empty, which is a parse error as well, so it
    // ends in the same message. The empty result makes the program exit with status 1, though the
    // art is still drawn.
    doc.Parse(text.str().c_str());
    std::vector<SkinNames> names;
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Skin")) {
        std::fprintf(stderr, "assetgen: cannot read the skin table of %s\n", dataJson.string().c_str());
        return names;
    }
    const auto& table = doc["Skin"];
    if (!table.HasMember("Columes") || !table.HasMember("Values")) return names;
    // -1 means the column was not found, and text_at then gives an empty name. The counter also
    // moves past headings that are not strings, to stay in step with the cells of each row.
    int zh = -1, zht = -1, en = -1, column = 0;
    for (const auto& c : table["Columes"].GetArray()) {
        std::string name = c.IsString() ? c.GetString() : "";
        if (name == "Name_zh") zh = column;
        if (name == "Name_zht") zht = column;
        if (name == "Name_en") en = column;
        ++column;
    }
    auto text_at = [](const rapidjson::Value& row, int i) {
        return i >= 0 && static_cast<rapidjson::SizeType>(i) < row.Size() && row[i].IsString()
                   ? row[i].GetString()
                   : "";
    };
    // The order matters: the position in this list is the skin index that AddSkinSprites looks up.
    for (const auto& row : table["Values"].GetArray())
        if (row.IsArray()) names.push_back({text_at(row, zh), text_at(row, zht), text_at(row, en)});
    return names;
}

void AddSkinSprites(AtlasPacker& ui, const std::vector<SkinNames>& names) {
    const auto& themes = SkinThemes();
    for (int i = 0; i < static_cast<int>(themes.size()); ++i) {
        const SkinTheme& t = themes[static_cast<size_t>(i)];
        const std::string p = Prefix(i);
        // The themes decide how many skins are drawn. A theme beyond the end of the table gets
        // empty names, and extra names are ignored.
        SkinNames n = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : SkinNames{};
        ui.Add(p + "Block", DrawBlock(220, 120, ShotLook(t)));
        ui.Add(p + "Preview", BoardPreview(i, t));
        ui.Add(p + "BlockBg", DrawBlock(262, 143, CellLook(t)));
        // Left, top, right, bottom: of the default 160 x 128 button this leaves a middle of 56 x
        // 24 to stretch. Changing the button's size or radius means checking these too.
        ui.Add(p + "Color", Button(t.button), std::array<int, 4>{52, 48, 52, 56});
        ui.Add(p + "Block_zh", Title(t, n.zh));
        ui.Add(p + "Block_zht", Title(t, n.zht));
        ui.Add(p + "Block_en", Title(t, n.en));
    }
    // The board's built-in names when it runs without a skin table dress it as skin 0.
    ui.AddAlias("Block_0", Prefix(0) + "BlockBg");
    ui.AddAlias("Ball_0", Prefix(0) + "Block");
}

namespace {

// A run draws one skin's pictures and shares one skin's card, so each skin beyond the first (the default,
// which the built-in names point to) has a page of its own: only the skins in use are loaded, not every
// skin's full-screen background and card.
std::string SkinPageOf(const std::string& name) {
    if (name.rfind("Skin/", 0) != 0 || name.rfind(Prefix(0), 0) == 0) return "";
    // "Skin/12/Trail" gives "skin12": the digits between the fifth character and the next slash.
    return "skin" + name.substr(5, name.find('/', 5) - 5);
}

}  // namespace

bool WriteTextureAtlas(const std::filesystem::path& assets) {
    AtlasPacker atlas(2048);
    const auto& themes = SkinThemes();
    for (int i = 0; i < static_cast<int>(themes.size()); ++i) {
        const SkinTheme& t = themes[static_cast<size_t>(i)];
        const std::string p = Prefix(i);
        atlas.Add(p + "GameBg", Background(t, 540, 960, 100 + i));
        atlas.Add(p + "BlockBg", Shard(t));
        atlas.Add(p + "Trail", Trail(t));
        atlas.Add(p + "Explode", Sparkle(t));
    }
    // In this atlas "BlockBg" is the small shard, not the row cell of the same name in the UI
    // atlas. An alias whose target was not added is dropped from the index without an error, so
    // these names must match those added above.
    atlas.AddAlias("Block_0", Prefix(0) + "BlockBg");
    atlas.AddAlias("Explode_0", Prefix(0) + "Explode");
    atlas.AddAlias("Trail_0", Prefix(0) + "Trail");
    atlas.AddAlias("GameBg_0", Prefix(0) + "GameBg");
    // Must follow the last Add, because it sets the page only of sprites already present; a later
    // one would land on the main texture.
    atlas.AssignPages(SkinPageOf);
    return atlas.Write(assets / "Atlas", "Texture");
}

bool WriteShareAtlas(const std::filesystem::path& assets) {
    AtlasPacker atlas(2048);
    const auto& themes = SkinThemes();
    for (int i = 0; i < static_cast<int>(themes.size()); ++i)
        atlas.Add(Prefix(i) + "Share", ShareCard(i, themes[static_cast<size_t>(i)]));
    // Skin 0's card stays on the main texture and each other card gets its own page.
    atlas.AssignPages(SkinPageOf);
    return atlas.Write(assets / "Atlas", "Share");
}

}  // namespace gen
