// The texts a start draws, kept for the next start: only for what they were drawn with, merged with
// earlier starts' blocks, written only after a miss, and read no further than a damaged record. Then the
// text system over it: a kept block comes back without rasterising, with the same coverage.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/App.h"
#include "engine/text/DrawnTextStore.h"
#include "engine/text/Text.h"
#include "support/EngineTestSupport.h"

namespace {

// Builds text blocks by hand, sends them through a file on disk and checks what a second store
// opened on that file hands back. Block makes the planes, Keep writes them as one finished start,
// and ReadAll takes the file's bytes so that a test can restore, damage or compare them. A store
// reads its file when it is constructed, so each test prepares the file first and opens the store
// after. The last test does the same round trip through two text systems that share one file.
eng::StoredTextBlock Block(int width, int height, int outline, uint8_t ink) {
    eng::StoredTextBlock block{width, height, 1, outline, std::vector<uint8_t>(width * height, ink), {}};
    if (outline) block.stroke.assign((width + 2 * outline) * (height + 2 * outline), ink / 2);
    return block;
}

// Stands in for an earlier start: every block is recorded with false, meaning it was not taken
// from the store, so all of them count as misses and Save has something to write.
void Keep(const std::filesystem::path& file,
          const std::vector<std::pair<std::string, eng::StoredTextBlock>>& blocks) {
    eng::DrawnTextStore store(file, "font A");
    for (const auto& [key, block] : blocks) store.Record(key, block, false);
    store.Save();
}

// Stream buffer iterators copy every byte, whitespace included, so two results can be compared as
// exact file contents. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DrawnTextStoreTest, BlocksComeBackForWhatTheyWereDrawnWithOnly) {
    testsupport::TempDir dir;
    const auto file = dir / "drawntexts.bin";
    // The explicit length of 10 (6 bytes of Chinese, a NUL, then 3 more) keeps the part after the
    // NUL, where a plain literal would end.
    Keep(file, {{"Play", Block(3, 2, 0, 200)}, {std::string("开始\0 40", 10), Block(2, 2, 1, 90)}});

    eng::DrawnTextStore store(file, "font A");
    auto play = store.Take("Play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->width, 3);
    EXPECT_EQ(play->fill, std::vector<uint8_t>(6, 200));
    EXPECT_TRUE(play->stroke.empty());
    auto start = store.Take(std::string("开始\0 40", 10));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->outline, 1);
    // The outline widens the stroke plane on each side: (2 + 2 * 1) squared is 16 pixels, each 90
    // / 2 = 45.
    EXPECT_EQ(start->stroke, std::vector<uint8_t>(16, 45));
    EXPECT_FALSE(store.Take("Play")) << "handed over once";

    EXPECT_EQ(eng::DrawnTextStore(file, "font B").Size(), 0u) << "another font's pixels are never drawn";
    EXPECT_EQ(eng::DrawnTextStore(file, "").Size(), 0u);
}

TEST(DrawnTextStoreTest, OnlyAStartThatMissedMuchWritesAndItKeepsEarlierBlocks) {
    testsupport::TempDir dir;
    const auto file = dir / "drawntexts.bin";
    Keep(file, {{"Play", Block(3, 2, 0, 200)}, {"Tip 1", Block(4, 1, 0, 10)}});
    const std::string kept = ReadAll(file);
    {
        eng::DrawnTextStore store(file, "font A");
        store.Record("Play", *store.Take("Play"), true);
        // The store has already read the file, so removing it loses nothing, and a write by Save
        // would show as the file coming back.
        std::filesystem::remove(file);
        store.Save();
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing new, nothing written";
    }
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the next store opens the file.
    std::ofstream(file, std::ios::binary) << kept;
    {
        eng::DrawnTextStore store(file, "font A");
        store.Record("Play", *store.Take("Play"), true);
        // One missed pixel beside the 6 that Play brought from the file, too small a share to
        // write.
        store.Record("x31", Block(1, 1, 0, 5), false);  // a changed number: a sliver of the start's pixels
        store.Save();
        EXPECT_EQ(ReadAll(file), kept) << "a small miss is drawn again rather than written at every quit";
    }
    std::ofstream(file, std::ios::binary) << kept;
    {
        eng::DrawnTextStore store(file, "font A");
        store.Record("Play", *store.Take("Play"), true);
        // Five missed pixels beside Play's 6 are a large enough share, so this Save does write.
        store.Record("Tip 2", Block(5, 1, 0, 20), false);
        store.EndStart();
        store.Record("Later", Block(1, 1, 0, 1), false);  // after the start: not kept
        EXPECT_FALSE(store.Take("Tip 1")) << "nothing is looked up after the start";
        store.Save();
    }
    eng::DrawnTextStore store(file, "font A");
    // Play, Tip 1 and Tip 2. Tip 1 was never taken in the session that wrote the file, so it can
    // only have come through the merge.
    EXPECT_EQ(store.Size(), 3u);
    EXPECT_TRUE(store.Take("Tip 1")) << "an earlier start's tip stays";
    EXPECT_TRUE(store.Take("Tip 2"));
    EXPECT_FALSE(store.Take("Later"));
}

