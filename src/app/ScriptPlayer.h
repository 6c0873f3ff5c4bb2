// Timed input from a file, for tests and the screenshot gallery: one JSON object per line,
//   {"frame": 120, "tap": [270, 480]}      a tap at window pixels on that frame
//   {"frame": 130, "key": "Escape"}        a key press
//   {"frame": 140, "screenshot": "a.png"}  a PNG of that frame
//   {"frame": 200, "quit": true}           quit through the normal path (which saves)
// Blank lines and lines starting with "#" are skipped; a malformed line is logged and skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class App;
}

namespace GameApp {

struct ScriptStep {
    uint64_t frame = 0;
    enum class Kind { Tap, Key, Screenshot, Quit } kind = Kind::Tap;
    float x = 0, y = 0;
    std::string text;  // key name or screenshot file
};

class ScriptPlayer {
public:
    // Parses the script text; bad lines are logged with their line number.
    static std::vector<ScriptStep> Parse(const std::string& text);
    bool Load(const std::string& file);
    void SetSteps(std::vector<ScriptStep> steps);
    // Plays the steps due at `frame` (the count of frames already run).
    void Step(eng::App& app, uint64_t frame);
    bool Finished() const { return next_ >= steps_.size(); }

private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
};

}  // namespace GameApp
