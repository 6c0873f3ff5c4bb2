// Draws a known scene with the headless app (software renderer, so pixels are the same everywhere),
// writes the screenshot and checks colours at known points of the written PNG.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/App.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/RawRgba.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/text/Text.h"
#include "support/EngineTestSupport.h"

namespace {

using eng::Color;
using eng::Image;
using eng::Rect;

constexpr Color kBackground{30, 30, 40, 255};
constexpr Color kGreen{0, 200, 0, 255};
constexpr Color kYellow{250, 220, 0, 255};
constexpr Color kCyan{0, 220, 230, 255};

bool Near(Color a, Color b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

#define EXPECT_COLOR(image, x, y, colour)       \
    EXPECT_TRUE(Near((image).At(x, y), colour)) \
        << "at " << (x) << "," << (y) << ": " << Describe((image).At(x, y))

// A 64x32 atlas: "solid" green, "panel" a 24x24 yellow frame (8 px border) around a cyan centre.
void WriteTestAtlas(const std::filesystem::path& folder) {
    Image atlas(64, 32, {0, 0, 0, 0});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) atlas.Set(x, y, kGreen);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            atlas.Set(16 + x, y, (x >= 8 && x < 16 && y >= 8 && y < 16) ? kCyan : kYellow);
    std::filesystem::create_directories(folder / "Atlas");
    ASSERT_TRUE(atlas.SavePng(folder / "Atlas/Test.png"));
    testsupport::WriteText(folder / "Atlas/Test.json", R"({"sprites": {
        "solid": {"x": 0, "y": 0, "w": 16, "h": 16},
        "panel": {"x": 16, "y": 0, "w": 24, "h": 24, "border": [8, 8, 8, 8]},
        "outside": {"x": 60, "y": 0, "w": 16, "h": 16}}})");
}

class HeadlessRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedAssets_ = eng::Paths::AssetDirs();
        eng::Paths::SetAssetDirs({temp_.Path()});
        WriteTestAtlas(temp_.Path());
    }
    void TearDown() override { eng::Paths::SetAssetDirs(savedAssets_); }

    testsupport::TempDir temp_;
    std::vector<std::filesystem::path> savedAssets_;
};

