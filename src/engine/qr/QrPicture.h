// A text's QR code as a picture for the UI (a UIPixelImage shows it): black on white with the quiet
// zone, the game's 20 pixels a module unless told otherwise.
#pragma once

#include <optional>
#include <string_view>

#include "engine/qr/QrCode.h"
#include "engine/render/Image.h"

namespace eng {

// std::nullopt when the text has no code (empty, too long for a symbol): the encoder logs one line.
std::optional<Image> QrPicture(std::string_view text, int pixelsPerModule = QrCode::kGamePixelsPerModule);

}  // namespace eng
