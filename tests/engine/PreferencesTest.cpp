/*
 * Checks a typed key-value store kept in a JSON file: what it writes, what it reads back and what
 * it does when the file is damaged or the disk refuses writes. Setters only change memory and mark
 * the store dirty; a flush writes the file, and a second store opened on the same path proves what
 * reached the disk. Loading happens in the constructor, so tests that check its messages start
 * their log capture first. Damaged files are moved aside under a new name, and the save before
 * them is used if there is one.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "support/NoPermissionOverride.h"
#include "support/ScratchDataDir.h"

using eng::Preferences;

TEST(Preferences, TypedValuesSurviveFlushAndReload) {
    testsupport::ScratchDataDir dir;
    {
        Preferences prefs(dir / "prefs.json");
        // The lowest int, written as a sum because 2147483648 doesn't fit an int before the minus
        // is applied.
        prefs.SetInt("_maxScore", -2147483647 - 1);
        prefs.SetFloat("Vol", 0.1f);
        // Below the smallest normal float, so it is lost if the writer or the parser rounds such
        // values to zero.
        prefs.SetFloat("tiny", 1e-38f);
        prefs.SetString("KALO_CONFIG", "{\"a\":\"quote \\\" and \xe4\xb8\xad\"}\n");
        // Lengths are given because the NUL inside would end both literals early; key and value
        // must keep all 7 and 9 bytes.
        prefs.SetString(std::string("nul\0key", 7), std::string("nul\0value", 9));
        EXPECT_TRUE(prefs.IsDirty());
        ASSERT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.IsDirty());
    }
    Preferences again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("_maxScore"), -2147483647 - 1);
    EXPECT_EQ(again.GetFloat("Vol"), 0.1f);
    EXPECT_EQ(again.GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(again.GetString("KALO_CONFIG"), "{\"a\":\"quote \\\" and \xe4\xb8\xad\"}\n");
    EXPECT_EQ(again.GetString(std::string("nul\0key", 7)), std::string("nul\0value", 9));
    EXPECT_EQ(again.All().size(), 5u);
    // Each value sits under the name of its type, which is how the type survives a reload. The
    // float is written as 0.1, not as the longer digits of its double value.
    EXPECT_NE(dir.ReadFile("prefs.json").find("\"Vol\":{\"float\":0.1}"), std::string::npos);
}

TEST(Preferences, GettersAreTypedAndDeleteMarksDirty) {
    testsupport::ScratchDataDir dir;
    Preferences prefs(dir / "prefs.json");
    prefs.SetInt("n", 3);
    prefs.SetString("s", "3");
    // A getter of another type returns the caller's default and never converts: the int 3 isn't
    // read as a float, nor the string "3" as an int.
    EXPECT_EQ(prefs.GetFloat("n", 7.5f), 7.5f);
    EXPECT_EQ(prefs.GetString("n", "def"), "def");
    EXPECT_EQ(prefs.GetInt("s", 9), 9);
    EXPECT_FALSE(prefs.FindString("n"));
    EXPECT_TRUE(prefs.HasKey("n"));
    prefs.SetFloat("f", std::numeric_limits<float>::quiet_NaN());  // refused: no JSON text for it
    EXPECT_FALSE(prefs.HasKey("f"));

    ASSERT_TRUE(prefs.Flush());
    prefs.SetInt("n", 3);  // same value: nothing to write
    EXPECT_FALSE(prefs.IsDirty());
    // Deleting a key that isn't there changes nothing, so it must not cause a write.
    prefs.DeleteKey("absent");
    EXPECT_FALSE(prefs.IsDirty());
    prefs.DeleteKey("n");
    EXPECT_TRUE(prefs.IsDirty());
    // An emptied store still has to be written, or the deleted entries would be back on the next
    // load.
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.FlushIfDirty());
    EXPECT_TRUE(Preferences(dir / "prefs.json").All().empty());
}

TEST(Preferences, UnparsableFileIsKeptBesideAndStoreStartsEmpty) {
    // An object cut short, an empty file, valid JSON that isn't an object, and an object with text
    // after it.
    for (std::string bad : {"{\"lang\": {\"string\": \"en\"", "", "[1,2]", "{} trailing"}) {
        SCOPED_TRACE(bad);
        testsupport::ScratchDataDir dir;
        dir.WriteFile("prefs.json", bad);
        eng::LogCapture log;
        Preferences prefs(dir / "prefs.json");
        EXPECT_TRUE(prefs.All().empty());
        EXPECT_TRUE(log.Contains("does not parse"));
        auto entries = dir.Entries();
        // A single entry means the bad file was renamed, not copied, and that loading alone writes
        // no new file.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].rfind("prefs.json.corrupt-", 0), 0u) << entries[0];
        EXPECT_EQ(dir.ReadFile(entries[0]), bad);
        prefs.SetInt("x", 1);
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(dir.ReadFile(entries[0]), bad);  // the new file never replaces the kept one
    }
}

TEST(Preferences, EntriesOfTheWrongShapeAreSkippedOthersKept) {
    testsupport::ScratchDataDir dir;
    // Three entries are good, and "whole" is one of them: a JSON number without a fraction is a
    // valid float. The rest fail for a missing, doubled or unknown type, a value of another type,
    // or one out of range, such as 3000000000 against the int limit of 2147483647.
    dir.WriteFile("prefs.json", R"({
        "good": {"int": 5},
        "plain": 5,
        "two": {"int": 1, "float": 2},
        "big": {"int": 3000000000},
        "fraction": {"int": 1.5},
        "huge": {"float": 1e300},
        "whole": {"float": 2},
        "text": {"string": 7},
        "kind": {"bool": true},
        "name": {"string": "ok"}
    })");
    eng::LogCapture log;
    Preferences prefs(dir / "prefs.json");
    EXPECT_EQ(prefs.All().size(), 3u);
    EXPECT_EQ(prefs.GetInt("good"), 5);
    EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
    EXPECT_EQ(prefs.GetString("name"), "ok");
    // Every skipped entry is named in the log, so a lost setting can be traced to its key.
    for (auto key : {"plain", "two", "big", "fraction", "huge", "text", "kind"}) {
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    // Bad entries don't condemn the file: it stays in place and isn't moved aside.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
}

// What is in the way of prefs.json (here a folder with something in it) is moved aside whole, so the
// store can write again and nothing that was there is lost.
TEST(Preferences, UnreadableFileIsKeptAsideNeverOverwritten) {
    testsupport::ScratchDataDir dir;
    std::filesystem::create_directories(dir / "prefs.json/keep-me");
    eng::LogCapture log;
    Preferences prefs(dir / "prefs.json");
    EXPECT_TRUE(log.Contains("prefs.json cannot be read (not a regular file); kept as prefs.json.corrupt-"));
    prefs.SetInt("x", 1);
    EXPECT_TRUE(prefs.Flush());
    // The end of the kept name varies, so the folder is searched by prefix.
    bool kept = false;
    for (const auto& name : dir.Entries())
        kept |= name.rfind("prefs.json.corrupt-", 0) == 0 && std::filesystem::exists(dir / name / "keep-me");
    EXPECT_TRUE(kept);
}

// A damaged prefs.json (cut short, unreadable, or changed on the disk yet still parsing) gives way to the
// generation before it: the best score, the device id and the language survive.
TEST(Preferences, DamagedFileFallsBackToTheBackup) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const testsupport::ScratchDataDir&)> damage;
    };
    const std::vector<Case> cases = {
        {"cut short", [](auto& d) { d.WriteFile("prefs.json", d.ReadFile("prefs.json").substr(0, 20)); }},
        {"a digit flipped",
         [](auto& d) {
             // The score becomes 912 and the text is still valid JSON, so parsing alone can't
             // reveal this damage. Reading 512 below shows that the altered file was not believed.
             std::string text = d.ReadFile("prefs.json");
             text[text.find("512")] = '9';
             d.WriteFile("prefs.json", text);
         }},
        {"unreadable", [](auto& d) { fs::permissions(d / "prefs.json", fs::perms::none); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDataDir dir;
        testsupport::NoPermissionOverride asAPlayer;
        {
            // Two flushes make two generations. The first holds the score and the device id and
            // becomes the backup when the second, which adds the language, is written.
            Preferences prefs(dir / "prefs.json");
            prefs.SetInt("_maxScore", 512);
            prefs.SetString("UDID", "device-1");
            ASSERT_TRUE(prefs.Flush());
            // The same value again changes nothing; it is the language that makes the second flush
            // write.
            prefs.SetInt("_maxScore", 512);
            prefs.SetString("lang", "en");
            ASSERT_TRUE(prefs.Flush());
        }
        c.damage(dir);
        eng::LogCapture log;
        Preferences prefs(dir / "prefs.json");
        EXPECT_EQ(prefs.GetInt("_maxScore"), 512);
        EXPECT_EQ(prefs.GetString("UDID"), "device-1");
        EXPECT_TRUE(log.Contains("kept as prefs.json.corrupt-"));
        EXPECT_TRUE(log.Contains("using the previous save from prefs.json.bak"));
        // The language was only in the damaged generation, so it is set again, which also shows
        // that a recovered store can save and be reopened.
        prefs.SetString("lang", "en");
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(Preferences(dir / "prefs.json").GetString("lang"), "en");
    }
}

// Under a disk that refuses every write the frame loop's flushes wait longer and longer between tries
// and the outage takes one line; once the disk takes writes again the pending change is written within
// the longest wait, and that is said once too.
TEST(Preferences, FailingWritesBackOffAndAreLoggedOncePerOutage) {
    namespace fs = std::filesystem;
    testsupport::ScratchDataDir dir;
    // A plain file where the parent folder belongs makes every write fail until it is removed.
    dir.WriteFile("blocked", "a file where the folder should be");
    // The waits between tries are measured on this shared clock, so the test can pass minutes
    // without sleeping.
    eng::Clock::Main().Reset();
    Preferences prefs(dir / "blocked/prefs.json");
    prefs.SetInt("_maxScore", 7);
    eng::LogCapture log;
    auto countLines = [&](std::string_view fragment) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.find(fragment) != std::string::npos;
        return n;
    };
    // 3000 frames at 1/60 s are 50 seconds of outage, with a flush asked for on each frame.
    for (int frame = 0; frame < 3000; ++frame) {
        prefs.FlushIfDirty();
        eng::Clock::Main().Advance(1.0 / 60);
    }
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(countLines("cannot save preferences"), 1);
    // The one failure line is also the only line, so the retries leave no other messages.
    EXPECT_EQ(log.Lines().size(), 1u);

    fs::remove(dir / "blocked");
    int frames = 0;
    // 61 * 60 frames are 61 seconds, just over the longest wait allowed. The value set before the
    // outage is still pending and isn't set again.
    for (; prefs.IsDirty() && frames < 61 * 60; ++frames) {
        prefs.FlushIfDirty();
        eng::Clock::Main().Advance(1.0 / 60);
    }
    EXPECT_FALSE(prefs.IsDirty()) << "not written within a minute of the disk coming back";
    EXPECT_EQ(countLines("preferences saved again after"), 1);
    EXPECT_EQ(Preferences(dir / "blocked/prefs.json").GetInt("_maxScore"), 7);

    // A new outage is said again.
    fs::remove_all(dir / "blocked");
    // The save created "blocked" as a folder, so it is cleared away before the file can block the
    // path again.
    dir.WriteFile("blocked", "again");
    prefs.SetInt("_maxScore", 8);
    // One call is enough: the successful save ended the waiting, so a new failure is tried and
    // logged at once.
    prefs.FlushIfDirty();
    EXPECT_EQ(countLines("cannot save preferences"), 2);
    // Puts the shared clock back for the tests that follow.
    eng::Clock::Main().Reset();
}

TEST(Preferences, MainStoreFollowsOpenMainAndFlushesTheOldOne) {
    testsupport::ScratchDataDir dir;
    Preferences::OpenMain(dir / "first.json").SetString("k", "v");
    // Nothing flushes the first store by hand; opening the second must write it, or "k" would be
    // missing below.
    Preferences::OpenMain(dir / "second.json");
    EXPECT_FALSE(Preferences::Main().HasKey("k"));
    EXPECT_EQ(Preferences(dir / "first.json").GetString("k"), "v");
}
