// The capture routine on a small world: the corners' screen rectangle, the frames it takes, the file it
// writes (and replaces), and captures that cannot be made.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UISystem.h"
#include "platform/share/ShotScreenPicture.h"
#include "support/ScratchDataDir.h"

namespace {

using GameClient::ShotScreenPicture;

// A 1080 x 1920 screen whose frames are "drawn" in one colour per frame; a read-back asked for during a
// frame is answered after that frame's drawing, as the app does.
class ShotScreenPictureTest : public testing::Test {
  protected:
    ShotScreenPictureTest() {
        screen.OverrideSize(std::pair{1080, 1920});
        picture = &world.CreateNode("Card").AddBehaviour<ShotScreenPicture>();
        ShotScreenPicture::readScreen = [this](eng::IntRect area, std::function<void(eng::Image)> done) {
            requested.push_back(area);
            pending.emplace_back(area, std::move(done));
        };
    }

    void Frame() {
        ++frame;
        clock.Advance(1.0 / 60);
        runtime.BeforeRender();
        for (auto& [area, done] : std::exchange(pending, {})) {
            eng::IntRect on{std::max(0, area.x), std::max(0, area.y), 0, 0};
            on.w = std::min(1080, area.x + area.w) - on.x;
            on.h = std::min(1920, area.y + area.h) - on.y;
            done(eng::Image(on.w, on.h, eng::Color{static_cast<uint8_t>(frame * 10), 90, 200, 128}));
        }
        runtime.AfterRender();
    }
    // Starts a capture between two window points (y down) and counts the frames until it calls back.
    std::optional<bool> Capture(eng::Vec2 topLeft, eng::Vec2 bottomRight, int* frames = nullptr) {
        std::optional<bool> result;
        picture->CutImage({topLeft.x, topLeft.y, 0}, {bottomRight.x, bottomRight.y, 0},
                          [&](bool ok) { result = ok; });
        int n = 0;
        while (!result && n < 10) {
            Frame();
            ++n;
        }
        if (frames) *frames = n;
        return result;
    }

    testsupport::ScratchDataDir data;
    eng::Clock clock;
    eng::Input input;
    eng::Screen screen;
    eng::SceneRuntime runtime{clock};
    eng::World& world = runtime.world;
    eng::UISystem ui{world, input, screen};
    ShotScreenPicture* picture = nullptr;
    std::vector<eng::IntRect> requested;
    std::vector<std::pair<eng::IntRect, std::function<void(eng::Image)>>> pending;
    int frame = 0;
};

TEST_F(ShotScreenPictureTest, CornersSixHundredByFourHundredApartGiveThatPngOverTwoFrames) {
    int frames = 0;
    ASSERT_EQ(Capture({100.7f, 300.2f}, {700.9f, 700.6f}, &frames), true);
    // Read at the end of the frame it started in, written in the next one and told at that one's end.
    EXPECT_EQ(frames, 2);
    ASSERT_EQ(requested.size(), 1u);
    // Screen points are from the bottom: top-left (100.7, 1619.8), bottom-right (700.9, 1219.4).
    EXPECT_EQ(picture->rect, (eng::IntRect{100, 1219, 600, 400}));
    EXPECT_EQ(requested[0], (eng::IntRect{100, 1920 - 1219 - 400, 600, 400}));

    auto saved = eng::Image::Load(ShotScreenPicture::CaptureFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 600);
    EXPECT_EQ(saved->height, 400);
    // The frame read was the one the capture started in, every pixel made opaque.
    EXPECT_EQ(saved->At(10, 10), (eng::Color{10, 90, 200, 255}));
    EXPECT_EQ(picture->Path_save, ShotScreenPicture::CaptureFile().string());
    EXPECT_EQ(picture->ScreenShot().width, 600);
    EXPECT_FALSE(picture->IsCapturing());
}

TEST_F(ShotScreenPictureTest, ASecondCaptureReplacesTheOneFileUnderTheSamePath) {
    ASSERT_EQ(Capture({0, 0}, {300, 200}), true);
    const std::string first = picture->Path_save;
    ASSERT_EQ(Capture({0, 0}, {120, 80}), true);
    EXPECT_EQ(picture->Path_save, first);
    auto saved = eng::Image::Load(first);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 120);
    EXPECT_EQ(saved->At(0, 0).r, 30);  // the frame the second capture started in
    EXPECT_EQ(data.Entries(), std::vector<std::string>{"ScreenShot.png"});  // no temporary left beside
}

TEST_F(ShotScreenPictureTest, AnAreaPartlyOffTheScreenIsBlackWhereTheScreenEnds) {
    ASSERT_EQ(Capture({1000, 1800}, {1200, 2000}), true);
    auto saved = eng::Image::Load(ShotScreenPicture::CaptureFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 200);
    EXPECT_EQ(saved->height, 200);
    EXPECT_EQ(saved->At(10, 10).g, 90);                          // on screen
    EXPECT_EQ(saved->At(150, 150), (eng::Color{0, 0, 0, 255}));  // beyond both edges
}

TEST_F(ShotScreenPictureTest, CapturesThatCannotBeMadeFailAndKeepThePreviousFile) {
    ASSERT_EQ(Capture({0, 0}, {50, 50}), true);
    struct Case {
        const char* what;
        eng::Vec2 topLeft, bottomRight;
    };
    for (const Case& c : {Case{"corners the wrong way round", {300, 300}, {100, 100}},
                          Case{"no width", {100, 100}, {100.5f, 300}},
                          Case{"entirely off the screen", {2000, 0}, {2100, 100}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Capture(c.topLeft, c.bottomRight), false);
        EXPECT_FALSE(picture->IsCapturing());
        auto saved = eng::Image::Load(ShotScreenPicture::CaptureFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->width, 50);
    }
}

TEST_F(ShotScreenPictureTest, ACaptureWhoseCardGoesAwayStillTellsItsCaller) {
    std::optional<bool> result;
    picture->CutImage({0, 0, 0}, {100, 100, 0}, [&](bool ok) { result = ok; });
    EXPECT_TRUE(picture->IsCapturing());
    picture->GetNode().SetActive(false);
    Frame();
    Frame();
    EXPECT_EQ(result, false);
}

}  // namespace
