/*
 * Encodes texts as QR symbols, renders them to RGBA pixels or PNG files, and checks the result
 * from two sides. One case hands the PNG to the external zbarimg program and compares the text it
 * reads; the others inspect pixels, sizes and refusals directly. The decoding case is skipped
 * where that program is not installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/qr/QrCode.h"
#include "support/TempFolder.h"

namespace {

bool HaveZbarimg() {
    return std::system("command -v zbarimg >/dev/null 2>&1") == 0;
}

// What zbarimg reads from the PNG, without its closing newline.
std::string Decode(const std::filesystem::path& png) {
    // The quotes keep a path with spaces in one piece, and --raw leaves out the symbol type before
    // the text. If nothing is decoded the result is empty, which fails the comparison with the
    // expected text.
    std::string command = "zbarimg -q --raw '" + png.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool IsWhite(const eng::RgbaImage& image, int x, int y) {
    // Pixels lie row by row, four bytes each: in an image 100 wide, (3, 2) starts at byte (2*100 +
    // 3)*4 = 812. The cast makes the product size_t, not int.
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

TEST(QrCode, PngDecodesBackToItsText) {
    if (!HaveZbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    testsupport::TempFolder folder;
    const std::string texts[] = {
        "https://uc.example.com/user/my.html?data={\"appid\":\"a1\",\"token\":\"t&k=v\",\"redirect\":false}",
        "https://game.example.com/feedback?appId=0123456789abcdef0123456789abcdef&udid=dev 1&uid=42",
        "玩家中心 https://example.com/",
    };
    int index = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto file = folder / ("code" + std::to_string(index++) + ".png");
        ASSERT_TRUE(eng::WriteQrPng(text, file));
        EXPECT_EQ(Decode(file), text);
    }
    // Fitted into a size that is no multiple of the module count, it still reads.
    auto fitted = folder / "fitted.png";
    ASSERT_TRUE(eng::SavePng(eng::QrCode::Encode(texts[0])->RenderToSize(333), fitted));
    EXPECT_EQ(Decode(fitted), texts[0]);
}

TEST(QrCode, RenderKeepsAWhiteQuietZoneAndTheRequestedSize) {
    auto code = eng::QrCode::Encode("https://example.com/");
    ASSERT_TRUE(code);
    eng::RgbaImage image = code->Render(20);
    // Four modules of border on each side add 8: a 25-module symbol gives (25 + 8)*20 = 660
    // pixels.
    int side = (code->Size() + 8) * 20;
    ASSERT_EQ(image.width, side);
    ASSERT_EQ(image.pixels.size(), size_t(side) * side * 4);
    for (int i = 0; i < side; ++i) {
        // The border is 4*20 = 80 pixels deep, so these are its outermost and innermost lines on
        // both sides, checked as rows and as columns.
        for (int edge : {0, 79, side - 80, side - 1}) {
            ASSERT_TRUE(IsWhite(image, i, edge) && IsWhite(image, edge, i)) << i << "," << edge;
        }
    }
    // The top-left finder pattern starts dark right after the quiet zone.
    EXPECT_TRUE(code->IsDark(0, 0));
    EXPECT_FALSE(IsWhite(image, 80, 80));

    eng::RgbaImage fitted = code->RenderToSize(300);
    EXPECT_EQ(fitted.width, 300);
    EXPECT_EQ(fitted.height, 300);
    EXPECT_EQ(code->RenderToSize(code->Size()).width, 0);  // no room for the quiet zone
}

TEST(QrCode, TextsWithoutACodeGiveNoImage) {
    EXPECT_FALSE(eng::QrCode::Encode(""));
    EXPECT_FALSE(eng::QrCode::Encode(std::string_view("a\0b", 3)));
    EXPECT_FALSE(eng::QrCode::Encode(std::string(3000, 'x')));
    EXPECT_TRUE(eng::QrCode::Encode(std::string(2953, 'x')));  // the most a level-L symbol holds
    testsupport::TempFolder folder;
    // A refused text must not leave an empty or partial file behind.
    EXPECT_FALSE(eng::WriteQrPng("", folder / "none.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
}

}  // namespace
