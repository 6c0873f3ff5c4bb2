#include "support/ScreenShots.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

std::optional<eng::Image> CaptureShot(eng::App& app, GameApp::GameHost& host, const std::string& name) {
    const auto shot = std::filesystem::path(GAPRUSH_BINARY_DIR) / "test-shots" / name;
    std::filesystem::create_directories(shot.parent_path());
    std::optional<eng::Image> frame;
    app.RequestCapture(std::nullopt, [&](eng::Image image) { frame = std::move(image); });
    if (!app.Step(host) || !frame) return std::nullopt;
    EXPECT_TRUE(frame->SavePng(shot)) << shot;
    return frame;
}

int MagentaPixels(const eng::Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            const eng::Color c = image.At(x, y);
            if (c.r > 230 && c.b > 230 && c.g < 40) ++count;
        }
    return count;
}

}  // namespace testsupport
