// The text cache on the headless software renderer: reuse across frames, LRU eviction, wrapping,
// and the no-font path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "support/EngineTestSupport.h"

namespace {

// Every test builds its own text system over this app's renderer, so the counters it checks start
// from nothing. The app is a member and so outlives the text systems, which are locals of the test
// bodies.
class TextSystemTest : public ::testing::Test {
  protected:
    eng::App app_{testsupport::HeadlessOptions(0)};
};

TEST_F(TextSystemTest, SameTextIsRasterisedOnceAcrossFramesAndColours) {
    eng::TextSystem text(app_.GetRenderer());
    ASSERT_TRUE(text.HasFont());
    testsupport::LambdaClient client;
    int frame = 0;
    // Runs once for each Step below. The tint alternates between white and red and the alpha
    // climbs from 0.5 to 0.9, while the text and style stay as they are, so a key holding either
    // colour or alpha would show up as extra rasterising.
    client.render = [&](eng::Renderer& r) {
        r.Clear(eng::Color::Black());
        eng::TextLook look;
        look.color = frame % 2 ? eng::Color{255, 0, 0, 255} : eng::Color::White();
        look.alpha = 0.5f + 0.1f * frame;
        text.Draw("分数 Score", {.size = 32}, {0, 0, 540, 100}, look);
        ++frame;
    };
    for (int i = 0; i < 5; ++i) app_.Step(client);
    // Of the five draws the first finds nothing and rasterises; the other four are hits.
    EXPECT_EQ(text.Stats().rasterised, 1u);
    EXPECT_EQ(text.Stats().hits, 4u);

    // Each of these two draws differs from the cached one in a single field, first the size and
    // then the wrap width, so the count goes from 1 to 3.
    text.Draw("分数 Score", {.size = 33}, {0, 0, 540, 100});
    text.Draw("分数 Score", {.size = 32, .wrapWidth = 50}, {0, 0, 540, 100});
    EXPECT_EQ(text.Stats().rasterised, 3u) << "size and wrap width are part of the key";
}

TEST_F(TextSystemTest, LeastRecentlyUsedBlockIsEvictedFirst) {
    // Room for two blocks, so the third distinct text has to push one out.
    eng::TextSystem text(app_.GetRenderer(), eng::FindFontForLanguage("zh-cn"), {.maxEntries = 2});
    ASSERT_TRUE(text.HasFont());
    eng::TextStyle style{.size = 20};
    text.Get("one", style);
    text.Get("two", style);
    text.Get("one", style);    // "two" is now the oldest
    text.Get("three", style);  // evicts "two"
    EXPECT_EQ(text.Stats().evicted, 1u);
    EXPECT_EQ(text.Stats().entries, 2u);
    // Three texts have been rasterised by now. The count is kept so that a hit shows as no change
    // and a miss as one more: "one" leaves it at 3, and "two" brings it to 4 and pushes out
    // "three", since "one" has just been used.
    size_t before = text.Stats().rasterised;
    text.Get("one", style);
    EXPECT_EQ(text.Stats().rasterised, before) << "\"one\" stayed";
    text.Get("two", style);
    EXPECT_EQ(text.Stats().rasterised, before + 1) << "\"two\" had to be drawn again";
    // "two" was made in the entry "three" gave back: it is found by its own text, "three" is gone.
    const eng::TextBlock* two = text.Get("two", style);
    EXPECT_EQ(text.Stats().rasterised, before + 1);
    ASSERT_NE(two, nullptr);
    // The width is checked against a fresh measure of "two", which would differ if the reused
    // entry still described "three".
    EXPECT_EQ(two->width, static_cast<int>(text.MeasureOnly("two", style).x));
    text.Get("three", style);
    EXPECT_EQ(text.Stats().rasterised, before + 2);
}

TEST_F(TextSystemTest, ByteBudgetEvictsToo) {
    // One byte is less than a single block takes, so each new block puts the cache over its
    // budget. "b" pushes "a" out but is kept itself; otherwise Get would have nothing to hand
    // back.
    eng::TextSystem text(app_.GetRenderer(), eng::FindFontForLanguage("zh-cn"), {.maxBytes = 1});
    text.Get("a", {.size = 20});
    text.Get("b", {.size = 20});
    EXPECT_EQ(text.Stats().entries, 1u) << "the newest block is always kept";
    EXPECT_EQ(text.Stats().evicted, 1u);
}

TEST_F(TextSystemTest, WrappedTextStaysInsideTheWidthAndAligns) {
    eng::TextSystem text(app_.GetRenderer());
    const std::string tip = "每天签到可以领取金币和钻石，连续七天还有大奖";
    // The tip has 22 characters at size 24, roughly 528 pixels on one line, so a width of 200 must
    // break it into several.
    eng::TextStyle style{.size = 24, .wrapWidth = 200, .align = eng::HAlign::Right};
    const eng::TextBlock* block = text.Get(tip, style);
    ASSERT_NE(block, nullptr);
    EXPECT_GT(block->lineCount, 1);
    EXPECT_LE(block->width, 200);
    // Measure has to report the width of the block that is drawn, wrapping included, as layouts
    // place text by it.
    eng::Vec2 size = text.Measure(tip, style);
    EXPECT_EQ(size.x, block->width);
    // The box runs from 100 to 400 across and from 100 to 500 down. The style's right alignment
    // puts the text's right edge at 400, and the separate vertical argument puts its bottom edge
    // at 500, whatever size the block came out at.
    eng::Rect placed = text.Draw(tip, style, {100, 100, 300, 400}, {}, eng::VAlign::Bottom);
    EXPECT_FLOAT_EQ(placed.x + placed.w, 400);
    EXPECT_FLOAT_EQ(placed.y + placed.h, 500);
}

TEST_F(TextSystemTest, OutlineAddsAStrokeTextureAroundTheGlyphs) {
    eng::TextSystem text(app_.GetRenderer());
    const eng::TextBlock* block = text.Get("Go", {.size = 30, .outline = 2});
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->stroke);
    // An outline of 2 adds two pixels on each side, so the stroke is 4 wider and 4 higher than the
    // fill.
    EXPECT_EQ(block->stroke->Width(), block->width + 4);
    EXPECT_EQ(block->stroke->Height(), block->height + 4);
}

