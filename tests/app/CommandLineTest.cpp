/*
 * Checks that ParseCommandLine turns a list of arguments into options, or into an error text when
 * an argument is malformed. One test passes a full line and reads the fields back, the other feeds
 * bad lines one at a time. Both read the same signal: an empty error means the line was accepted.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using GameApp::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r =
        ParseCommandLine({"--data-dir",    "/tmp/d",  "--assets",     "a",        "--headless", "--frames",
                          "120",           "--dt",    "0.02",         "--seed",   "7",          "--autoplay",
                          "--script",      "s.jsonl", "--screenshot", "shot.png", "--window",   "720x1280",
                          "--full-redraw", "--set",   "a=b=c",        "--set",    "tv=true"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.headless && o.autoplay && o.fullRedraw);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    ASSERT_EQ(o.settings.size(), 2u);
    // The setting is split at its first equals sign only, so a value may contain more of them.
    EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"a", "b=c"}));
}

TEST(CommandLine, MalformedOptionsGiveOneLineErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},         {"--frames", "-1"},  {"--frames", "12x"}, {"--dt", "0"},
        {"--dt", "nan"},      {"--seed", "minus"}, {"--window", "540"}, {"--window", "10x10"},
        {"--set", "novalue"}, {"--set", "=x"},     {"--bogus"},         {"--data-dir"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
