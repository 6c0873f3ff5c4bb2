/*
 * Checks how SaveStore keeps two generations of the save document, SaveData and SaveData.bak, and
 * what it does when one is damaged. Tests put files into a scratch folder directly or through
 * WriteSaveText, then look at the text read back and the names left in the folder. A current
 * document that is not a JSON object is moved to a SaveData.corrupt- name, so it neither gets lost
 * nor replaces a good backup. The reset test also covers the cache and the preferences, which
 * share that folder.
 */
#include "data/save/SaveStore.h"

#include <gtest/gtest.h>

#include "data/prefs/PlayerPrefsAES.h"
#include "data/save/CacheFile.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "support/ScratchDataDir.h"

using KaloPlugin::Data::SaveStore;

namespace {
std::vector<std::string> CorruptCopies(const testsupport::ScratchDataDir& dir) {
    std::vector<std::string> names;
    for (const auto& name : dir.Entries()) {
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test.
        if (name.rfind("SaveData.corrupt-", 0) == 0) names.push_back(name);
    }
    return names;
}
}  // namespace

TEST(SaveStore, FirstStartReadsEmptyObject) {
    testsupport::ScratchDataDir dir;
    EXPECT_EQ(SaveStore::ReadSaveText(), "{}");
    // Reading must not create anything, so a first start still looks like one afterwards.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveStore, EachWriteKeepsThePreviousGoodDocumentAsBackup) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":1}})"));
    // There was no earlier document to keep, so the first save makes no backup.
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.bak"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":2}})"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":3}})"));
    EXPECT_EQ(dir.ReadFile("SaveData"), R"({"ModGame":{"coin":3}})");
    // The backup is one generation deep: the third save replaced coin 1 with coin 2.
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"ModGame":{"coin":2}})");
    EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"coin":3}})");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SaveData", "SaveData.bak"}));

    // Saving the same document again writes nothing: the backup still holds the generation before.
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":3}})"));
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"ModGame":{"coin":2}})");
}

TEST(SaveStore, UnreadableDocumentIsKeptAsideAndTheBackupUsed) {
    // Valid JSON is not enough: the array, null and the string all parse, yet are treated like the
    // empty and the cut-off text, because only an object counts as a save.
    for (std::string bad : {"", "{\"ModGame\":{\"coin\":", "[]", "null", "\"text\""}) {
        SCOPED_TRACE(bad);
        testsupport::ScratchDataDir dir;
        dir.WriteFile("SaveData.bak", R"({"ModGame":{"coin":2}})");
        dir.WriteFile("SaveData", bad);
        eng::LogCapture log;
        EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"coin":2}})");
        EXPECT_TRUE(log.Contains("[Save Data] SaveData is not a JSON object; kept as SaveData.corrupt-"));
        auto corrupt = CorruptCopies(dir);
        ASSERT_EQ(corrupt.size(), 1u);
        EXPECT_EQ(dir.ReadFile(corrupt[0]), bad);
        // The bad file is moved, not copied, so SaveData stays absent until the next save.
        EXPECT_FALSE(std::filesystem::exists(dir / "SaveData"));

        // The next save does not demote the good backup: there was no good current document.
        ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":5}})"));
        EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"ModGame":{"coin":2}})");
    }
}

TEST(SaveStore, NoGoodGenerationGivesEmptyObjectAndKeepsBoth) {
    testsupport::ScratchDataDir dir;
    dir.WriteFile("SaveData", "garbage");
    dir.WriteFile("SaveData.bak", "more garbage");
    EXPECT_EQ(SaveStore::ReadSaveText(), "{}");
    EXPECT_EQ(CorruptCopies(dir).size(), 1u);
    // Only the current document is set aside; an unreadable backup stays where it is.
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), "more garbage");
}

TEST(SaveStore, DocumentDamagedBetweenReadAndWriteIsKeptToo) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":1})"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":2})"));
    // At this point the backup holds a:1 and the good a:2 is overwritten by a torn text, as if
    // damaged from outside.
    dir.WriteFile("SaveData", "{\"a\":");
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":3})"));
    // The save must examine the file on disk before demoting it. Otherwise the torn text would
    // become the backup and a:1, the last good generation, would be gone.
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"a":1})");
    ASSERT_EQ(CorruptCopies(dir).size(), 1u);
    EXPECT_EQ(dir.ReadFile(CorruptCopies(dir)[0]), "{\"a\":");
}

TEST(SaveStore, FullResetMakesTheNextStartAFirstStart) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":1})"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":2})"));
    ASSERT_TRUE(KaloPlugin::Data::CacheFile::Save("Update/index", "x"));
    KaloPlugin::Security::PlayerPrefsAES::SetString("lang", "en");
    // A plain entry next to the enciphered one, so the reset has to clear both kinds.
    eng::Preferences::Main().SetFloat("Vol", 0.5f);
    // Puts both entries on disk first; otherwise a reset that cleared only memory could pass.
    ASSERT_TRUE(eng::Preferences::Main().Flush());

    KaloPlugin::Data::ResetAllPlayerData();

    // The preference file itself remains while both saves and the cache file go; reopening it
    // below shows that its emptied state reached the disk.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
    eng::Preferences::OpenMain(dir / "prefs.json");  // as the next start does
    EXPECT_TRUE(eng::Preferences::Main().All().empty());
    EXPECT_FALSE(KaloPlugin::Security::PlayerPrefsAES::GetString("lang"));
    EXPECT_EQ(SaveStore::ReadSaveText(), "{}");
}

// A writer killed between keeping the backup and replacing the document leaves both names on one file.
TEST(SaveStore, BackupAlreadyLinkedToTheDocumentIsHandled) {
    testsupport::ScratchDataDir dir;
    dir.WriteFile("SaveData", R"({"a":1})");
    // Both names now refer to one file, so writing into SaveData in place would change the backup
    // too.
    std::filesystem::create_hard_link(dir / "SaveData", dir / "SaveData.bak");
    // The new document has to arrive as a separate file that takes over the name SaveData, which
    // leaves a:1 reachable through the backup name.
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":2})"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SaveData", "SaveData.bak"}));
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"a":1})");
    EXPECT_EQ(dir.ReadFile("SaveData"), R"({"a":2})");
}