// Dense characters (繼 has twenty strokes) close up under synthetic bold and a wide outline at small sizes:
// text with ideographs keeps its outline to a pixel in eighteen of its size, and drops the bold where it
// would ink more than half of the lines; simpler characters, large sizes and Latin text keep theirs.
TEST_F(TextSystemTest, DenseIdeographsStayOpenAtSmallSizesOtherTextKeepsItsStyle) {
    eng::TextSystem text(app_.GetRenderer());
    // Adds up the coverage of the fill as a measure of how bold it was really drawn, and returns
    // it with the outline width the block ended up with. A missing block gives -1, which matches
    // none of the expected outlines.
    auto inkOf = [&](const std::string& s, eng::TextStyle style) {
        const eng::TextBlock* block = text.Get(s, style);
        long ink = 0;
        if (block)
            for (uint8_t a : block->fillCoverage) ink += a;
        return std::pair{ink, block ? block->outline : -1};
    };
    // The last two fields are what should be drawn after the limits, not what is asked for: every
    // case asks for an outline of 5, with and without bold.
    struct Case {
        const char* text;
        int size;
        bool boldDrawn;
        int outlineDrawn;
    };
    // A pixel in eighteen gives 36 / 18 = 2, 30 / 18 = 1 and 75 / 18 = 4 with the fraction
    // dropped. The third case shows that the two limits are separate: its simpler characters keep
    // the bold at 36 while the outline still comes down to 2.
    const Case cases[] = {
        {"繼續", 36, false, 2},    {"圖儲", 30, false, 1},  {"再來一局", 36, true, 2},
        {"縫隙衝衝", 75, true, 4}, {"Resume", 36, true, 5},
    };
    for (const Case& c : cases) {
        // The two calls differ only in the bold flag, so equal ink means that the bold was dropped
        // and more ink that it was drawn.
        const auto [boldInk, outline] = inkOf(c.text, {.size = c.size, .bold = true, .outline = 5});
        const auto [plainInk, plainOutline] = inkOf(c.text, {.size = c.size, .outline = 5});
        EXPECT_EQ(outline, c.outlineDrawn) << c.text << " at " << c.size;
        EXPECT_EQ(plainOutline, c.outlineDrawn) << c.text << " at " << c.size;
        if (c.boldDrawn)
            EXPECT_GT(boldInk, plainInk) << c.text << " at " << c.size;
        else
            EXPECT_EQ(boldInk, plainInk) << c.text << " at " << c.size;
    }
}

