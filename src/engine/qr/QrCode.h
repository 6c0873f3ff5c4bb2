// QR codes for web addresses shown on screen where no browser is at hand: the text is encoded with
// libqrencode (byte mode, error correction level L) and drawn black on white with a quiet zone, either
// at a fixed number of pixels per module or fitted into a square of a requested size; SavePng writes
// any RGBA image.
//
// What it cannot do: no other error-correction levels, no Micro QR, no colours or logos, no text with a
// NUL byte in it; a text longer than a version-40 symbol holds (2953 bytes) has no code. Failures log
// one line and give no image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Row-major RGBA, 8 bits per channel, no padding between rows.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class QrCode {
  public:
    static constexpr int kQuietZoneModules = 4;
    // How the game draws its codes: 20 pixels for each module.
    static constexpr int kGamePixelsPerModule = 20;

    static std::optional<QrCode> Encode(std::string_view text);

    // Modules along one side, without the quiet zone.
    int Size() const { return size_; }
    bool IsDark(int x, int y) const { return dark_[static_cast<size_t>(y) * size_ + x] != 0; }

    RgbaImage Render(int pixelsPerModule = kGamePixelsPerModule,
                     int quietZoneModules = kQuietZoneModules) const;
    // A square of exactly sizePixels: the largest whole module size that fits with the quiet zone, centred
    // on white. Empty when the square is too small for one pixel per module.
    RgbaImage RenderToSize(int sizePixels, int quietZoneModules = kQuietZoneModules) const;

  private:
    RgbaImage Draw(int sidePixels, int pixelsPerModule, int offset) const;

    int size_ = 0;
    std::vector<uint8_t> dark_;
};

// Writes the image as PNG; false (and a log line) when it cannot.
bool SavePng(const RgbaImage& image, const std::filesystem::path& file);

// The text as a QR code PNG at the game's module size (what `gaprush-tool qr TEXT OUT.png` does).
bool WriteQrPng(std::string_view text, const std::filesystem::path& file);

}  // namespace eng
