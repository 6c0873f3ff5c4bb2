/*
 * Holds pixels in memory as tightly packed RGBA bytes and moves them to and from image files
 * through SDL surfaces. Loading decodes a file, converts it to the one byte layout used here and
 * copies it into an owned buffer; saving wraps that buffer in a surface and encodes it. File
 * failures are logged and returned as an empty optional or false. Float tints become 8-bit colours
 * at the end.
 */
#include "engine/render/Image.h"

#include <SDL.h>

#include <cstring>

#include "engine/dl/ImageCodec.h"
#include "engine/log/Log.h"

namespace eng {

Image::Image(int w, int h, Color fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    rgba.resize(static_cast<size_t>(width) * height * 4);  // zeroed: already the transparent black fill
    if (fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 0) return;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Color Image::At(int x, int y) const {
    // Out-of-range reads give transparent black, so callers may sample past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes a pixel: with width 10, x 3 and y 2 the offset is (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

std::optional<Image> Image::Load(const std::filesystem::path& file) {
    std::string why;
    const ImageCodec* codec = OpenImageCodec(why);
    SDL_Surface* loaded = codec ? codec->Load(file.c_str()) : nullptr;
    if (!loaded) {
        // Without a codec the reason is in `why`; with one, the decode failed and SDL holds the
        // error.
        Log::Warning("cannot load image " + file.string() + ": " + (codec ? SDL_GetError() : why));
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("cannot convert image " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may exceed width * 4, while the image has no
        // padding.
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::SavePng(const std::filesystem::path& file) const {
    if (Empty()) {
        Log::Warning("cannot save an empty image to " + file.string());
        return false;
    }
    std::string why;
    const ImageCodec* codec = OpenImageCodec(why);
    if (!codec) {
        Log::Warning("cannot save " + file.string() + ": " + why);
        return false;
    }
    // The surface borrows our pixels; IMG_SavePNG only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("cannot wrap image pixels: ") + SDL_GetError());
        return false;
    }
    // A failure here does not stop the save: if the encode then fails, `ec` still holds the
    // directory error for the warning below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a reader (the share sheet) never sees half a file.
    std::filesystem::path partial = file;
    partial += ".partial";
    bool ok = codec->SavePng(surface, partial.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (ok) {
        std::filesystem::rename(partial, file, ec);
        ok = !ec;
    }
    if (!ok) {
        Log::Warning("cannot save " + file.string() + ": " +
                     (ec ? ec.message() : std::string(SDL_GetError())));
        std::filesystem::remove(partial, ec);
    }
    return ok;
}

}  // namespace eng

namespace eng {

Color ToColor(const ColorF& tint) {
    auto channel = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        // Adding 0.5 makes the truncating cast round: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
        // 255.5, cut to 255.
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    };
    return {channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
}

}  // namespace eng