TEST_F(TextSystemTest, WithoutAFontNothingIsDrawnAndThePackageIsNamed) {
    // Declared before the text system so that the message logged while that one is built is
    // caught.
    eng::LogCapture log;
    eng::TextSystem text(app_.GetRenderer(), std::nullopt);
    EXPECT_FALSE(text.HasFont());
    EXPECT_TRUE(log.Contains("fonts-wqy-microhei"));
    EXPECT_EQ(text.Get("开始", {}), nullptr);
    // Without a font the calls still return: Get gives null, and Draw and Measure give a width of
    // zero.
    eng::Rect placed = text.Draw("开始", {}, {0, 0, 100, 100});
    EXPECT_FLOAT_EQ(placed.w, 0);
    EXPECT_FLOAT_EQ(text.Measure("开始", {}).x, 0);

    // A font file that cannot be opened has to end up like having no font at all, not as a failure
    // later on.
    eng::TextSystem broken(app_.GetRenderer(), eng::FontFile{"/nonexistent/font.ttc", 0, "none"});
    EXPECT_FALSE(broken.HasFont());
}

TEST_F(TextSystemTest, EmptyAndInvalidTextDoNotCrash) {
    eng::TextSystem text(app_.GetRenderer());
    // Empty text gives null even with a font present, so callers have to check the result of Get
    // in any case.
    EXPECT_EQ(text.Get("", {}), nullptr);
    // The bytes FF and FE never occur in valid UTF-8; a block is made all the same.
    EXPECT_NE(text.Get("ok\xFF\xFE", {}), nullptr);
    EXPECT_NE(text.Get("x", {.size = 100000, .wrapWidth = -5}), nullptr) << "sizes are clamped";
}

TEST_F(TextSystemTest, EstimateIsCloseToTheShapedSizeWithoutRasterising) {
    eng::TextSystem text(app_.GetRenderer());
    ASSERT_TRUE(text.HasFont());
    const std::vector<std::pair<std::string, eng::TextStyle>> cases = {
        {"每天签到可以领取金币和钻石", {.size = 30}},
        {"Back to the game in 5 seconds", {.size = 24}},
        {"Back to the game in 5 seconds", {.size = 40, .bold = true}},
        {"能量满后，一段时间内彩色方块变为普通方块", {.size = 28, .wrapWidth = 600}},
        {"第一行\n第二行 second line", {.size = 36}},
    };
    for (const auto& [s, style] : cases) {
        // Only the width may be off, by up to 4 percent: a shaped width of 400 allows 16 either
        // way. The height has to match exactly, so the estimate must find the same number of
        // lines, both when wrapping and at a newline.
        const eng::Vec2 shaped = text.MeasureOnly(s, style), guessed = text.Estimate(s, style);
        EXPECT_NEAR(guessed.x, shaped.x, 0.04f * shaped.x) << s;
        EXPECT_EQ(guessed.y, shaped.y) << s;
    }
    // Neither measuring nor estimating may make a block.
    EXPECT_EQ(text.Stats().rasterised, 0u);
    EXPECT_EQ(text.Estimate("", {}).x, 0);
}

TEST_F(TextSystemTest, LineMetricsMatchTheShapedHeightsAtEverySize) {
    eng::TextSystem text(app_.GetRenderer());
    ASSERT_TRUE(text.HasFont());
    for (int size = 1; size <= 300; ++size) {
        const eng::TextSystem::LineMetrics metrics = text.LineMetricsAt(size);
        ASSERT_EQ(text.MeasureOnly("字", {.size = size}).y, metrics.height) << size;
        // Three lines are two steps from line to line plus the height of the last: a skip of 30
        // and a height of 28 would give 88.
        ASSERT_EQ(text.MeasureOnly("字\n字\n字", {.size = size}).y, 2 * metrics.skip + metrics.height)
            << size;
    }
}

TEST_F(TextSystemTest, SizesVisitedBackAndForthMeasureAndDrawAsAFreshStartWould) {
    // Best fit goes back and forth between sizes and styles; the ones it returns to are measured with
    // fonts of their own, which must be set exactly as the first font would be.
    const std::vector<eng::TextStyle> styles = {
        {.size = 30}, {.size = 44, .bold = true}, {.size = 30, .bold = true},     {.size = 21}, {.size = 44},
        {.size = 30}, {.size = 44, .bold = true}, {.size = 21, .wrapWidth = 120},
    };
    const std::string s = "开始游戏 Play again";
    eng::TextSystem visited(app_.GetRenderer());
    ASSERT_TRUE(visited.HasFont());
    for (int round = 0; round < 3; ++round) {
        for (const eng::TextStyle& style : styles) {
            // A system that has measured nothing yet serves as the reference, as no earlier size
            // or style can have affected its fonts.
            eng::TextSystem fresh(app_.GetRenderer());
            const std::string text = s + std::to_string(round);  // not measured before in this round
            const eng::Vec2 want = fresh.MeasureOnly(text, style);
            ASSERT_EQ(visited.MeasureOnly(text, style), want) << round << " size " << style.size;
            ASSERT_EQ(visited.LineMetricsAt(style.size).height, fresh.LineMetricsAt(style.size).height);
            // The added mark makes this a text that has not been measured, so the block cannot
            // come from the measurement above.
            const eng::TextBlock* block = visited.Get(text + "!", style);
            ASSERT_NE(block, nullptr);
            const eng::Vec2 drawn = fresh.MeasureOnly(text + "!", style);
            ASSERT_EQ((eng::Vec2{static_cast<float>(block->width), static_cast<float>(block->height)}), drawn)
                << round << " size " << style.size;
        }
        // The last round runs after the cache was emptied and has to give the same sizes.
        if (round == 1) visited.ClearCache();
    }
}

