// The remembered font lookup: a remembered font is trusted only while its file keeps its size and time,
// and a damaged or stale cache falls back to fontconfig and is written anew.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/text/FontLocator.h"
#include "support/TempFolder.h"

namespace {

// Checks the cached font lookup against the plain FindFontForLanguage, whose answer serves as the
// reference. Stamp builds the size and time fields that follow the language in a cache line;
// index, family and path come after them, all separated by tabs. Each table case writes one cache
// text, looks up the language and expects either the fake entry or the system font. Slurp then
// reads back what a fallback lookup has written.
std::string Stamp(const std::filesystem::path& file) {
    return std::to_string(std::filesystem::file_size(file)) + "\t" +
           std::to_string(std::filesystem::last_write_time(file).time_since_epoch().count());
}

// Gives an empty string when the file cannot be opened, so a cache that was never written shows up
// as a failed find.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FontLocatorTest, RememberedFontIsUsedWhileItsFileIsUnchangedElseFontconfigIsAsked) {
    const auto system = eng::FindFontForLanguage("zh-cn");
    ASSERT_TRUE(system) << "fonts-wqy-microhei is part of the machine image";
    testsupport::TempFolder folder;
    const auto fake = folder.Write("Fake.ttc", "not really a font");
    const auto cache = folder / "fontcache.txt";
    struct Case {
        const char* name;
        std::string cacheText;
        bool remembered;  // the fake font comes back
    };
    // The fake file holds 17 bytes, so the line starts with zh-cn, 17 and the file time. Cutting
    // it to 12 characters, as the truncated case does, ends it three characters into the time.
    const std::string line = "zh-cn\t" + Stamp(fake) + "\t2\tRemembered Sans\t" + fake.string() + "\n";
    const std::vector<Case> cases = {
        {"valid entry", line, true},
        {"valid entry after a damaged line", "zh-cn\tnot\ta number\n" + line, true},
        {"other language only", "ja\t" + Stamp(fake) + "\t0\tX\t" + fake.string() + "\n", false},
        {"size changed",
         "zh-cn\t1\t" + Stamp(fake).substr(Stamp(fake).find('\t') + 1) + "\t2\tR\t" + fake.string() + "\n",
         false},
        {"file gone", "zh-cn\t" + Stamp(fake) + "\t2\tR\t" + (folder / "Gone.ttc").string() + "\n", false},
        {"truncated line", line.substr(0, 12), false},
        {"negative index", "zh-cn\t" + Stamp(fake) + "\t-1\tR\t" + fake.string() + "\n", false},
        {"no cache yet", "", false},
    };
    for (const auto& c : cases) {
        // The previous case may have left a rewritten cache behind, and an empty text has to mean
        // that there is no file at all.
        std::filesystem::remove(cache);
        if (!c.cacheText.empty()) folder.Write("fontcache.txt", c.cacheText);
        auto found = eng::FindFontForLanguageCached("zh-cn", cache);
        ASSERT_TRUE(found) << c.name;
        if (c.remembered) {
            EXPECT_EQ(found->path, fake) << c.name;
            EXPECT_EQ(found->index, 2) << c.name;
            EXPECT_EQ(found->family, "Remembered Sans") << c.name;
        } else {
            EXPECT_EQ(found->path, system->path) << c.name;
            EXPECT_EQ(found->index, system->index) << c.name;
            // The answer is remembered for the next start, beside other languages' entries.
            auto again = eng::FindFontForLanguageCached("zh-cn", cache);
            ASSERT_TRUE(again) << c.name;
            EXPECT_EQ(again->path, system->path) << c.name;
            // The same path coming back could also be the result of a second full lookup, so the
            // cache text itself is checked.
            EXPECT_NE(Slurp(cache).find(system->path.string()), std::string::npos) << c.name;
            if (c.cacheText.starts_with("ja")) {
                EXPECT_NE(Slurp(cache).find("ja\t"), std::string::npos) << "other languages are kept";
            }
        }
    }
}

TEST(FontLocatorTest, UnwritableCacheOnlyCostsTheLookup) {
    testsupport::TempFolder folder;
    folder.Write("file", "x");
    // "file" is a regular file, so nothing can be created beneath it and the answer cannot be
    // stored.
    auto found = eng::FindFontForLanguageCached("zh-cn", folder / "file" / "fontcache.txt");
    EXPECT_TRUE(found);
    // Here the cache could be written, but no font is known for the language; the result is empty
    // rather than some default font.
    EXPECT_EQ(eng::FindFontForLanguageCached("xx-nolang", folder / "cache.txt"), std::nullopt);
}

}  // namespace
