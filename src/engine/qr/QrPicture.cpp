/*
 * Encodes a text and hands the drawn pixels over as an Image; a pixelsPerModule below 1 gives an
 * empty picture, not nullopt.
 */
#include "engine/qr/QrPicture.h"

namespace eng {

std::optional<Image> QrPicture(std::string_view text, int pixelsPerModule) {
    std::optional<QrCode> code = QrCode::Encode(text);
    if (!code) return std::nullopt;
    RgbaImage drawn = code->Render(pixelsPerModule);
    Image picture;
    picture.width = drawn.width;
    picture.height = drawn.height;
    picture.rgba = std::move(drawn.pixels);
    return picture;
}

}  // namespace eng