TEST_F(HeadlessRenderTest, SceneScreenshotHasShapesSpritesAndText) {
    auto options = testsupport::HeadlessOptions(3);
    options.screenshot = temp_ / "shot.png";
    eng::App app(options);
    ASSERT_EQ(app.RendererName(), "software");
    eng::TextSystem& text = app.GetText();
    ASSERT_TRUE(text.HasFont()) << "a CJK font (fonts-wqy-microhei) must be installed for this test";

    Image mirrorSource(4, 1);
    mirrorSource.Set(0, 0, {255, 0, 0, 255});
    mirrorSource.Set(1, 0, {255, 0, 0, 255});
    mirrorSource.Set(2, 0, {0, 0, 255, 255});
    mirrorSource.Set(3, 0, {0, 0, 255, 255});
    auto twoTone = app.GetRenderer().CreateTexture(mirrorSource, eng::TextureFilter::Nearest);
    ASSERT_TRUE(twoTone);

    Image lastFrame;
    eng::LogCapture log;
    testsupport::LambdaClient client;
    client.update = [&](eng::App& a) {
        if (a.FramesRun() == 2)
            a.RequestCapture(std::nullopt, [&](Image frame) { lastFrame = std::move(frame); });
    };
    client.render = [&](eng::Renderer& r) {
        r.Clear(kBackground);
        r.FillRect({10, 10, 100, 50}, {255, 0, 0, 255});
        r.FillRoundedRect({200, 10, 120, 60}, 20, {0, 0, 255, 255});
        r.OutlineRect({10, 100, 100, 50}, 3, Color::White());
        r.OutlineRoundedRect({200, 100, 120, 60}, 16, 4, Color::White());
        auto& atlas = app.GetAtlases().Get("Test");
        eng::DrawSprite(r, atlas.Get("solid"), Rect{400, 10, 64, 64});
        eng::DrawSprite(r, atlas.Get("panel"), Rect{10, 200, 200, 100});
        eng::DrawSprite(r, atlas.Get("nope"), Rect{300, 200, 50, 50});
        r.DrawTexture(*twoTone, {300, 300, 100, 40}, {.flip = eng::Flip::Horizontal});
        // The same mirror as a turn about the y-axis: the affine's x column points left.
        r.DrawQuad(*twoTone, eng::Affine{-100, 0, 0, 40, 520, 300}, {});
        r.DrawTexture(*twoTone, {50, 330, 100, 40}, 90.f);
        r.PushClip({0, 500, 270, 100});
        r.FillRect({0, 500, 540, 100}, {255, 128, 0, 255});
        r.PopClip();
        text.Draw("开始 Start", {.size = 48, .align = eng::HAlign::Center}, {0, 400, 540, 80}, {},
                  eng::VAlign::Middle);
    };
    ASSERT_EQ(app.Run(client), 0);
    EXPECT_EQ(client.quits, 1);

    auto shot = Image::Load(temp_ / "shot.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    EXPECT_EQ(shot->rgba, lastFrame.rgba) << "the PNG is the last frame as read back before present";

    EXPECT_COLOR(*shot, 60, 35, Color(255, 0, 0, 255));
    EXPECT_COLOR(*shot, 5, 5, kBackground);
    EXPECT_COLOR(*shot, 260, 40, Color(0, 0, 255, 255));  // rounded rect centre
    EXPECT_COLOR(*shot, 201, 11, kBackground);            // ... and its cut corner
    EXPECT_COLOR(*shot, 201, 40, Color(0, 0, 255, 255));  // ... straight left edge
    EXPECT_COLOR(*shot, 11, 101, Color::White());         // outline
    EXPECT_COLOR(*shot, 60, 125, kBackground);            // hollow inside
    EXPECT_COLOR(*shot, 260, 102, Color::White());        // rounded outline top edge
    EXPECT_COLOR(*shot, 260, 130, kBackground);
    EXPECT_COLOR(*shot, 432, 42, kGreen);                  // sprite
    EXPECT_COLOR(*shot, 12, 202, kYellow);                 // 9-slice corner
    EXPECT_COLOR(*shot, 110, 203, kYellow);                // top edge keeps its 8 px
    EXPECT_COLOR(*shot, 110, 212, kCyan);                  // stretched centre
    EXPECT_COLOR(*shot, 205, 250, kYellow);                // right edge
    EXPECT_COLOR(*shot, 325, 225, Color::Magenta());       // missing sprite
    EXPECT_COLOR(*shot, 310, 320, Color(0, 0, 255, 255));  // flipped: blue on the left
    EXPECT_COLOR(*shot, 390, 320, Color(255, 0, 0, 255));
    EXPECT_COLOR(*shot, 430, 320, Color(0, 0, 255, 255));  // mirrored by the affine: the same
    EXPECT_COLOR(*shot, 510, 320, Color(255, 0, 0, 255));
    EXPECT_COLOR(*shot, 100, 310, Color(255, 0, 0, 255));  // turned 90 degrees clockwise: red on top
    EXPECT_COLOR(*shot, 100, 390, Color(0, 0, 255, 255));
    EXPECT_COLOR(*shot, 100, 550, Color(255, 128, 0, 255));  // inside the clip
    EXPECT_COLOR(*shot, 400, 550, kBackground);              // outside it
    EXPECT_TRUE(log.Contains("has no sprite \"nope\""));
    EXPECT_TRUE(log.Contains("\"outside\" lies outside the texture"));

    // Text: bright ink in the box, on both sides of its centre (the CJK word left, the Latin word right).
    int left = 0, right = 0;
    for (int y = 400; y < 480; ++y) {
        for (int x = 0; x < 540; ++x) {
            Color c = shot->At(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) (x < 270 ? left : right)++;
        }
    }
    EXPECT_GT(left, 200);
    EXPECT_GT(right, 200);
}

TEST_F(HeadlessRenderTest, RegionScreenshotHasTheRegionsSize) {
    eng::App app(testsupport::HeadlessOptions(1));
    bool saved = false;
    testsupport::LambdaClient client;
    client.render = [&](eng::Renderer& r) {
        r.Clear(kBackground);
        r.FillRect({100, 100, 200, 100}, kGreen);
        saved = app.SaveScreenshot(temp_ / "region.png", eng::IntRect{100, 100, 200, 100});
    };
    app.Run(client);
    ASSERT_TRUE(saved);
    auto region = Image::Load(temp_ / "region.png");
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, 200);
    EXPECT_EQ(region->height, 100);
    EXPECT_COLOR(*region, 0, 0, kGreen);
    EXPECT_COLOR(*region, 199, 99, kGreen);
}

