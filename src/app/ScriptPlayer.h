// Timed input from a file, for tests and the screenshot gallery: one JSON object per line,
//   {"frame": 120, "tap": [270, 480]}      a tap at window pixels on that frame
//   {"frame": 125, "wheel": [270, 480, -2]} the mouse wheel turned two notches towards the player there
//   {"frame": 130, "key": "Escape"}        a key press ("Alt+Return" with Alt held)
//   {"frame": 135, "press": "StartBtn"}    a tap on the middle of a shown node (by path or name)
//   {"frame": 138, "do": "menu"}           a named action of the game (see ScriptActions)
//   {"frame": 139, "expect": "ShopDialog"} logs an error unless that node is shown and not covered
//   {"frame": 139, "until": "CommonTip"}   holds the script until that node is shown and not covered
//                                          (what waits on another process or thread); every later
//                                          step comes as many frames later as it held
//   {"frame": 139, "app": "background"}    what Android sends: background, foreground, low-memory,
//                                          terminating (seen by the game on the next frame)
//   {"frame": 140, "screenshot": "a.png"}  a PNG of that frame
//   {"frame": 200, "quit": true}           quit through the normal path (which saves)
// Blank lines and lines starting with "#" are skipped; a malformed line is logged and skipped. A press,
// action or expectation that cannot be met logs an error line starting "script " and the run goes on, so
// a walk through many screens reports every screen that failed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class App;
class Input;
class Node;
}  // namespace eng

namespace GameApp {

struct ScriptStep {
    uint64_t frame = 0;
    enum class Kind { Tap, Wheel, Key, Press, Do, Expect, Until, App, Screenshot, Quit } kind = Kind::Tap;
    float x = 0, y = 0;
    float notches = 0;  // wheel
    std::string text;   // key name, node, action or screenshot file
};

// A node the script asked for by name.
struct ScriptTarget {
    eng::Node* node = nullptr;  // shown (active in the hierarchy), or null when there is none
    bool covered = false;       // it lies on the menu stack under a later screen
};

// What the script reaches in the game; unset hooks make presses, actions and expectations fail.
struct ScriptHooks {
    std::function<ScriptTarget(std::string_view pathOrName)> find;
    // Runs a named action; empty when it was done, else why not (no such action, nothing to act on).
    std::function<std::string(std::string_view action)> run;
};

// Where the steps go: the input to inject into, screenshots, the quit request and the system's events.
struct ScriptOutputs {
    eng::Input& input;
    std::function<void(const std::string& file)> screenshot;
    std::function<void()> quit;
    // Queues the system's events of a name (eng::App::PushSystemEvents); false for an unknown name.
    std::function<bool(const std::string& name)> system;
};

class ScriptPlayer {
  public:
    // Parses the script text; bad lines are logged with their line number.
    static std::vector<ScriptStep> Parse(const std::string& text);
    bool Load(const std::string& file);
    void SetSteps(std::vector<ScriptStep> steps);
    void SetHooks(ScriptHooks hooks) { hooks_ = std::move(hooks); }
    // Plays the steps due at `frame` (the count of frames already run).
    void Step(eng::App& app, uint64_t frame);
    void Step(const ScriptOutputs& out, uint64_t frame);
    bool Finished() const { return next_ >= steps_.size(); }

  private:
    void Press(eng::Input& input, const ScriptStep& step);
    void Expect(const ScriptStep& step);
    bool Shown(const std::string& pathOrName) const;
    void Do(const ScriptStep& step);

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    uint64_t held_ = 0;  // frames the script has waited at "until" steps so far
    ScriptHooks hooks_;
};

}  // namespace GameApp
