// Atlas index parsing, the raw texture fast path with its PNG fallback, and the missing-sprite fallback.
#include <gtest/gtest.h>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/RawRgba.h"
#include "support/TempFolder.h"

namespace {

// sprites must list the names in the order in which the parsed cells are iterated, since the lists
// are compared as they are. problems counts the messages, not their wording.
struct IndexCase {
    const char* name;
    const char* json;
    std::vector<std::string> sprites;  // expected to be kept
    size_t problems;
};

// All cells are checked against a texture of 64x32. Sprite "b" ends at 56 + 8 = 64 and 24 + 8 =
// 32, exactly on both edges, and is kept; a cell ending at 60 + 8 = 68 is dropped. Two values of
// 2147483647 add up to more than a 32-bit int holds, so the check must not rely on a plain int
// sum. Borders of 5 + 5 exceed the width of 8, which costs the sprite only its border.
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
        // A document that cannot be parsed also comes back as no cells and one problem, so the
        // same checks serve every case.
        auto cells = eng::Atlas::ParseIndex(c.json, 64, 32, problems);
        std::vector<std::string> names;
        for (const auto& [name, cell] : cells) names.push_back(name);
        EXPECT_EQ(names, c.sprites) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
    }
}

// Four different values, so that two swapped sides would show.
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
    // Fills in the order they were drawn, so a test can match each one to its call.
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
    // The folder does not exist, yet Get must still return a usable, empty atlas, so that drawing
    // code needs no special case.
    eng::AtlasSet atlases(renderer, "NoSuchFolder");
    eng::Atlas& atlas = atlases.Get("UI");
    EXPECT_EQ(atlas.Size(), 0u);
    EXPECT_EQ(&atlases.Get("UI"), &atlas) << "an atlas is loaded once";
    for (int frame = 0; frame < 3; ++frame) {
        eng::DrawSprite(renderer, atlas.Get("btn_start"), eng::Rect{1, 2, 30, 40});
        // The second sprite is placed by a transform turned by 90 degrees, to cover the other way
        // of drawing a missing sprite.
        eng::DrawSprite(renderer, atlas.Get("btn_back"), eng::AffineFromRect({0, 0, 10, 10}, 90));
    }
    // Three frames of two sprites make 6 boxes. An ASSERT, because the lines below index into the
    // list.
    ASSERT_EQ(renderer.fills.size(), 6u);
    EXPECT_EQ(renderer.fills[0].second, eng::Color::Magenta());
    EXPECT_FLOAT_EQ(renderer.fills[0].first.w, 30);
    EXPECT_FLOAT_EQ(renderer.fills[1].first.w, 10);
    int missingLines = 0;
    for (const auto& line : log.Lines()) missingLines += line.find("has no sprite") != std::string::npos;
    // Six failed lookups but two names, so two lines: a missing sprite must not fill the log frame
    // after frame.
    EXPECT_EQ(missingLines, 2);
    EXPECT_TRUE(log.Contains("atlas \"UI\" not found"));
}

// Stands in for a back end: remembers whether the PNG was decoded and which pixels a texture was made of.
struct TextureRecorder : FillRecorder {
    // Holds only a size, which is what sprite cells are checked against; there are no pixels
    // behind it.
    struct FakeTexture : eng::Texture {
        int w, h;
        FakeTexture(int width, int height) : w(width), h(height) {}
        int Width() const override { return w; }
        int Height() const override { return h; }
        bool IsRenderTarget() const override { return false; }
    };
    std::vector<std::string> pngsLoaded;
    // Filled only through CreateTexture, the way raw files come in; a PNG goes through LoadTexture
    // and leaves it unchanged.
    std::vector<uint8_t> createdFrom;
    eng::TexturePtr CreateTexture(const eng::Image& image, eng::TextureFilter) override {
        createdFrom = image.rgba;
        return std::make_unique<FakeTexture>(image.width, image.height);
    }
    eng::TexturePtr LoadTexture(const std::string& file, eng::TextureFilter) override {
        pngsLoaded.push_back(file);
        // The size is fixed and the file is never opened, so tests can write any text as a PNG.
        // The 2x1 sprite used below fits both this 4x2 texture and the raw one.
        return std::make_unique<FakeTexture>(4, 2);
    }
};

