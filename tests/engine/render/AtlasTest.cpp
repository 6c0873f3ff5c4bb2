// Atlas index parsing and the missing-sprite fallback.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/render/Atlas.h"

namespace {

struct IndexCase {
    const char* name;
    const char* json;
    std::vector<std::string> sprites;  // expected to be kept
    size_t problems;
};

TEST(AtlasTest, IndexKeepsOnlyCellsInsideTheTexture) {
    const std::vector<IndexCase> cases = {
        {"good",
         R"({"sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8}, "b": {"x": 56, "y": 24, "w": 8, "h": 8}}})",
         {"a", "b"},
         0},
        {"past the right edge", R"({"sprites": {"a": {"x": 60, "y": 0, "w": 8, "h": 8}}})", {}, 1},
        {"negative origin", R"({"sprites": {"a": {"x": -1, "y": 0, "w": 8, "h": 8}}})", {}, 1},
        {"zero size", R"({"sprites": {"a": {"x": 0, "y": 0, "w": 0, "h": 8}}})", {}, 1},
        {"huge numbers do not overflow",
         R"({"sprites": {"a": {"x": 2147483647, "y": 0, "w": 2147483647, "h": 8}}})",
         {},
         1},
        {"non-integer field", R"({"sprites": {"a": {"x": 1.5, "y": 0, "w": 8, "h": 8}}})", {}, 1},
        {"missing field", R"({"sprites": {"a": {"x": 0, "y": 0, "w": 8}}})", {}, 1},
        {"border too wide is dropped, sprite kept",
         R"({"sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 1, 5, 1]}}})",
         {"a"},
         1},
        {"malformed document", R"({"sprites": {"a": )", {}, 1},
        {"no sprites object", R"([1, 2, 3])", {}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        auto cells = eng::Atlas::ParseIndex(c.json, 64, 32, problems);
        std::vector<std::string> names;
        for (const auto& [name, cell] : cells) names.push_back(name);
        EXPECT_EQ(names, c.sprites) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
    }
}

TEST(AtlasTest, BorderIsReadInLeftTopRightBottomOrder) {
    std::vector<std::string> problems;
    auto cells = eng::Atlas::ParseIndex(
        R"({"sprites": {"p": {"x": 0, "y": 0, "w": 20, "h": 20, "border": [1, 2, 3, 4]}}})", 64, 32,
        problems);
    ASSERT_EQ(cells.count("p"), 1u);
    const auto& b = cells["p"].border;
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 2);
    EXPECT_EQ(b.right, 3);
    EXPECT_EQ(b.bottom, 4);
}

// A renderer that records fills; enough to see the magenta box without SDL.
struct FillRecorder : eng::Renderer {
    std::vector<std::pair<eng::Rect, eng::Color>> fills;
    eng::TexturePtr CreateTexture(const eng::Image&, eng::TextureFilter) override { return nullptr; }
    eng::TexturePtr LoadTexture(const std::string&, eng::TextureFilter) override { return nullptr; }
    eng::TexturePtr CreateRenderTarget(int, int) override { return nullptr; }
    void SetRenderTarget(eng::Texture*) override {}
    void Clear(eng::Color) override {}
    void DrawQuad(const eng::Texture&, const eng::Affine&, const eng::QuadStyle&) override {}
    void FillRect(const eng::Rect& r, eng::Color c, eng::Blend) override { fills.emplace_back(r, c); }
    void SetClip(const std::optional<eng::IntRect>&) override {}
    void SetLogicalSize(int, int) override {}
    std::pair<int, int> LogicalSize() const override { return {0, 0}; }
    std::pair<int, int> OutputSize() const override { return {0, 0}; }
    eng::Image ReadPixels(const std::optional<eng::IntRect>&) override { return {}; }
};

TEST(AtlasTest, MissingAtlasAndSpritesDrawMagentaAndLogOncePerName) {
    FillRecorder renderer;
    eng::LogCapture log;
    eng::AtlasSet atlases(renderer, "NoSuchFolder");
    eng::Atlas& atlas = atlases.Get("UI");
    EXPECT_EQ(atlas.Size(), 0u);
    EXPECT_EQ(&atlases.Get("UI"), &atlas) << "an atlas is loaded once";
    for (int frame = 0; frame < 3; ++frame) {
        eng::DrawSprite(renderer, atlas.Get("btn_start"), eng::Rect{1, 2, 30, 40});
        eng::DrawSprite(renderer, atlas.Get("btn_back"), eng::AffineFromRect({0, 0, 10, 10}, 90));
    }
    ASSERT_EQ(renderer.fills.size(), 6u);
    EXPECT_EQ(renderer.fills[0].second, eng::Color::Magenta());
    EXPECT_FLOAT_EQ(renderer.fills[0].first.w, 30);
    EXPECT_FLOAT_EQ(renderer.fills[1].first.w, 10);
    int missingLines = 0;
    for (const auto& line : log.Lines()) missingLines += line.find("has no sprite") != std::string::npos;
    EXPECT_EQ(missingLines, 2);
    EXPECT_TRUE(log.Contains("atlas \"UI\" not found"));
}

}  // namespace
