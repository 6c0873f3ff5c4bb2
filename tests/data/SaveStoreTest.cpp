#include "data/save/SaveStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "data/prefs/PlayerPrefsAES.h"
#include "data/save/CacheFile.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "support/NoPermissionOverride.h"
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
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.bak"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":2}})"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"coin":3}})"));
    EXPECT_EQ(dir.ReadFile("SaveData"), R"({"ModGame":{"coin":3}})");
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"ModGame":{"coin":2}})");
    EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"coin":3}})");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SaveData", "SaveData.bak", "SaveData.sum"}));
    // The document's own text is exactly what was saved; the digests live beside it.
    EXPECT_EQ(dir.ReadFile("SaveData.sum").find("coin"), std::string::npos);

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
    eng::LogCapture log;
    EXPECT_EQ(SaveStore::ReadSaveText(), "{}");
    EXPECT_TRUE(log.Contains("no readable save"));
    ASSERT_EQ(CorruptCopies(dir).size(), 1u);
    EXPECT_EQ(dir.ReadFile(CorruptCopies(dir)[0]), "garbage");
    // The backup is set aside too, so no later save can push it out.
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":1})"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":2})"));
    bool backupKept = false;
    for (const auto& name : dir.Entries())
        backupKept |= name.rfind("SaveData.bak.corrupt-", 0) == 0 && dir.ReadFile(name) == "more garbage";
    EXPECT_TRUE(backupKept);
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
    eng::Preferences::Main().SetFloat("Vol", 0.5f);
    ASSERT_TRUE(eng::Preferences::Main().Flush());

    KaloPlugin::Data::ResetAllPlayerData();

    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"prefs.json", "prefs.json.sum"}));
    eng::Preferences::OpenMain(dir / "prefs.json");  // as the next start does
    EXPECT_TRUE(eng::Preferences::Main().All().empty());
    EXPECT_FALSE(KaloPlugin::Security::PlayerPrefsAES::GetString("lang"));
    EXPECT_EQ(SaveStore::ReadSaveText(), "{}");
}

// A writer killed between keeping the backup and replacing the document leaves both names on one file.
TEST(SaveStore, BackupAlreadyLinkedToTheDocumentIsHandled) {
    testsupport::ScratchDataDir dir;
    dir.WriteFile("SaveData", R"({"a":1})");
    std::filesystem::create_hard_link(dir / "SaveData", dir / "SaveData.bak");
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"a":2})"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SaveData", "SaveData.bak", "SaveData.sum"}));
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"a":1})");
    EXPECT_EQ(dir.ReadFile("SaveData"), R"({"a":2})");
}

// Whatever keeps SaveData from yielding a document, the game goes on from the backup and says why; what
// was there is kept aside, and the next saves cannot push the good backup out before it was loaded.
TEST(SaveStore, CurrentThatYieldsNoDocumentFallsBackToTheBackup) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const testsupport::ScratchDataDir&)> breakIt;
        const char* logged;
        bool keptAside;
    };
    const std::vector<Case> cases = {
        {"deleted", [](auto& d) { fs::remove(d / "SaveData"); }, "SaveData is missing", false},
        {"a folder", [](auto& d) { fs::remove(d / "SaveData"), fs::create_directories(d / "SaveData/x"); },
         "cannot be read (not a regular file)", true},
        {"a FIFO", [](auto& d) { fs::remove(d / "SaveData"), ::mkfifo((d / "SaveData").c_str(), 0600); },
         "cannot be read (not a regular file)", true},
        {"a dangling link",
         [](auto& d) { fs::remove(d / "SaveData"), fs::create_symlink("gone", d / "SaveData"); },
         "symbolic link that leads to no file", true},
        {"a looping link",
         [](auto& d) { fs::remove(d / "SaveData"), fs::create_symlink("SaveData", d / "SaveData"); },
         "symbolic link that leads to no file", true},
        {"unreadable", [](auto& d) { fs::permissions(d / "SaveData", fs::perms::none); },
         "cannot be read (Permission denied)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDataDir dir;
        testsupport::NoPermissionOverride asAPlayer;
        ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":78}})"));
        ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":80}})"));
        c.breakIt(dir);
        eng::LogCapture log;
        EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"Coin":78}})");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("using the previous save from SaveData.bak"));
        ASSERT_EQ(CorruptCopies(dir).size(), c.keptAside ? 1u : 0u);

        ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":79}})"));
        ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":81}})"));
        EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"Coin":81}})");
        EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"ModGame":{"Coin":79}})");
        if (c.keptAside) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(dir / CorruptCopies(dir)[0])));
        }
        std::error_code ignored;  // links have no permissions of their own
        for (const auto& name : CorruptCopies(dir))
            fs::permissions(dir / name, fs::perms::owner_all, ignored);
    }
}