// Puts the pixels after the header without checking that they match the size, so that tests can
// build files that contradict themselves.
std::string RawFile(int w, int h, std::vector<uint8_t> pixels) {
    auto header = eng::RawRgba::EncodeHeader(w, h);
    std::string bytes(header.begin(), header.end());
    bytes.append(pixels.begin(), pixels.end());
    return bytes;
}

TEST(AtlasTest, RawTextureIsPreferredAndEveryBadOneFallsBackToThePng) {
    // Two pixels of four bytes each, which is exactly what a 2x1 header announces.
    const std::vector<uint8_t> twoPixels = {1, 2, 3, 4, 5, 6, 7, 8};
    std::string good = RawFile(2, 1, twoPixels);
    std::string badMagic = good;
    badMagic[0] = 'G';
    // A case with logged left null also demands that nothing about the atlas is logged.
    struct RawCase {
        const char* name;
        std::optional<std::string> raw;      // nothing: no raw file at all
        std::chrono::milliseconds older{0};  // how much older the raw file's time is than the PNG's
        bool usesRaw = false;
        const char* logged = nullptr;
    };
    // The 40 ms and 10 s cases lie on either side of the tolerated age difference. The 2x1 header
    // calls for 8 pixel bytes, so both 7 and 9 are refused. A size of 2^20 by 2^20 would need 2^42
    // bytes and is turned down as a bad header.
    const std::vector<RawCase> cases = {
        {"whole raw file", good, {}, true, nullptr},
        // One build writes the PNG and then the raw copy; the file system may still stamp the PNG a few
        // milliseconds after the raw copy.
        {"raw a moment older than the PNG", good, std::chrono::milliseconds(40), true, nullptr},
        {"no raw file", std::nullopt, {}, false, nullptr},
        {"raw older than the PNG", good, std::chrono::seconds(10), false, "older than its PNG"},
        {"bad magic", badMagic, {}, false, "no valid header"},
        {"short header", good.substr(0, 10), {}, false, "no valid header"},
        {"zero width", RawFile(0, 1, {}), {}, false, "no valid header"},
        {"truncated pixels", good.substr(0, good.size() - 1), {}, false, "header announces 2x1"},
        {"bytes after the pixels", good + "x", {}, false, "header announces 2x1"},
        {"absurd size", RawFile(1 << 20, 1 << 20, twoPixels), {}, false, "no valid header"},
    };
    // The asset folders are shared by the whole process, so they are saved here and put back at
    // the end for the tests that follow.
    const auto savedAssets = eng::Paths::AssetDirs();
    for (const auto& c : cases) {
        testsupport::TempFolder assets;
        eng::Paths::SetAssetDirs({assets.Path()});
        auto png = assets.Write("Atlas/UI.png", "not decoded by the fake");
        assets.Write("Atlas/UI.json", R"({"sprites": {"a": {"x": 0, "y": 0, "w": 2, "h": 1}}})");
        if (c.raw) {
            auto raw = assets.Write("Atlas/UI.rgba", *c.raw);
            auto pngTime = std::filesystem::last_write_time(png);
            // The raw file's time is set from the PNG's own, so the result does not depend on how
            // fast the two were written. With older at 0 both times are equal, and the raw file is
            // still used.
            std::filesystem::last_write_time(raw, pngTime - c.older);
        }
        TextureRecorder renderer;
        eng::LogCapture log;
        auto atlas = eng::Atlas::Load(renderer, "UI");
        // This lookup has to come first: a page is loaded only when one of its sprites is asked
        // for, so before it neither a texture nor a log line would exist.
        EXPECT_TRUE(atlas->Get("a").Valid()) << c.name;
        EXPECT_EQ(renderer.pngsLoaded.size(), c.usesRaw ? 0u : 1u) << c.name;
        if (c.usesRaw) {
            EXPECT_EQ(renderer.createdFrom, twoPixels) << c.name;
        }
        EXPECT_TRUE(atlas->Has("a")) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        } else {
            EXPECT_FALSE(log.Contains("atlas \"UI\"")) << c.name;
        }
    }
    eng::Paths::SetAssetDirs(savedAssets);
}

