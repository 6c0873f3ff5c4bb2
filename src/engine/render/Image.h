// Pixels in memory: straight RGBA, 8 bits a channel, row-major, top row first. Screenshots, generated
// art and render read-back all meet here, and PNG files are read and written through it.
//
// LIMITATIONS: RGBA only (no palettes, no 16-bit channels); a loaded file is converted to RGBA.
// DEPENDENCIES: SDL2_image for PNG decoding and encoding, opened at first use (ImageCodec.h).
#pragma once

#include "engine/math/Vec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace eng {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Magenta() { return {255, 0, 255, 255}; }
    bool operator==(const Color&) const = default;
};

// A scene tint (0..1 floats) as 8-bit colour, rounded and clamped.
Color ToColor(const ColorF& tint);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, Color fill = {0, 0, 0, 0});
    bool Empty() const { return width <= 0 || height <= 0; }
    Color At(int x, int y) const;
    void Set(int x, int y, Color c);

    // Decodes a PNG (or another format SDL_image reads); std::nullopt (logged) when it cannot.
    static std::optional<Image> Load(const std::filesystem::path& file);
    // Encodes as PNG, replacing the file; false (logged) on failure.
    bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace eng
