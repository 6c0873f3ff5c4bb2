/*
 * Sets typed values in a JSON-backed store, flushes them to a scratch folder and reads them back
 * through a second store on the same path. The dirty flag ties setters to flushing, so several
 * cases check it around writes and deletions. Other cases put a damaged, partly usable or
 * unreadable file at the path first, then check what was loaded, logged and left on disk.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "support/ScratchDataDir.h"

using eng::Preferences;

TEST(Preferences, TypedValuesSurviveFlushAndReload) {
    testsupport::ScratchDataDir dir;
    {
        Preferences prefs(dir / "prefs.json");
        // The lowest 32-bit int is written as a subtraction because the literal 2147483648 does
        // not fit an int.
        prefs.SetInt("_maxScore", -2147483647 - 1);
        prefs.SetFloat("Vol", 0.1f);
        // 1e-38f lies below the smallest normal float, about 1.18e-38, so subnormal values must
        // survive too.
        prefs.SetFloat("tiny", 1e-38f);
        prefs.SetString("KALO_CONFIG", "{\"a\":\"quote \\\" and \xe4\xb8\xad\"}\n");
        // The explicit lengths, 3+1+3 = 7 and 3+1+5 = 9, carry the text past the NUL; without them
        // it would stop at "nul".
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
    // Printed as a double, 0.1f would read 0.10000000149..., so the file must hold the short text
    // that still reads back as the same float.
    EXPECT_NE(dir.ReadFile("prefs.json").find("\"Vol\":{\"float\":0.1}"), std::string::npos);
}

TEST(Preferences, GettersAreTypedAndDeleteMarksDirty) {
    testsupport::ScratchDataDir dir;
    Preferences prefs(dir / "prefs.json");
    prefs.SetInt("n", 3);
    prefs.SetString("s", "3");
    // Types do not convert: "n" holds an int, so the float getter returns the caller's default,
    // and below the text "3" is not parsed as a number.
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
    prefs.DeleteKey("absent");
    EXPECT_FALSE(prefs.IsDirty());
    prefs.DeleteKey("n");
    EXPECT_TRUE(prefs.IsDirty());
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.FlushIfDirty());
    EXPECT_TRUE(Preferences(dir / "prefs.json").All().empty());
}

TEST(Preferences, UnparsableFileIsKeptBesideAndStoreStartsEmpty) {
    for (std::string bad : {"{\"lang\": {\"string\": \"en\"", "", "[1,2]", "{} trailing"}) {
        SCOPED_TRACE(bad);
        testsupport::ScratchDataDir dir;
        dir.WriteFile("prefs.json", bad);
        eng::LogCapture log;
        Preferences prefs(dir / "prefs.json");
        EXPECT_TRUE(prefs.All().empty());
        EXPECT_TRUE(log.Contains("does not parse"));
        auto entries = dir.Entries();
        ASSERT_EQ(entries.size(), 1u);
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test.
        EXPECT_EQ(entries[0].rfind("prefs.json.corrupt-", 0), 0u) << entries[0];
        EXPECT_EQ(dir.ReadFile(entries[0]), bad);
        prefs.SetInt("x", 1);
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(dir.ReadFile(entries[0]), bad);  // the new file never replaces the kept one
    }
}

TEST(Preferences, EntriesOfTheWrongShapeAreSkippedOthersKept) {
    testsupport::ScratchDataDir dir;
    // An entry loads when its single member names a known type and the value fits: 3000000000
    // exceeds the int maximum 2147483647, while the whole number 2 is accepted as a float.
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
    for (auto key : {"plain", "two", "big", "fraction", "huge", "text", "kind"}) {
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
}

TEST(Preferences, UnreadableFileIsNeverOverwritten) {
    testsupport::ScratchDataDir dir;
    // A folder at the file's own path makes the read fail although something exists there.
    std::filesystem::create_directories(dir / "prefs.json/keep-me");
    eng::LogCapture log;
    Preferences prefs(dir / "prefs.json");
    prefs.SetInt("x", 1);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json/keep-me"));
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(Preferences, MainStoreFollowsOpenMainAndFlushesTheOldOne) {
    testsupport::ScratchDataDir dir;
    // No flush is requested here, so "v" can reach first.json only through the second OpenMain.
    Preferences::OpenMain(dir / "first.json").SetString("k", "v");
    Preferences::OpenMain(dir / "second.json");
    EXPECT_FALSE(Preferences::Main().HasKey("k"));
    EXPECT_EQ(Preferences(dir / "first.json").GetString("k"), "v");
}