TEST(DrawnTextStoreTest, ReadingStopsAtTheFirstRecordThatDoesNotAddUp) {
    testsupport::TempDir dir;
    const auto file = dir / "drawntexts.bin";
    Keep(file, {{"one", Block(2, 2, 0, 1)}, {"two", Block(2, 2, 0, 2)}});
    const std::string whole = ReadAll(file);
    // Losing one byte leaves the second record's last plane a byte short, while the first is still
    // whole.
    std::ofstream(file, std::ios::binary) << whole.substr(0, whole.size() - 1);
    eng::DrawnTextStore cut(file, "font A");
    EXPECT_EQ(cut.Size(), 1u) << "the record before the cut is kept";
    EXPECT_TRUE(cut.Take("one"));

    std::string wrongSize = whole;
    wrongSize[wrongSize.find("one") + 3] = 9;  // the first record's width no longer matches its planes
    std::ofstream(file, std::ios::binary) << wrongSize;
    // The second record is undamaged, yet the count is 0 and not 1: reading ends at the bad record
    // and does not look for the next one.
    EXPECT_EQ(eng::DrawnTextStore(file, "font A").Size(), 0u);
    std::ofstream(file, std::ios::binary) << std::string("\0\xff\x7f", 3);
    EXPECT_EQ(eng::DrawnTextStore(file, "font A").Size(), 0u);
}

TEST(DrawnTextStoreTest, TheTextSystemDrawsAKeptBlockWithoutRasterising) {
    eng::App app{testsupport::HeadlessOptions(0)};
    testsupport::TempDir dir;
    const eng::TextMemoryFiles memory{.drawnTexts = dir / "drawntexts.bin"};
    // The narrow wrap width gives the text several lines, and the outline gives it a stroke plane,
    // so both coverages are put to the test.
    const eng::TextStyle style{.size = 30, .wrapWidth = 120, .outline = 2};
    const std::string text = "分数 Score and more words";
    std::vector<uint8_t> fill, stroke;
    {
        eng::TextSystem first(app.GetRenderer(), eng::FindFontForLanguage("zh-cn"), {}, memory);
        ASSERT_TRUE(first.HasFont());
        const eng::TextBlock* block = first.Get(text, style);
        ASSERT_TRUE(block && block->lineCount > 1);
        // Copied because the block belongs to the first text system, which is gone when this scope
        // ends.
        fill = block->fillCoverage;
        stroke = block->strokeCoverage;
        // Must come before the next Get, so that the text drawn there stays out of the file and
        // the last check finds it missing.
        first.EndStart();
        first.Get("after the start", style);
        first.SaveForNextStart();
    }
    eng::TextSystem next(app.GetRenderer(), eng::FindFontForLanguage("zh-cn"), {}, memory);
    const eng::TextBlock* block = next.Get(text, style);
    ASSERT_TRUE(block && block->fill && block->stroke);
    // Zero shows that the block came from the file, as this text system has drawn nothing before.
    EXPECT_EQ(next.Stats().rasterised, 0u);
    EXPECT_EQ(block->fillCoverage, fill);
    EXPECT_EQ(block->strokeCoverage, stroke);
    next.Get("after the start", style);
    EXPECT_EQ(next.Stats().rasterised, 1u) << "only the start's blocks are kept";
}

}  // namespace