// A file that cannot be read and cannot be moved aside either (a read-only folder) is never written
// over: every save is refused, and that is said once.
TEST(SaveStore, UnreadableDocumentThatCannotBeMovedIsNeverReplaced) {
    namespace fs = std::filesystem;
    testsupport::ScratchDataDir dir;
    testsupport::NoPermissionOverride asAPlayer;
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":78}})"));
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":90}})"));
    fs::permissions(dir / "SaveData", fs::perms::none);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);

    eng::LogCapture log;
    EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"Coin":78}})");
    EXPECT_FALSE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":79}})"));
    EXPECT_FALSE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":80}})"));
    int said = 0;
    for (const auto& line : log.Lines()) said += line.find("cannot be kept aside") != std::string::npos;
    EXPECT_EQ(said, 1);

    fs::permissions(dir.Path(), fs::perms::owner_all);
    fs::permissions(dir / "SaveData", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.ReadFile("SaveData"), R"({"ModGame":{"Coin":90}})");
    EXPECT_EQ(dir.ReadFile("SaveData.bak"), R"({"ModGame":{"Coin":78}})");
}

// Bytes changed on the disk that still make a JSON object: the digest beside the document catches them,
// the newest good generation is used and the damaged one kept aside. A damaged digest file only makes the
// check fall back to the form of the document until the next save records it again.
TEST(SaveStore, DamageThatStillParsesIsCaught) {
    const std::string older = R"({"ModGame":{"Coin":84}})";
    const std::string newer = R"({"ModGame":{"Coin":85}})";
    auto flip = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    {
        testsupport::ScratchDataDir dir;
        ASSERT_TRUE(SaveStore::WriteSaveText(older));
        ASSERT_TRUE(SaveStore::WriteSaveText(newer));
        dir.WriteFile("SaveData", flip(newer, "ModGame", "ModGamg"));
        eng::LogCapture log;
        EXPECT_EQ(SaveStore::ReadSaveText(), older);
        EXPECT_TRUE(log.Contains("SaveData is not what the game wrote"));
        ASSERT_EQ(CorruptCopies(dir).size(), 1u);
        EXPECT_EQ(dir.ReadFile(CorruptCopies(dir)[0]), flip(newer, "ModGame", "ModGamg"));
    }
    {
        testsupport::ScratchDataDir dir;  // the backup damaged: the current document is still good
        ASSERT_TRUE(SaveStore::WriteSaveText(older));
        ASSERT_TRUE(SaveStore::WriteSaveText(newer));
        dir.WriteFile("SaveData.bak", flip(older, "84", "04"));
        EXPECT_EQ(SaveStore::ReadSaveText(), newer);
        dir.WriteFile("SaveData", flip(newer, "85", "05"));
        EXPECT_EQ(SaveStore::ReadSaveText(), "{}");
        EXPECT_EQ(dir.Entries().size(), 3u);  // both kept aside, and the digests
    }
    {
        testsupport::ScratchDataDir dir;
        ASSERT_TRUE(SaveStore::WriteSaveText(older));
        ASSERT_TRUE(SaveStore::WriteSaveText(newer));
        std::string sums = dir.ReadFile("SaveData.sum");
        sums[3] = sums[3] == '0' ? '1' : '0';
        dir.WriteFile("SaveData.sum", sums);
        eng::LogCapture log;
        EXPECT_EQ(SaveStore::ReadSaveText(), newer);
        EXPECT_TRUE(log.Contains("SaveData.sum is damaged"));
        ASSERT_TRUE(SaveStore::WriteSaveText(older));
        dir.WriteFile("SaveData.bak", flip(newer, "85", "86"));
        EXPECT_EQ(SaveStore::ReadSaveText(), older);
        dir.WriteFile("SaveData", flip(older, "84", "83"));
        EXPECT_EQ(SaveStore::ReadSaveText(), "{}");  // the digests were recorded again by the last save
    }
}

// A save of a version that kept no digests loads as it is, and the first save records them.
TEST(SaveStore, SaveWithoutDigestsLoadsAndGetsThem) {
    testsupport::ScratchDataDir dir;
    dir.WriteFile("SaveData", R"({"ModGame":{"Coin":7}})");
    dir.WriteFile("SaveData.bak", R"({"ModGame":{"Coin":6}})");
    EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"Coin":7}})");
    ASSERT_TRUE(SaveStore::WriteSaveText(R"({"ModGame":{"Coin":8}})"));
    dir.WriteFile("SaveData", R"({"ModGame":{"Coin":9}})");
    EXPECT_EQ(SaveStore::ReadSaveText(), R"({"ModGame":{"Coin":7}})");
}
