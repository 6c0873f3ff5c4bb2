// A writer killed at any moment must leave the previous or the new content, never a torn file: a child
// process saves in a tight loop and is killed with SIGKILL at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "data/save/SaveStore.h"
#include "engine/fs/AtomicFile.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/random/Random.h"
#include "support/ScratchDataDir.h"

using KaloPlugin::Data::SaveStore;

namespace {

// A save-like document of about `bytes` bytes, filled with `fill`.
std::string Document(char fill, size_t bytes) {
    return R"({"ModGame":{"blob":")" + std::string(bytes, fill) + R"("}})";
}

int CountTemporaries(const testsupport::ScratchDataDir& dir) {
    int n = 0;
    for (const auto& name : dir.Entries()) n += eng::AtomicFile::IsTemporaryName(name) ? 1 : 0;
    return n;
}

// Runs `writeForever` in a child, kills it after a random delay, then calls `check`; `rounds` times.
// Returns how many kills landed while a temporary was being written.
int KillWriterRepeatedly(const testsupport::ScratchDataDir& dir, int rounds,
                         const std::function<void(int)>& writeForever, const std::function<void()>& check) {
    int midWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t child = fork();
        if (child == 0) {
            writeForever(round);
            _exit(0);
        }
        EXPECT_GT(child, 0);
        usleep(static_cast<useconds_t>(eng::Random::Range(2000, 40000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        midWrite += CountTemporaries(dir) > 0 ? 1 : 0;
        check();
    }
    return midWrite;
}

}  // namespace

TEST(SaveCrashSafety, KilledSaveLeavesOldOrNewDocument) {
    testsupport::ScratchDataDir dir;
    eng::Random::Seed(20240611);
    const std::string oldDoc = Document('o', 1 << 20);
    const std::string newDoc = Document('n', 1 << 20);
    ASSERT_TRUE(SaveStore::WriteSaveText(oldDoc));
    ASSERT_TRUE(SaveStore::WriteSaveText(newDoc));

    eng::LogCapture log;
    int midWrite = KillWriterRepeatedly(
        dir, 30,
        [&](int) {
            for (int i = 0;; ++i) SaveStore::WriteSaveText(i % 2 ? oldDoc : newDoc);
        },
        [&] {
            const std::string current = dir.ReadFile("SaveData");
            const std::string backup = dir.ReadFile("SaveData.bak");
            EXPECT_TRUE(current == oldDoc || current == newDoc)
                << "torn SaveData of " << current.size() << " bytes";
            EXPECT_TRUE(backup == oldDoc || backup == newDoc)
                << "torn backup of " << backup.size() << " bytes";
            EXPECT_EQ(SaveStore::ReadSaveText(), current);
        });
    EXPECT_GT(midWrite, 0) << "no kill landed during a write; the test proved nothing";
    EXPECT_FALSE(log.Contains("corrupt"));

    // The next save that changes the document clears what the killed writers left.
    ASSERT_TRUE(SaveStore::WriteSaveText(Document('c', 1 << 10)));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SaveData", "SaveData.bak", "SaveData.sum"}));
}

TEST(SaveCrashSafety, KilledPreferenceFlushLeavesOldOrNewFile) {
    testsupport::ScratchDataDir dir;
    eng::Random::Seed(20240612);
    const std::string oldValue(1 << 20, 'o');
    const std::string newValue(1 << 20, 'n');
    const auto file = dir / "prefs.json";
    {
        eng::Preferences prefs(file);
        prefs.SetString("KALO_SESSION_LOG", oldValue);
        prefs.SetInt("count", 0);
        ASSERT_TRUE(prefs.Flush());
    }

    eng::LogCapture log;
    int midWrite = KillWriterRepeatedly(
        dir, 30,
        [&](int) {
            eng::Preferences prefs(file);
            for (int i = 1;; ++i) {
                prefs.SetString("KALO_SESSION_LOG", i % 2 ? newValue : oldValue);
                prefs.SetInt("count", i);
                prefs.Flush();
            }
        },
        [&] {
            eng::Preferences prefs(file);
            const std::string value = prefs.GetString("KALO_SESSION_LOG");
            EXPECT_TRUE(value == oldValue || value == newValue)
                << "torn value of " << value.size() << " bytes";
            // Both entries come from the same generation.
            EXPECT_EQ(prefs.GetInt("count", -1) % 2 == 1, value == newValue);
        });
    EXPECT_GT(midWrite, 0) << "no kill landed during a write; the test proved nothing";
    EXPECT_FALSE(log.Contains("does not parse"));
    EXPECT_FALSE(log.Contains("skipped"));
}
