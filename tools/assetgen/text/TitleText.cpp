/*
 * Renders a line of text with a coloured outline, shrinking the font until it fits the given box.
 * The font file is looked up once; opened sizes stay cached in a static shared between calls.
 * Failures come back as an empty optional, so the caller can draw something else. CloseTitleFonts
 * belongs after the last RenderTitle: it shuts SDL_ttf down but leaves `tried` set, so nothing
 * would start it again.
 */
#include "text/TitleText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>

namespace gen {
namespace {

// Fontconfig returns the closest installed match, so the file may belong to another font than the
// one asked for.
std::optional<std::string> FindFontFile() {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<std::string> file;
    FcChar8* path = nullptr;
    // The path points into `match`, so it is copied before the pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    return file;
}

struct Fonts {
    bool tried = false;
    std::string file;
    std::map<std::pair<int, int>, TTF_Font*> open;  // (size, outline)
};
Fonts& State() {
    static Fonts fonts;
    return fonts;
}

TTF_Font* Font(int size, int outline) {
    Fonts& f = State();
    if (!f.tried) {
        // Set before the attempt, so a failure is reported once and not retried for each title.
        f.tried = true;
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "assetgen: SDL_ttf unavailable (%s); titles without text\n", TTF_GetError());
        } else if (auto file = FindFontFile()) {
            f.file = *file;
        } else {
            std::fprintf(stderr, "assetgen: fontconfig found no font; titles without text\n");
        }
    }
    if (f.file.empty()) return nullptr;
    auto key = std::pair{size, outline};
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.file.c_str(), size);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, outline);
    }
    // A failed open is cached as null too.
    f.open[key] = font;
    return font;
}

// Straight RGBA from an SDL surface, coloured `colour` with the surface's alpha as coverage.
Bitmap Coverage(SDL_Surface* surface, Rgba colour) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    Bitmap b(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which can exceed four bytes per pixel. In RGBA32 the alpha is
        // byte 3 on either byte order.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) b.At(x, y) = WithAlpha(colour, colour.a * row[x * 4 + 3] / 255.f);
    }
    SDL_FreeSurface(rgba);
    return b;
}

}  // namespace

std::optional<Bitmap> RenderTitle(const std::string& text, int maxW, int maxH, Rgba fill, Rgba outline) {
    for (int size = maxH; size >= 12; size -= 2) {
        const int border = std::max(2, size / 12);
        TTF_Font* inner = Font(size, 0);
        TTF_Font* outer = Font(size, border);
        if (!inner || !outer) return std::nullopt;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(outer, text.c_str(), &w, &h) != 0) return std::nullopt;
        // The outline adds `border` above and below, so size 58 with border 4 may be 66 high.
        if (w > maxW || h > maxH + 2 * border) continue;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* back = TTF_RenderUTF8_Blended(outer, text.c_str(), white);
        SDL_Surface* front = TTF_RenderUTF8_Blended(inner, text.c_str(), white);
        if (!back || !front) {
            if (back) SDL_FreeSurface(back);
            if (front) SDL_FreeSurface(front);
            return std::nullopt;
        }
        Bitmap result = Coverage(back, outline);
        // The outlined text extends `border` further left and up, so this offset centres the fill
        // in it.
        result.DrawOver(Coverage(front, fill), border, border);
        SDL_FreeSurface(back);
        SDL_FreeSurface(front);
        return result;
    }
    return std::nullopt;
}

void CloseTitleFonts() {
    Fonts& f = State();
    for (auto& [key, font] : f.open)
        if (font) TTF_CloseFont(font);
    f.open.clear();
    // Fonts are closed first, since they must not outlive the library.
    if (f.tried && TTF_WasInit()) TTF_Quit();
}

}  // namespace gen
