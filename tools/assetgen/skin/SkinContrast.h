// How well a skin's row cells and shot blocks stand out from its board background, as contrast ratios
// of relative luminance (sRGB, as the WCAG define them: 1 is none, 21 is black on white). A cell or a
// block is told apart by its face or by its rim, whichever differs more from the background; the
// background is a gradient, so each is measured against both of its ends and the worse end counts.
// Parts of a screen that players must tell apart want 3:1 at least.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "skin/SkinThemes.h"

namespace gen {

inline constexpr double kReadableContrast = 3.0;

inline double RelativeLuminance(uint32_t rgb) {
    auto channel = [](uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

inline double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct SkinContrast {
    double cell;   // row cell against the board
    double block;  // shot block against the board
};

inline SkinContrast MeasureContrast(const SkinTheme& t) {
    auto against_board = [&t](uint32_t face, uint32_t rim) {
        auto at = [&](uint32_t background) {
            return std::max(ContrastRatio(face, background), ContrastRatio(rim, background));
        };
        return std::min(at(t.bgTop), at(t.bgBottom));
    };
    return {against_board(t.cell, t.cellEdge), against_board(t.block, t.blockEdge)};
}

}  // namespace gen
