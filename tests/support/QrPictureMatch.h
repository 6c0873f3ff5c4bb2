// Whether a picture shows exactly the QR code of a text, for the screens that put web addresses on
// screen as codes.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/qr/QrPicture.h"
#include "engine/ui/UIPixelImage.h"

namespace testsupport {

inline testing::AssertionResult ShowsCodeOf(const eng::UIPixelImage& picture, std::string_view text) {
    std::optional<eng::Image> code = eng::QrPicture(text);
    if (!code) return testing::AssertionFailure() << "the text has no code";
    const eng::Image* shown = picture.Pixels();
    if (!shown) return testing::AssertionFailure() << "the picture shows no pixels";
    if (shown->width != code->width || shown->height != code->height || shown->rgba != code->rgba)
        return testing::AssertionFailure() << "the picture shows other pixels";
    return testing::AssertionSuccess();
}

}  // namespace testsupport
