/*
 * Turns text into a module grid and the grid into RGBA pixels that can be written as PNG. Encode
 * copies libqrencode's result into a QrCode; Render and RenderToSize only work out the square's
 * side, module size and offset, and both leave the painting to Draw. WriteQrPng chains encoding,
 * rendering and saving, and a failure at one step ends the chain with false.
 */
#include "engine/qr/QrCode.h"

#include <SDL.h>
#include <qrencode.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/dl/ImageCodec.h"
#include "engine/log/Log.h"

namespace eng {

std::optional<QrCode> QrCode::Encode(std::string_view text) {
    // The library takes a C string and would stop at the first NUL, giving a valid code for a
    // shortened text.
    if (text.empty() || text.find('\0') != std::string_view::npos) {
        Log::Warning("[QR] no code for an empty text or one with a NUL byte");
        return std::nullopt;
    }
    std::string cText(text);
    // Version 0 lets the library pick the smallest symbol that holds the text; the final 1 keeps
    // upper and lower case apart.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(cText.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        Log::Warning("[QR] cannot encode a text of " + std::to_string(text.size()) +
                     " bytes: " + std::strerror(errno));
        return std::nullopt;
    }
    QrCode qr;
    qr.size_ = code->width;
    qr.dark_.resize(static_cast<size_t>(code->width) * code->width);
    // Only the lowest bit of each library byte is the module's colour; the others describe its
    // role in the symbol.
    for (size_t i = 0; i < qr.dark_.size(); ++i) qr.dark_[i] = code->data[i] & 1;
    return qr;
}

// Callers must pass an offset and module size that keep the code inside the square, since the
// writes are not clipped. The fill makes everything opaque white, so only dark modules need
// painting.
RgbaImage QrCode::Draw(int sidePixels, int pixelsPerModule, int offset) const {
    RgbaImage image;
    image.width = image.height = sidePixels;
    image.pixels.assign(static_cast<size_t>(sidePixels) * sidePixels * 4, 0xFF);
    for (int my = 0; my < size_; ++my) {
        for (int mx = 0; mx < size_; ++mx) {
            if (!IsDark(mx, my)) continue;
            for (int py = 0; py < pixelsPerModule; ++py) {
                uint8_t* row =
                    &image.pixels[(static_cast<size_t>(offset + my * pixelsPerModule + py) * sidePixels +
                                   offset + mx * pixelsPerModule) *
                                  4];
                for (int px = 0; px < pixelsPerModule; ++px, row += 4)
                    row[0] = row[1] = row[2] = 0;  // alpha stays
            }
        }
    }
    return image;
}

RgbaImage QrCode::Render(int pixelsPerModule, int quietZoneModules) const {
    if (pixelsPerModule < 1 || quietZoneModules < 0) return {};
    // A 21-module code with the default arguments gives (21 + 8) * 20 = 580 pixels a side, with
    // the code starting at pixel 80.
    return Draw((size_ + 2 * quietZoneModules) * pixelsPerModule, pixelsPerModule,
                quietZoneModules * pixelsPerModule);
}

RgbaImage QrCode::RenderToSize(int sizePixels, int quietZoneModules) const {
    if (quietZoneModules < 0) return {};
    int modules = size_ + 2 * quietZoneModules;
    int pixelsPerModule = sizePixels / modules;
    if (pixelsPerModule < 1) {
        Log::Warning("[QR] " + std::to_string(sizePixels) + " pixels are too few for " +
                     std::to_string(modules) + " modules");
        return {};
    }
    int codePixels = size_ * pixelsPerModule;
    // The remainder of the division widens the margin: 300 pixels for 21 + 8 modules give 10
    // pixels a module, a code of 210 and an offset of 45, never less than the quiet zone asked
    // for.
    return Draw(sizePixels, pixelsPerModule, (sizePixels - codePixels) / 2);
}

bool SavePng(const RgbaImage& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Warning("[QR] not saving an empty image to " + file.string());
        return false;
    }
    std::string why;
    const ImageCodec* codec = OpenImageCodec(why);
    if (!codec) {
        Log::Warning("[QR] cannot write " + file.string() + ": " + why);
        return false;
    }
    // SDL only reads the pixels here, whatever the const-less signature says.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("[QR] cannot make a surface: ") + SDL_GetError());
        return false;
    }
    // The surface borrows the image's pixels, so the image must outlive it, and freeing the
    // surface leaves them alone.
    bool saved = codec->SavePng(surface, file.c_str()) == 0;
    if (!saved) Log::Warning("[QR] cannot write " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

bool WriteQrPng(std::string_view text, const std::filesystem::path& file) {
    auto code = QrCode::Encode(text);
    return code && SavePng(code->Render(), file);
}

}  // namespace eng