// The raw copy of an atlas goes straight into the software renderer's texture memory; what it draws must
// be exactly what the PNG draws, 9-slices and scaling included.
TEST_F(HeadlessRenderTest, AtlasFromItsRawCopyDrawsTheSamePixelsAsFromThePng) {
    auto png = Image::Load(temp_ / "Atlas/Test.png");
    ASSERT_TRUE(png);
    auto header = eng::RawRgba::EncodeHeader(png->width, png->height);
    std::string raw(header.begin(), header.end());
    raw.append(png->rgba.begin(), png->rgba.end());
    testsupport::WriteText(temp_ / "Atlas/Test.rgba", raw);

    auto draw = [&] {
        eng::LogCapture log;
        eng::App app(testsupport::HeadlessOptions(1));
        Image frame;
        testsupport::LambdaClient client;
        client.render = [&](eng::Renderer& r) {
            r.Clear(kBackground);
            auto& atlas = app.GetAtlases().Get("Test");
            eng::DrawSprite(r, atlas.Get("solid"), Rect{10, 10, 37, 53});
            eng::DrawSprite(r, atlas.Get("panel"), Rect{60, 10, 200, 90}, {.alpha = 0.6f});
            frame = r.ReadPixels();
        };
        app.Run(client);
        EXPECT_FALSE(log.Contains("using the PNG"));
        return frame;
    };
    Image fromRaw = draw();
    std::filesystem::remove(temp_ / "Atlas/Test.rgba");
    Image fromPng = draw();
    ASSERT_FALSE(fromRaw.Empty());
    EXPECT_COLOR(fromRaw, 20, 20, kGreen);
    EXPECT_TRUE(fromRaw.rgba == fromPng.rgba);
}

// A render target holding a black left half and a white right half, drawn with the wave: the boundary
// moves by the sine of the row, and what leaves one side comes back on the other.
TEST_F(HeadlessRenderTest, WaveDisplacesStripsBySineOfTheRow) {
    auto options = testsupport::HeadlessOptions(1);
    options.screenshot = temp_ / "wave.png";
    eng::App app(options);
    auto target = app.GetRenderer().CreateRenderTarget(540, 960);
    ASSERT_TRUE(target);
    testsupport::LambdaClient client;
    client.render = [&](eng::Renderer& r) {
        r.SetRenderTarget(target.get());
        r.Clear(Color::Black());
        r.FillRect({270, 0, 270, 960}, Color::White());
        r.SetRenderTarget(nullptr);
        r.Clear({255, 0, 0, 255});
        r.DrawWave(*target, 40, 1, 0);
    };
    app.Run(client);
    auto shot = Image::Load(temp_ / "wave.png");
    ASSERT_TRUE(shot);
    // Row 240 is a quarter wave down: shifted right by the full 40 px.
    EXPECT_COLOR(*shot, 300, 240, Color::Black());
    EXPECT_COLOR(*shot, 315, 240, Color::White());
    EXPECT_COLOR(*shot, 20, 240, Color::White());  // wrapped in from the right edge
    EXPECT_COLOR(*shot, 50, 240, Color::Black());
    // Row 720, three quarters: shifted left.
    EXPECT_COLOR(*shot, 240, 720, Color::White());
    EXPECT_COLOR(*shot, 225, 720, Color::Black());
    EXPECT_COLOR(*shot, 520, 720, Color::Black());  // wrapped in from the left edge
    // Near rows 0 and 480 the wave crosses zero: almost no shift, and no red gap anywhere.
    EXPECT_COLOR(*shot, 266, 478, Color::Black());
    EXPECT_COLOR(*shot, 274, 478, Color::White());
    for (int y = 0; y < 960; y += 7) {
        for (int x = 0; x < 540; x += 5)
            ASSERT_FALSE(Near(shot->At(x, y), {255, 0, 0, 255})) << x << "," << y;
    }
}

}  // namespace