TEST(AtlasTest, PagesLoadWhenTheirFirstSpriteIsAskedForAndBadOnesLeaveTheirSpritesMissing) {
    const auto savedAssets = eng::Paths::AssetDirs();
    testsupport::TempFolder assets;
    eng::Paths::SetAssetDirs({assets.Path()});
    // A sprite without a page lies on the main texture, UI; page "skin3" stands for the files
    // named UI-skin3. "tooBig" cannot be judged while the index is read, because the size of its
    // page is not known until that page loads.
    assets.Write("Atlas/UI.json", R"({"sprites": {
        "main": {"x": 0, "y": 0, "w": 2, "h": 1},
        "skin": {"x": 0, "y": 0, "w": 1, "h": 1, "page": "skin3"},
        "skinToo": {"x": 1, "y": 0, "w": 1, "h": 1, "page": "skin3"},
        "tooBig": {"x": 0, "y": 0, "w": 9, "h": 9, "page": "skin3"},
        "gone": {"x": 0, "y": 0, "w": 1, "h": 1, "page": "nowhere"},
        "sneaky": {"x": 0, "y": 0, "w": 1, "h": 1, "page": "../../etc/x"}}})");
    // PNGs first: a raw copy is used when it is not older than its PNG.
    assets.Write("Atlas/UI.png", "unused");
    assets.Write("Atlas/UI-skin3.png", "unused");
    assets.Write("Atlas/UI.rgba", RawFile(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
    // The bytes differ from those of the main page, so createdFrom shows which page was loaded.
    assets.Write("Atlas/UI-skin3.rgba", RawFile(2, 1, {9, 9, 9, 9, 8, 8, 8, 8}));
    TextureRecorder renderer;
    eng::LogCapture log;
    auto atlas = eng::Atlas::Load(renderer, "UI");
    EXPECT_EQ(atlas->PagesLoaded(), 0u) << "loading reads the index only";
    EXPECT_TRUE(log.Contains("unusable page")) << "a page name must not reach outside the folder";

    eng::Sprite skin = atlas->Get("skin");
    ASSERT_TRUE(skin.Valid());
    EXPECT_EQ(renderer.createdFrom, (std::vector<uint8_t>{9, 9, 9, 9, 8, 8, 8, 8}));
    EXPECT_EQ(atlas->PagesLoaded(), 1u) << "only the page of the sprite asked for";
    EXPECT_EQ(atlas->Get("skinToo").texture, skin.texture) << "one texture per page";
    // The page is loaded by now and measures 2x1, so the 9x9 cell is found not to fit.
    EXPECT_FALSE(atlas->Get("tooBig").Valid());
    EXPECT_TRUE(log.Contains("sprite \"tooBig\" lies outside the texture"));

    EXPECT_FALSE(atlas->Get("gone").Valid());
    // Asked a second time, because a page that failed must go on giving an invalid sprite.
    EXPECT_FALSE(atlas->Get("gone").Valid());
    EXPECT_TRUE(log.Contains("page \"nowhere\" not found"));
    EXPECT_TRUE(atlas->Get("main").Valid());
    EXPECT_NE(atlas->Get("main").texture, skin.texture);
    // The count covers skin3 and the main page; the page that was not found does not add to it.
    EXPECT_EQ(atlas->PagesLoaded(), 2u);
    EXPECT_TRUE(renderer.pngsLoaded.empty());
    eng::Paths::SetAssetDirs(savedAssets);
}

}  // namespace
