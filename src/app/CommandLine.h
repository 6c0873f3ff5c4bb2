// The game's command line. Parsing is pure: it never exits or prints, so tests and the tool can use it;
// main() turns an error into one line on standard error and exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/BoardDay.h"

namespace GameApp {

struct Options {
    std::string dataDir;    // empty: the default data folder
    std::string assetsDir;  // empty: the built-in asset folders
    bool headless = false;
    int64_t frames = 0;      // 0: run until quit
    double dt = 1.0 / 60.0;  // fixed step of headless runs
    std::optional<uint64_t> seed;
    // Every run from the main menu's Play plays this day's board (a friend's shared board).
    std::optional<GameClient::BoardDay> daily;
    bool autoplay = false;
    std::string script;
    std::string replay;  // a run record to play again and check, then quit
    std::string screenshot;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string renderer;     // an SDL render driver by name; empty: the default
    bool fullRedraw = false;  // every frame drawn whole (retained drawing off), to check it against
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value, in order
    bool version = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace GameApp
