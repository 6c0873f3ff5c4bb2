/*
 * Checks file access by names relative to the data folder: reading, saving, deleting, clearing and
 * the refusal of names that lead outside. Each test makes a scratch folder that serves as the data
 * folder while it lives. Failures are reported through a false result and a log line, not through
 * exceptions, so the tests check both.
 */
#include "data/save/CacheFile.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/ScratchDataDir.h"

using KaloPlugin::Data::CacheFile;

TEST(CacheFile, ReadOfMissingFileGivesFalseAndNull) {
    testsupport::ScratchDataDir dir;
    // Filled beforehand to show that a failed read empties the caller's value and does not leave
    // the old text in it.
    std::optional<std::string> content = "stale";
    EXPECT_FALSE(CacheFile::Read("SaveData", content));
    EXPECT_FALSE(content.has_value());
    EXPECT_EQ(CacheFile::Root(), dir.Path().string() + "/");
}

// The root is the data folder as it is now: a folder set after the store's first use is the one written.
TEST(CacheFile, RootFollowsTheDataFolder) {
    testsupport::ScratchDataDir outer;
    ASSERT_TRUE(CacheFile::Save("a.txt", "outer"));
    {
        // The inner folder takes over as data folder until the end of this scope; then the outer
        // one is current again with its own a.txt unchanged.
        testsupport::ScratchDataDir inner;
        EXPECT_EQ(CacheFile::Root(), inner.Path().string() + "/");
        ASSERT_TRUE(CacheFile::Save("a.txt", "inner"));
        EXPECT_EQ(inner.ReadFile("a.txt"), "inner");
    }
    EXPECT_EQ(CacheFile::Root(), outer.Path().string() + "/");
    EXPECT_EQ(CacheFile::Read("a.txt"), "outer");
}

TEST(CacheFile, SaveCreatesSubFoldersAndReplacesContent) {
    testsupport::ScratchDataDir dir;
    // The first text is longer on purpose: overwriting without cutting the file would leave
    // "secondversion, long".
    ASSERT_TRUE(CacheFile::Save("Update/patch/index.txt", "first version, long"));
    ASSERT_TRUE(CacheFile::Save("Update/patch/index.txt", "second"));
    EXPECT_EQ(CacheFile::Read("Update/patch/index.txt"), "second");
    // The zero byte shows that the length comes from the span: text handling that stops at a zero
    // would write 4 of the 6 bytes.
    const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x00, 0xff};
    ASSERT_TRUE(CacheFile::Save("ScreenShot.png", std::span<const uint8_t>(png)));
    EXPECT_EQ(dir.ReadFile("ScreenShot.png"), std::string(reinterpret_cast<const char*>(png), sizeof png));
    EXPECT_TRUE(CacheFile::IsFileExist("Update/patch/index.txt"));
    EXPECT_FALSE(CacheFile::IsFileExist("Update/patch"));
    EXPECT_TRUE(CacheFile::IsDirExist("Update/patch"));
    EXPECT_EQ(dir.Entries("Update/patch"), std::vector<std::string>{"index.txt"});  // no temporaries left
}

TEST(CacheFile, DeletesReportWhatHappened) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(CacheFile::Save("ADImages/a.png", "a"));
    eng::LogCapture log;
    EXPECT_FALSE(CacheFile::DeleteFile("ADImages"));  // a folder
    EXPECT_TRUE(CacheFile::DeleteFile("ADImages/a.png"));
    EXPECT_TRUE(CacheFile::DeleteFile("ADImages/a.png"));  // already gone
    EXPECT_FALSE(CacheFile::DeleteDir("ADImages/a.png"));
    EXPECT_TRUE(CacheFile::DeleteDir("ADImages"));
    EXPECT_FALSE(CacheFile::IsDirExist("ADImages"));
    // A folder that is already gone gives false, whereas a file that is already gone gives true.
    EXPECT_FALSE(CacheFile::DeleteDir("ADImages"));
}

TEST(CacheFile, ErrorsAreLoggedAndGiveFalse) {
    testsupport::ScratchDataDir dir;
    // A folder under the file's name makes both the read and the save fail.
    std::filesystem::create_directories(dir / "SaveData");
    eng::LogCapture log;
    std::optional<std::string> content;
    EXPECT_FALSE(CacheFile::Read("SaveData", content));
    EXPECT_FALSE(CacheFile::Save("SaveData", "{}"));
    EXPECT_FALSE(content.has_value());
    EXPECT_GE(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"SaveData\""));
}

TEST(CacheFile, NamesThatLeaveTheDataFolderAreRefused) {
    testsupport::ScratchDataDir dir;
    // These climb out directly or after going down, start at the root, or name the data folder
    // itself, as "Update/.." does. The last one is given its length of 11 so that the zero byte
    // stays inside the name; without it the name would be just "ok".
    const std::string escapes[] = {
        "../outside", "a/../../outside", "/etc/passwd", "Update/..", "..", std::string("ok\0/../../x", 11)};
    for (const auto& name : escapes) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        EXPECT_FALSE(CacheFile::Save(name, "x"));
        std::optional<std::string> content;
        EXPECT_FALSE(CacheFile::Read(name, content));
        EXPECT_FALSE(CacheFile::DeleteFile(name));
        EXPECT_FALSE(CacheFile::DeleteDir(name));
        EXPECT_TRUE(log.Contains("must stay inside the data folder"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "outside"));
    // Deleting "Update/.." as a folder would have removed the data folder itself.
    EXPECT_TRUE(std::filesystem::exists(dir.Path()));
    // Dots that are not a ".." segment are ordinary names.
    EXPECT_TRUE(CacheFile::Save("..hidden/..file..", "x"));
    EXPECT_EQ(CacheFile::Read("..hidden/..file.."), "x");
}

TEST(CacheFile, ClearEmptiesTheDataFolder) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(CacheFile::Save("SaveData", "{}"));
    ASSERT_TRUE(CacheFile::Save("Update/x", "y"));
    CacheFile::Clear();
    // The contents go but the folder stays, so later saves still have their root.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
    EXPECT_TRUE(dir.Entries().empty());
}
