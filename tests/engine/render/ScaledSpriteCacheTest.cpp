// The scaled sprite copies on the headless software renderer: pixels read straight from an in-memory
// atlas page match what the page holds, the sprites' own pixels stay under their budget, and a copy at a
// new size is still made after they were let go.
#include <gtest/gtest.h>

#include "engine/fs/Paths.h"
#include "engine/render/Atlas.h"
#include "engine/render/RawRgba.h"
#include "engine/render/ScaledSpriteCache.h"
#include "support/EngineTestSupport.h"
#include "support/TempFolder.h"

namespace {

TEST(ScaledSpriteCacheTest, SpritePixelsStayUnderTheirBudgetAndCopiesAreStillMade) {
    eng::App app{testsupport::HeadlessOptions()};
    const auto savedAssets = eng::Paths::AssetDirs();
    testsupport::TempFolder assets;
    eng::Paths::SetAssetDirs({assets.Path()});
    // Four 32 x 32 cells side by side; cell k is all one colour with a marked first pixel.
    constexpr int kSide = 32, kCells = 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kCells * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide * kCells; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide * kCells + x) * 4];
            const int cell = x / kSide;
            p[0] = static_cast<uint8_t>(40 * cell + 10),
            p[1] = static_cast<uint8_t>(x % kSide == 0 ? 255 : 7);
            p[2] = static_cast<uint8_t>(y), p[3] = 255;
        }
    std::string index = R"({"sprites": {)";
    for (int k = 0; k < kCells; ++k)
        index += (k ? ", " : "") + std::string("\"c") + std::to_string(k) +
                 "\": {\"x\": " + std::to_string(k * kSide) + ", \"y\": 0, \"w\": 32, \"h\": 32}";
    assets.Write("Atlas/T.json", index + "}}");
    assets.Write("Atlas/T.png", "unused");
    auto header = eng::RawRgba::EncodeHeader(kSide * kCells, kSide);
    assets.Write("Atlas/T.rgba",
                 std::string(header.begin(), header.end()) + std::string(pixels.begin(), pixels.end()));
    auto atlas = eng::Atlas::Load(app.GetRenderer(), "T");

    const eng::Sprite third = atlas->Get("c2");
    ASSERT_TRUE(third.Valid());
    eng::Image read = app.GetRenderer().ReadTexture(*third.texture, third.rect);
    ASSERT_EQ(read.width, kSide);
    EXPECT_EQ(read.At(0, 5), (eng::Color{90, 255, 5, 255})) << "the cell's own pixels, not its neighbour's";
    EXPECT_EQ(read.At(31, 31), (eng::Color{90, 7, 31, 255}));

    const size_t oneSprite = static_cast<size_t>(kSide) * kSide * 4;
    eng::ScaledSpriteCache cache(app.GetRenderer(), 1u << 20, oneSprite * 2);
    eng::DrawContext context{app.GetRenderer(), nullptr, nullptr, nullptr, {}, 0, nullptr, std::nullopt};
    for (uint64_t frame = 1; frame <= 8; ++frame) {
        context.frame = frame;
        const eng::Sprite sprite = atlas->Get("c" + std::to_string(frame % kCells));
        bool opaque = false;
        EXPECT_NE(cache.Get(sprite, 16, 16, false, 1, context, &opaque), nullptr) << frame;
        EXPECT_TRUE(opaque);
        EXPECT_LE(cache.Stats().sourceBytes, oneSprite * 2) << frame;
    }
    // c0's pixels were let go; a copy at a size not made before reads them again.
    context.frame = 9;
    EXPECT_NE(cache.Get(atlas->Get("c0"), 20, 24, false, 1, context), nullptr);
    EXPECT_EQ(cache.Stats().made, 5u) << "four sizes of 16 (one per cell) and the new one";
    eng::Paths::SetAssetDirs(savedAssets);
}

TEST(ScaledSpriteCacheTest, APictureMadeWhereAFreedOneWasGetsItsOwnCopy) {
    eng::App app{testsupport::HeadlessOptions()};
    eng::Renderer& renderer = app.GetRenderer();
    eng::ScaledSpriteCache cache(renderer);
    eng::DrawContext context{renderer, nullptr, nullptr, nullptr, {}, 1, nullptr, std::nullopt};
    // Pictures come and go (QR codes, adverts); a new one may sit at a freed one's address and must not
    // be shown from the freed one's copy. Each comes on a frame of its own, so the first copy's making time
    // on a busy machine cannot spend the second one's budget.
    for (uint8_t red : {200, 20}) {
        ++context.frame;
        eng::TexturePtr texture = renderer.CreateTexture(eng::Image(32, 32, {red, 0, 0, 255}));
        ASSERT_NE(texture, nullptr);
        const eng::Sprite sprite{texture.get(), {0, 0, 32, 32}, {}, "picture"};
        EXPECT_NE(cache.Get(sprite, 16, 16, false, 1, context), nullptr);
    }
    EXPECT_EQ(cache.Stats().made, 2u);
    EXPECT_EQ(cache.Stats().hits, 0u);
}

TEST(ScaledSpriteCacheTest, APictureLargerThanTheOutputIsDrawnWithoutACopy) {
    eng::App app{testsupport::HeadlessOptions()};
    eng::Renderer& renderer = app.GetRenderer();
    const auto [w, h] = renderer.OutputSize();
    eng::ScaledSpriteCache cache(renderer);
    eng::DrawContext context{renderer, nullptr, nullptr, &cache, {}, 1, nullptr, std::nullopt};
    eng::Image pixels(32, 32, {200, 30, 0, 255});
    pixels.Set(0, 0, {0, 0, 255, 255});  // not one plain colour, which would be drawn as a fill
    eng::TexturePtr texture = renderer.CreateTexture(pixels);
    ASSERT_NE(texture, nullptr);
    const eng::Sprite sprite{texture.get(), {0, 0, 32, 32}, {}, "picture"};
    // A dialog popping in at three times its size, centred: most of it lies off-screen.
    const float bigW = 3.f * w, bigH = 3.f * h;
    const eng::Affine2D popping{bigW, 0, 0, bigH, (w - bigW) / 2, (h - bigH) / 2};
    renderer.SetRenderTarget(nullptr);
    renderer.Clear({0, 0, 0, 255});
    EXPECT_FALSE(eng::DrawSpriteQuad(context, sprite, popping, {}, {})) << "drawn directly";
    EXPECT_EQ(cache.Stats().made, 0u);
    EXPECT_EQ(renderer.ReadPixels().At(w / 2, h / 2), (eng::Color{200, 30, 0, 255}));
    // Settled at the output's size, it is drawn from a copy.
    EXPECT_TRUE(eng::DrawSpriteQuad(context, sprite, {float(w), 0, 0, float(h), 0, 0}, {}, {}));
    EXPECT_EQ(cache.Stats().made, 1u);
}

}  // namespace
