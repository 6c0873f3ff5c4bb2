// Best-fit sizes kept in a file between starts: only for the font they were found with, damaged lines
// skipped, nothing written when little was learned, and a bounded file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/text/FitMemory.h"
#include "support/EngineTestSupport.h"

namespace {

// Plays several sessions over one file: each FitMemory reads the file when constructed, answers
// Find, learns through Remember and writes, if at all, in Save. Scopes end one session before the
// next begins. ReadAll and WriteAll work on the raw bytes, so a test can plant damage, put back an
// earlier file or show that Save left it alone.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(FitMemoryTest, FitsComeBackForTheFontTheyWereFoundWithOnly) {
    testsupport::TempDir dir;
    const auto file = dir / "textfits.txt";
    {
        eng::FitMemory fits(file, "font A");
        // The length of 15 counts the NUL inside the key and the 10 bytes after it.
        fits.Remember(std::string("Play\0 48 12 300", 15), 40);
        fits.Remember("开始\n第二行\t", 31);
        fits.Save();
    }
    eng::FitMemory same(file, "font A");
    EXPECT_EQ(same.Find(std::string("Play\0 48 12 300", 15)), 40);
    EXPECT_EQ(same.Find("开始\n第二行\t"), 31) << "keys with line breaks and tabs survive";
    // The whole key has to match, so the part before the NUL finds nothing by itself.
    EXPECT_EQ(same.Find("Play"), std::nullopt);

    eng::FitMemory other(file, "font B");
    EXPECT_EQ(other.Size(), 0u) << "another font's sizes are never used";
    EXPECT_EQ(eng::FitMemory(file, "").Size(), 0u) << "a font without a name remembers nothing";
}

TEST(FitMemoryTest, DamagedLinesAreSkippedAndTheRestKept) {
    testsupport::TempDir dir;
    const auto file = dir / "textfits.txt";
    // "ok" is 6f6b, "a" 61.
    WriteAll(file, "gaprush text fits 1\tfont A\n20\t6f6b\nx\t61\n-3\t61\n12\n7\t6\n9\t6g\n\n5\t61");
    eng::FitMemory fits(file, "font A");
    // The two good lines are the first and the last. Those between fail on a size that is no
    // number, a negative size, a missing tab, an odd count of hex digits, a digit that is not hex,
    // and an empty line.
    EXPECT_EQ(fits.Size(), 2u);
    EXPECT_EQ(fits.Find("ok"), 20);
    EXPECT_EQ(fits.Find("a"), 5) << "the last line needs no line break";

    WriteAll(file, std::string("\0\xff garbage", 10));
    EXPECT_EQ(eng::FitMemory(file, "font A").Size(), 0u);
    EXPECT_EQ(eng::FitMemory(dir / "missing.txt", "font A").Size(), 0u);
}

TEST(FitMemoryTest, NothingIsWrittenUntilAGoodShareOfFitsIsLearned) {
    testsupport::TempDir dir;
    const auto file = dir / "textfits.txt";
    {
        eng::FitMemory fits(file, "font A");
        fits.Remember("ok", 20);
        fits.Save();
    }
    const std::string written = ReadAll(file);
    // With the file gone, a write by the Save below would be seen as a new file.
    std::filesystem::remove(file);
    eng::FitMemory fits(file, "font A");  // reads nothing: the file is gone
    fits.Save();
    EXPECT_FALSE(std::filesystem::exists(file));

    WriteAll(file, written);
    eng::FitMemory again(file, "font A");
    EXPECT_EQ(again.Find("ok"), 20);
    again.Remember("ok", 20);  // the same answer is nothing new
    // Removed only after the fits were read, so the session knows "ok" but any write would still
    // show.
    std::filesystem::remove(file);
    again.Save();
    EXPECT_FALSE(std::filesystem::exists(file));

    // One new text (a random tip) among many known ones is sized again next time, not written.
    {
        eng::FitMemory many(file, "font A");
        for (int i = 0; i < 8; ++i) many.Remember("known " + std::to_string(i), 20);
        many.Save();
    }
    const std::string known = ReadAll(file);
    eng::FitMemory next(file, "font A");
    // Looking the eight up marks them as used by this session, so the one new tip is a small share
    // of what it asked for.
    for (int i = 0; i < 8; ++i) next.Find("known " + std::to_string(i));
    if (!next.Find("tip")) next.Remember("tip", 18);
    next.Save();
    EXPECT_EQ(ReadAll(file), known);
}

TEST(FitMemoryTest, TheFileAndTheMemoryAreBoundedAndThisSessionsFitsGoFirst) {
    testsupport::TempDir dir;
    const auto file = dir / "textfits.txt";
    {
        eng::FitMemory fits(file, "font A");
        for (size_t i = 0; i < eng::FitMemory::kMaxFits; ++i) fits.Remember("old " + std::to_string(i), 10);
        fits.Save();
    }
    {
        eng::FitMemory fits(file, "font A");
        ASSERT_EQ(fits.Size(), eng::FitMemory::kMaxFits);
        // Besides being checked, this lookup marks "old 7" as used in this session, which keeps it
        // when the full file has to drop a fit.
        EXPECT_EQ(fits.Find("old 7"), 10);
        // One more than the file may hold. It is also one of just two fits this session touched,
        // so the share learned is large enough for Save to write.
        fits.Remember("new", 30);
        fits.Save();
    }
    eng::FitMemory fits(file, "font A");
    EXPECT_EQ(fits.Size(), eng::FitMemory::kMaxFits);
    EXPECT_EQ(fits.Find("new"), 30);
    EXPECT_EQ(fits.Find("old 7"), 10) << "asked for in the last session";

    // A session of ever-changing numbers holds a bounded number of fits.
    for (size_t i = 0; i < 2 * eng::FitMemory::kMaxHeld; ++i) fits.Remember("coins " + std::to_string(i), 20);
    // Twice the limit in distinct keys was offered, and the count stops at the limit.
    EXPECT_EQ(fits.Size(), eng::FitMemory::kMaxHeld);
    // Changing the size of a held key adds no entry, so it works even when the memory is full.
    fits.Remember("new", 31);
    EXPECT_EQ(fits.Find("new"), 31) << "a fit it holds is still updated";
}

}  // namespace
