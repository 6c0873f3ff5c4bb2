#include "support/ScreenShots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/scene/Node.h"
#include "engine/ui/UISelectable.h"

namespace testsupport {

std::filesystem::path ShotPath(const std::string& name) {
    const auto shot = std::filesystem::path(GAPRUSH_BINARY_DIR) / "test-shots" / name;
    // The parent is created, so a name may contain subfolders.
    std::filesystem::create_directories(shot.parent_path());
    return shot;
}

std::optional<eng::Image> CaptureShot(eng::App& app, GameApp::GameHost& host, const std::string& name) {
    const auto shot = ShotPath(name);
    std::optional<eng::Image> frame;
    app.RequestCapture(std::nullopt, [&](eng::Image image) { frame = std::move(image); });
    if (!app.Step(host) || !frame) return std::nullopt;
    // One test may run twice at once (on its own and in its whole test binary), both writing this shot:
    // each process writes a copy of its own and moves it into place, so neither trips over the other's
    // half-written file and a reader always finds a whole picture.
    auto own = shot;
    own.replace_extension(std::to_string(getpid()) + shot.extension().string());
    EXPECT_TRUE(frame->SavePng(own)) << own;
    std::error_code ec;
    std::filesystem::rename(own, shot, ec);
    EXPECT_FALSE(ec) << shot << ": " << ec.message();
    return frame;
}

int MagentaPixels(const eng::Image& image) {
    int count = 0;
    // Both steps are 2, so a 4x4 image is sampled at four pixels.
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            const eng::Color c = image.At(x, y);
            if (c.r > 230 && c.b > 230 && c.g < 40) ++count;
        }
    return count;
}

int Brightness(eng::Color c) {
    // Whole-number mean: (255, 0, 255) gives 170.
    return (c.r + c.g + c.b) / 3;
}

std::optional<std::string> ReadQrCode(const std::filesystem::path& png) {
    // This check tells a missing tool (nullopt) from a picture without a code (empty text).
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command = "zbarimg -q --raw '" + png.string() + "' 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

bool PressButton(const eng::Node& screen, std::string_view path) {
    eng::Node* node = screen.Find(path);
    auto* button = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
    return button && button->Click();
}

}  // namespace testsupport
