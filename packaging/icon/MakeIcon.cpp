// gaprush-icon: draws the desktop icon from the generated art at build time. The icon is the board in
// miniature: a rounded tile of the first skin's background with three rows of four blocks, each row
// missing one block, as a run looks. Writes one PNG per size asked.
//
// usage: gaprush-icon ASSETS_DIR OUT_DIR SIZE... (writes OUT_DIR/<SIZE>x<SIZE>/apps/gaprush.png)
#include <SDL.h>
#include <SDL_image.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Cuts a block and a background out of two atlases and composes them into square PNGs with rounded
// corners. main finds both rectangles through SpriteRect and loads the two atlas images once, then
// calls DrawIcon for each size in turn. DrawIcon paints through a software renderer straight into
// a surface, destroys the renderer, lets RoundCorners edit the alpha in place and saves the
// result. Surface frees its pointer at the end of its scope, null included, so early returns need
// no cleanup for it; a copy would free the same surface twice.
struct Surface {
    SDL_Surface* s = nullptr;
    ~Surface() { SDL_FreeSurface(s); }
};

// Looks the name up under "sprites" and writes rect only once all four numbers are known to be
// integers. A file that cannot be opened leaves the text empty, which the parser reports as an
// error, so it ends in false as well.
bool SpriteRect(const fs::path& json, const char* name, SDL_Rect& rect) {
    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("sprites")) return false;
    const auto& sprites = doc["sprites"];
    if (!sprites.IsObject() || !sprites.HasMember(name)) return false;
    const auto& r = sprites[name];
    for (const char* key : {"x", "y", "w", "h"})
        if (!r.HasMember(key) || !r[key].IsInt()) return false;
    rect = {r["x"].GetInt(), r["y"].GetInt(), r["w"].GetInt(), r["h"].GetInt()};
    return true;
}

// Alpha outside a rounded square of corner radius `radius`, with one pixel of soft edge.
void RoundCorners(SDL_Surface* s, float radius) {
    // Pixels are walked as Uint32, so the surface must have 32 bits per pixel; pitch is in bytes,
    // hence the byte pointer for the row start. The radius must not exceed half a side, or the
    // clamp bounds below would cross.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The nearest point of the inner rectangle serves as the circle's centre. With size
            // 100 and radius 18, pixel (0, 0) is about 24.7 from (18, 18), so d is about 6.7 and
            // coverage 0; pixel (0, 50) is 17.5 away, so d is -0.5 and coverage 1.
            const float cx = std::clamp(x + 0.5f, radius, s->w - radius);
            const float cy = std::clamp(y + 0.5f, radius, s->h - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            row[x] = SDL_MapRGBA(s->format, r, g, b, static_cast<Uint8>(std::lround(a * coverage)));
        }
    }
    SDL_UnlockSurface(s);
}

bool DrawIcon(SDL_Surface* ui, SDL_Rect block, SDL_Surface* texture, SDL_Rect background, int size,
              const fs::path& out) {
    Surface icon{SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!icon.s) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(icon.s);
    if (!renderer) return false;
    // SDL reads this hint when a texture is created, so it has to be set before the two calls
    // below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Textures belong to their renderer, so each icon size uploads both atlases again.
    SDL_Texture* bg = SDL_CreateTextureFromSurface(renderer, texture);
    SDL_Texture* blocks = SDL_CreateTextureFromSurface(renderer, ui);
    bool ok = bg && blocks;
    if (ok) {
        // The square from the lower middle of the background, where the board's rows run.
        const int side = std::min(background.w, background.h);
        // Half of the surplus is cut from each end of the longer side: a 100 by 200 background
        // gives a square of 100 that starts 50 below background.y.
        SDL_Rect from{background.x + (background.w - side) / 2, background.y + (background.h - side) / 2,
                      side, side};
        SDL_RenderCopy(renderer, bg, &from, nullptr);

        const int gaps[3] = {2, 0, 3};
        // For size 100 the margin is 10, a cell is 20 wide and 12 high and the row gap is 4.2, so
        // the rows start at 16, 32.2 and 48.4. The loose block below then starts at 67.
        const float margin = size * 0.1f, cellW = (size - 2 * margin) / 4.0f, cellH = cellW * 0.6f;
        const float rowGap = cellH * 0.35f;
        const float top = size * 0.16f;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                if (col == gaps[row]) continue;
                SDL_FRect to{margin + col * cellW + cellW * 0.04f, top + row * (cellH + rowGap),
                             cellW * 0.92f, cellH};
                SDL_RenderCopyF(renderer, blocks, &block, &to);
            }
        }
        // The block on its way up to the first gap.
        SDL_FRect shot{margin + gaps[0] * cellW + cellW * 0.04f, top + 3 * (cellH + rowGap) + cellH * 0.2f,
                       cellW * 0.92f, cellH};
        SDL_RenderCopyF(renderer, blocks, &block, &shot);
        // SDL may queue draw calls; presenting makes sure they have reached the surface before it
        // is edited and saved.
        SDL_RenderPresent(renderer);
    }
    if (bg) SDL_DestroyTexture(bg);
    if (blocks) SDL_DestroyTexture(blocks);
    // The renderer draws into icon's pixels, so it goes before they are changed by hand and before
    // icon frees them.
    SDL_DestroyRenderer(renderer);
    if (!ok) return false;
    RoundCorners(icon.s, size * 0.18f);
    // The error code keeps a failed directory creation from throwing; the save below then fails
    // and reports it through the return value.
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    return IMG_SavePNG(icon.s, out.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: gaprush-icon ASSETS_DIR OUT_DIR SIZE...\n");
        return 2;
    }
    const fs::path assets = argv[1], outDir = argv[2];
    SDL_Rect block{}, background{};
    if (!SpriteRect(assets / "Atlas/UI.json", "Skin/0/Block", block) ||
        !SpriteRect(assets / "Atlas/Texture.json", "Skin/0/GameBg", background)) {
        std::fprintf(stderr, "gaprush-icon: the atlases in %s lack Skin/0/Block or Skin/0/GameBg\n", argv[1]);
        return 1;
    }
    Surface ui{IMG_Load((assets / "Atlas/UI.png").c_str())};
    Surface texture{IMG_Load((assets / "Atlas/Texture.png").c_str())};
    if (!ui.s || !texture.s) {
        std::fprintf(stderr, "gaprush-icon: cannot load the atlases: %s\n", IMG_GetError());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so the lower bound refuses that too. Icons
        // of earlier sizes stay on disk when a later one is refused.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "gaprush-icon: size %s is not between 16 and 1024\n", argv[i]);
            return 2;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path out = outDir / folder / "apps" / "gaprush.png";
        if (!DrawIcon(ui.s, block, texture.s, background, size, out)) {
            std::fprintf(stderr, "gaprush-icon: cannot draw %s: %s\n", out.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
