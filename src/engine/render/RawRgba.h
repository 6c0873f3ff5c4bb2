// The raw texture format the game starts from: a PNG decode of the big UI atlas costs more than the rest
// of start-up, so the asset generator also writes each atlas as "<name>.rgba" beside its PNG:
//   bytes 0..7   magic "gRGBA\r\n\x1a" (a text-mode copy or a truncated download breaks it visibly)
//   bytes 8..11  width, 32-bit little-endian
//   bytes 12..15 height, 32-bit little-endian
//   then width * height * 4 bytes of straight RGBA, row-major, top row first, nothing after.
// Header-only, so the asset generator writes exactly what the game reads without linking the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace eng::RawRgba {

inline constexpr std::array<uint8_t, 8> kMagic = {'g', 'R', 'G', 'B', 'A', '\r', '\n', 0x1a};
inline constexpr size_t kHeaderSize = 16;
// Far above any texture a renderer takes; keeps width * height * 4 well inside 64 bits.
inline constexpr uint32_t kMaxSide = 16384;

struct Size {
    int width = 0;
    int height = 0;
    uint64_t PixelBytes() const { return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4; }
};

inline std::array<uint8_t, kHeaderSize> EncodeHeader(int width, int height) {
    std::array<uint8_t, kHeaderSize> header{};
    for (size_t i = 0; i < kMagic.size(); ++i) header[i] = kMagic[i];
    for (int i = 0; i < 4; ++i) {
        header[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
        header[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
    }
    return header;
}

// The size a header announces, or nothing when the magic is wrong or a side is 0 or absurd.
inline std::optional<Size> DecodeHeader(std::span<const uint8_t> header) {
    if (header.size() < kHeaderSize) return std::nullopt;
    for (size_t i = 0; i < kMagic.size(); ++i) {
        if (header[i] != kMagic[i]) return std::nullopt;
    }
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(header[at]) | static_cast<uint32_t>(header[at + 1]) << 8 |
               static_cast<uint32_t>(header[at + 2]) << 16 | static_cast<uint32_t>(header[at + 3]) << 24;
    };
    uint32_t w = u32(8), h = u32(12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace eng::RawRgba