namespace {

// A scene touching every kind of call the back end makes: a clear, blended and opaque fills, tinted and
// faded copies, a mirrored copy, a filtered turn, an unfiltered turn, a skewed quad, a clip, and quads
// wholly off-screen (not handed to SDL at all).
void DrawEveryKindOfCall(eng::Renderer& r, const eng::Texture& texture) {
    r.Clear(kBackground);
    r.FillRect({10, 10, 200, 100}, {200, 40, 40, 255});
    r.FillRect({50, 50, 200, 100}, {40, 40, 200, 128});
    r.DrawTexture(texture, {20, 200, 64, 64}, {.tint = {255, 128, 128, 255}, .alpha = 0.7f});
    r.DrawTexture(texture, {120, 200, 64, 64}, {.flip = eng::Flip::Horizontal});
    r.DrawTexture(texture, {220, 200, 64, 64}, 30.f);
    r.DrawTexture(texture, {320, 200, 64, 64}, 50.f, {.unfilteredTurn = true});
    r.DrawQuad(texture, eng::Affine{60, 10, 20, 60, 400, 300}, {});
    r.PushClip({0, 400, 100, 50});
    r.DrawTexture(texture, {40, 380, 120, 120});
    r.PopClip();
    r.DrawTexture(texture, {-200, 500, 64, 64});
    r.DrawTexture(texture, {600, 500, 64, 64}, 45.f);
    r.FillRect({0, 2000, 50, 50}, kGreen);
}

}  // namespace

// The bench's floor replays a frame's recorded SDL calls with bare SDL: it must draw the very same picture,
// and skip nothing the frame drew.
TEST_F(HeadlessRenderTest, ARecordedFrameReplayedWithBareSdlDrawsTheSamePicture) {
    eng::App app(testsupport::HeadlessOptions(1));
    auto* sdl = dynamic_cast<eng::SdlRenderer*>(&app.GetRenderer());
    ASSERT_NE(sdl, nullptr);
    Image pattern(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pattern.Set(x, y,
                        {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 90,
                         static_cast<uint8_t>(x < 4 ? 0 : 255)});
    auto texture = sdl->CreateTexture(pattern);
    ASSERT_TRUE(texture);

    eng::SdlDrawLog log;
    sdl->SetRenderTarget(nullptr);
    sdl->RecordInto(&log);
    DrawEveryKindOfCall(*sdl, *texture);
    sdl->RecordInto(nullptr);
    const Image drawn = sdl->ReadPixels();
    EXPECT_FALSE(Near(drawn.At(90, 420), kBackground)) << "inside the clip";
    EXPECT_COLOR(drawn, 120, 420, kBackground);  // outside it

    sdl->Clear({0, 0, 0, 255});
    sdl->SetClip(std::nullopt);
    eng::ReplayDrawLog(sdl->NativeRenderer(), log);
    const Image replayed = sdl->ReadPixels();
    ASSERT_EQ(drawn.rgba.size(), replayed.rgba.size());
    EXPECT_TRUE(drawn.rgba == replayed.rgba);
    size_t textured = 0;
    for (const eng::SdlDrawCall& call : log) textured += call.texture != nullptr;
    EXPECT_EQ(textured, 6u) << "the two quads off-screen are never handed to SDL";
}