TEST_F(TextSystemTest, ColouredLayersDrawAsTintingWouldFromOneCopyEach) {
    // The software renderer tints by the pixel, so layers are drawn from copies made in their colours.
    eng::Renderer& r = app_.GetRenderer();
    // The copies are only looked for on a renderer that does not tint cheaply, so this has to hold
    // for the rest to mean anything.
    ASSERT_FALSE(r.TintsCheaply());
    eng::TextSystem text(r, eng::FindFontForLanguage("zh-cn"), {.maxEntries = 1});
    const eng::TextBlock* block = text.Get("金币 Coins", {.size = 40, .outline = 3});
    ASSERT_TRUE(block && block->stroke);
    const eng::Affine2D fillAt = eng::AffineFromRect({20, 20, float(block->width), float(block->height)});
    const eng::Affine2D strokeAt =
        eng::AffineFromRect({17, 17, float(block->stroke->Width()), float(block->stroke->Height())});
    const eng::Color red{220, 40, 60, 255}, navy{20, 30, 90, 200};
    // Draws one frame by either path, from the same cleared background and at the same places, so
    // that only the way of colouring can differ. The stroke goes first because the fill lies over
    // it.
    auto frame = [&](bool copies) {
        r.SetRenderTarget(nullptr);
        r.Clear({240, 230, 200, 255});
        if (copies) {
            text.DrawLayer(*block, eng::TextLayer::Stroke, strokeAt, navy, 0.8f);
            text.DrawLayer(*block, eng::TextLayer::Fill, fillAt, red, 0.8f);
        } else {
            r.DrawQuad(*block->stroke, strokeAt, {.tint = navy, .alpha = 0.8f});
            r.DrawQuad(*block->fill, fillAt, {.tint = red, .alpha = 0.8f});
        }
        return r.ReadPixels(eng::IntRect{0, 0, block->stroke->Width() + 40, block->stroke->Height() + 40});
    };
    const eng::Image tinted = frame(false), copied = frame(true);
    ASSERT_EQ(tinted.rgba.size(), copied.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < tinted.rgba.size(); ++i)
        worst = std::max(worst, std::abs(tinted.rgba[i] - copied.rgba[i]));
    // Tinting and alpha each round once, on either path: two steps of rounding either way.
    EXPECT_LE(worst, 4);
    // A second frame in the same colours must find the copies of the first: one navy stroke and
    // one red fill, two in all.
    frame(true);
    EXPECT_EQ(block->tinted.size(), 2u) << "one copy per layer and colour, made once";

    // The copies count in the cache's bytes and leave with their block.
    const size_t withCopies = text.Stats().bytes;
    ASSERT_NE(text.Get("x", {.size = 20}), nullptr);  // the budget holds one block: the first goes
    const eng::TextBlock* small = text.Get("x", {.size = 20});
    const size_t smallBytes = static_cast<size_t>(small->width) * small->height * 5;  // RGBA and coverage
    // An exact match shows that the evicted block took its own bytes and those of its copies out
    // of the total.
    EXPECT_EQ(text.Stats().bytes, smallBytes);
    EXPECT_GT(withCopies, smallBytes);
}

TEST(FontLocatorTest, FindsTheCjkFontInItsCollection) {
    // Looks among the fonts installed on the machine, so it fails where the package is not there.
    // An unknown language gives no font instead of some other one.
    auto font = eng::FindFontForLanguage("zh-cn");
    ASSERT_TRUE(font) << "install fonts-wqy-microhei";
    EXPECT_TRUE(std::filesystem::exists(font->path));
    EXPECT_GE(font->index, 0);
    EXPECT_FALSE(eng::FindFontForLanguage("xx-nolang"));
}

}  // namespace
