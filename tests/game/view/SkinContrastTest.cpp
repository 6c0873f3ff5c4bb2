// Every skin's row cells and shot blocks stand out from its board: the generator's looks measured with
// the contrast ratio of relative luminance.
#include <gtest/gtest.h>

#include <cstdio>

#include "skin/SkinContrast.h"

namespace {

TEST(SkinContrast, TheRatioIsTheLuminanceRatioOfTheColourPair) {
    EXPECT_NEAR(gen::ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(gen::ContrastRatio(0x777777, 0x777777), 1.0, 1e-9);
    EXPECT_NEAR(gen::ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);  // the usual grey-on-white figure
    EXPECT_NEAR(gen::ContrastRatio(0xFFFFFF, 0x767676), gen::ContrastRatio(0x767676, 0xFFFFFF), 1e-12);
}

TEST(SkinContrast, EverySkinsCellsAndBlocksAreReadableOnItsBoard) {
    for (const gen::SkinTheme& theme : gen::SkinThemes()) {
        const gen::SkinContrast measured = gen::MeasureContrast(theme);
        std::printf("%-8s cell %.2f:1  block %.2f:1\n", theme.key, measured.cell, measured.block);
        EXPECT_GE(measured.cell, gen::kReadableContrast) << theme.key;
        EXPECT_GE(measured.block, gen::kReadableContrast) << theme.key;
    }
}

// A pale board under pale cells is what the measure is for: pink on pink fails it.
TEST(SkinContrast, ALookWithPaleCellsOnAPaleBoardFails) {
    gen::SkinTheme pale = gen::SkinThemes()[1];
    pale.bgTop = 0xB98AF0;
    pale.bgBottom = 0xFF9EC6;
    EXPECT_LT(gen::MeasureContrast(pale).cell, gen::kReadableContrast);
}

}  // namespace
