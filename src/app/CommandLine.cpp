/*
 * Turns the argument list into Options in one pass from left to right. Each option that needs a
 * value takes the next argument through a shared helper, then checks it on the spot. The first bad
 * argument ends the parse with a one-line message, and the options read so far stay in the result,
 * so callers test error before using them. Repeating an option overwrites its earlier value,
 * except --set, which collects every pair.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace GameApp {
namespace {

// The whole text must be one number: "12x", an empty string, a leading space or an overflow all
// fail. On "12x" the 12 has already been written to out, so out counts only when this returns
// true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first lowercase x, so "540x960x2" fails on "960x2". Both sides must lie between 64
// and 16384.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

// Parsing starts at args[0], so the caller leaves out the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like, dashes included, and moves i past it.
        // That lets "--frames -5" reach the range check and get its proper message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--full-redraw") {
            o.fullRedraw = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--script" || arg == "--screenshot" ||
                   arg == "--replay") {
            // An empty path is refused because an empty string in Options already means that none
            // was given.
            if (!value(v) || v.empty()) return fail(arg + " needs a path");
            (arg == "--data-dir" ? o.dataDir
             : arg == "--assets" ? o.assetsDir
             : arg == "--script" ? o.script
             : arg == "--replay" ? o.replay
                                 : o.screenshot) = v;
        } else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return fail("--frames needs a whole number >= 0");
        } else if (arg == "--dt") {
            // The finite check is needed for "nan", which parses as a number and would slip past
            // both range comparisons.
            if (!value(v) || !ParseNumber(v, o.dt) || !std::isfinite(o.dt) || o.dt <= 0 || o.dt > 1)
                return fail("--dt needs seconds between 0 and 1");
        } else if (arg == "--seed") {
            // Parsed into a local first, so o.seed is set only by a valid number and seed 0 stays
            // distinct from no seed.
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a whole number");
            o.seed = seed;
        } else if (arg == "--daily") {
            if (!value(v) || !(o.daily = GameClient::BoardDay::FromAddress(v)))
                return fail("--daily needs a day (YYYY-MM-DD) or a share address with board=YYYY-MM-DD");
        } else if (arg == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight))
                return fail("--window needs WIDTHxHEIGHT, e.g. 540x960");
        } else if (arg == "--renderer") {
            if (!value(v) || v.empty()) return fail("--renderer needs an SDL render driver, e.g. opengl");
            o.renderer = v;
        } else if (arg == "--set") {
            // Only the first = splits, so "a=b=c" gives key "a" and value "b=c". "a=" is accepted
            // with an empty value; "=b" is not.
            auto eq = value(v) ? v.find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0) return fail("--set needs key=value");
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else {
            return fail("unknown option " + arg + " (see --help)");
        }
    }
    return result;
}

// Written by hand, not built from the parser: a new option has to be added in both places.
std::string UsageText() {
    return "usage: gaprush [--data-dir DIR] [--assets DIR] [--headless] [--frames N] [--dt SECONDS] [--seed "
           "N]\n"
           "               [--autoplay] [--script FILE] [--screenshot FILE] [--window WxH] [--renderer "
           "NAME]\n"
           "               [--full-redraw] [--daily YYYY-MM-DD|SHARE-ADDRESS] [--replay RECORD] "
           "[--set key=value]... [--version] [--help]\n";
}

}  // namespace GameApp
