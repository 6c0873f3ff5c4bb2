/*
 * Checks that AtomicFile::Write replaces a file as a whole and leaves no temporary of its own
 * behind, on success or failure, and that SetAside renames a file without overwriting an earlier
 * copy. Temporaries carry the target's name and the writer's pid, which lets a later write remove
 * those of dead processes. The tests judge the result by listing the folder as well as by reading
 * the content.
 */
#include "engine/fs/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/time/Clock.h"
#include "support/ScratchDataDir.h"

using eng::AtomicFile;

TEST(AtomicFile, ReplacesContentAndCreatesFolders) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(AtomicFile::Write(dir / "a/b/file.txt", "first"));
    ASSERT_TRUE(AtomicFile::Write(dir / "a/b/file.txt", "second, longer"));
    EXPECT_EQ(dir.ReadFile("a/b/file.txt"), "second, longer");
    // Empty content is a valid write that leaves an empty file, not a removal.
    ASSERT_TRUE(AtomicFile::Write(dir / "a/b/file.txt", ""));
    EXPECT_EQ(dir.ReadFile("a/b/file.txt"), "");
    EXPECT_EQ(dir.Entries("a/b"), std::vector<std::string>{"file.txt"});
}

TEST(AtomicFile, FailureLeavesTargetAndNoTemporary) {
    testsupport::ScratchDataDir dir;
    // A regular file cannot be renamed over a folder, so the failure comes at the final
    // replacement, when a temporary may already exist.
    std::filesystem::create_directories(dir / "target-is-a-folder/inside");
    auto result = AtomicFile::Write(dir / "target-is-a-folder", "text");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("target-is-a-folder"), std::string::npos);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target-is-a-folder"});

    dir.WriteFile("plain-file", "x");
    EXPECT_FALSE(AtomicFile::Write(dir / "plain-file/child", "text").ok);  // folder cannot be created
}

TEST(AtomicFile, RemovesTemporariesOfDeadWritersOnly) {
    testsupport::ScratchDataDir dir;
    // pid 0x7ffffff0 is above pid_max: no such process. getppid() is alive: its temporary may still finish.
    dir.WriteFile(".SaveData.tmp.2147483632.1", "torn");
    // The parent process is certain to be running during the test, so it stands for another live
    // writer.
    const std::string alive = ".SaveData.tmp." + std::to_string(getppid()) + ".1";
    dir.WriteFile(alive, "in progress");
    // Its pid is dead too, but it belongs to a different target, so writing SaveData must leave it
    // alone.
    dir.WriteFile(".Other.tmp.2147483632.1", "another target's");
    ASSERT_TRUE(AtomicFile::Write(dir / "SaveData", "{}"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".Other.tmp.2147483632.1", alive, "SaveData"}));
    EXPECT_TRUE(AtomicFile::IsTemporaryName(alive));
    EXPECT_FALSE(AtomicFile::IsTemporaryName("SaveData"));
}

TEST(AtomicFile, SetAsideKeepsEveryGeneration) {
    testsupport::ScratchDataDir dir;
    // Pinning the clock puts both calls in the same second, which forces the name clash that the
    // "-2" ending resolves.
    eng::Clock::PinUnixNow(1700000000);  // 2023-11-14 22:13:20 UTC
    dir.WriteFile("prefs.json", "one");
    auto first = AtomicFile::SetAside(dir / "prefs.json", "corrupt");
    dir.WriteFile("prefs.json", "two");
    auto second = AtomicFile::SetAside(dir / "prefs.json", "corrupt");
    // Released before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the clock pinned for later tests.
    eng::Clock::PinUnixNow(std::nullopt);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "prefs.json.corrupt-20231114-221320");
    EXPECT_EQ(second->filename(), "prefs.json.corrupt-20231114-221320-2");
    EXPECT_EQ(dir.ReadFile(first->filename()), "one");
    EXPECT_EQ(dir.ReadFile(second->filename()), "two");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    std::string error;
    // With no file to move, the result is empty and the reason goes to the optional error
    // argument.
    EXPECT_FALSE(AtomicFile::SetAside(dir / "missing", "corrupt", &error));
    EXPECT_FALSE(error.empty());
}
