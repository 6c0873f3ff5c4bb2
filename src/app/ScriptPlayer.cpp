/*
 * Plays a text script of timed input and checks against the running game. Parse turns each line
 * into a step and sorts the steps by frame; SetSteps installs them and rewinds, and Step, called
 * with the current frame number, runs whatever has come due. Waiting on an "until" step delays the
 * rest of the script through held_, which is added to the frame of each step. Finding nodes and
 * running named actions is left to hooks_, and a failed step is logged while the script carries
 * on.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <sstream>

#include "data/json/Json.h"
#include "engine/app/App.h"
#include "engine/fs/ReadFile.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace GameApp {

using KaloPlugin::Data::Json::JObject;

namespace {

// Steps that name one thing by a string member, in the order they are looked for.
constexpr std::pair<const char*, ScriptStep::Kind> kNamedSteps[] = {
    {"key", ScriptStep::Kind::Key},
    {"press", ScriptStep::Kind::Press},
    {"do", ScriptStep::Kind::Do},
    {"expect", ScriptStep::Kind::Expect},
    {"until", ScriptStep::Kind::Until},
    {"app", ScriptStep::Kind::App},
    {"screenshot", ScriptStep::Kind::Screenshot},
};

// Fills step from one line, or returns false with the reason in why; the comma expressions set why
// and yield false. The first recognised member wins, in the order tap, wheel, kNamedSteps, quit,
// so a line with both "tap" and "key" becomes a tap.
bool ParseLine(const std::string& line, ScriptStep& step, std::string& why) {
    auto obj = JObject::OptParse(line, nullptr);
    if (!obj) return why = "not a JSON object", false;
    auto frame = obj["frame"]->GetLong();
    // Negative frames are refused before the cast below, which would turn -1 into a huge unsigned
    // frame that never comes due.
    if (!frame || *frame < 0) return why = "needs a \"frame\" number >= 0", false;
    step.frame = static_cast<uint64_t>(*frame);
    if (auto tap = obj["tap"]->GetArray()) {
        if (tap->Count() != 2 || !tap[0]->IsNumber() || !tap[1]->IsNumber())
            return why = "tap needs [x, y]", false;
        step.kind = ScriptStep::Kind::Tap;
        step.x = tap[0]->AsFloat();
        step.y = tap[1]->AsFloat();
        return true;
    }
    if (auto wheel = obj["wheel"]->GetArray()) {
        if (wheel->Count() != 3 || !wheel[0]->IsNumber() || !wheel[1]->IsNumber() || !wheel[2]->IsNumber())
            return why = "wheel needs [x, y, notches]", false;
        step.kind = ScriptStep::Kind::Wheel;
        step.x = wheel[0]->AsFloat();
        step.y = wheel[1]->AsFloat();
        step.notches = wheel[2]->AsFloat();
        return true;
    }
    for (const auto& [member, kind] : kNamedSteps) {
        if (auto text = obj[member]->GetString()) {
            // An empty name rejects the whole line; the members after it are not tried.
            if (text->empty()) return why = std::string(member) + " needs a name", false;
            step.kind = kind;
            step.text = *text;
            return true;
        }
    }
    // "quit": false does not count as a step and falls through to the error.
    if (obj["quit"]->OptBool(false)) {
        step.kind = ScriptStep::Kind::Quit;
        return true;
    }
    return why = "needs one of tap, wheel, key, press, do, expect, until, app, screenshot, quit", false;
}

std::string AtFrame(uint64_t frame) {
    return " (frame " + std::to_string(frame) + ")";
}

}  // namespace

std::vector<ScriptStep> ScriptPlayer::Parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a warning matches the line in the
    // script file.
    for (int number = 1; std::getline(in, line); ++number) {
        auto first = line.find_first_not_of(" \t\r");
        // Including \r makes the blank lines of a file with Windows line endings count as blank.
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptStep step;
        std::string why;
        if (ParseLine(line, step, why)) {
            steps.push_back(step);
        } else {
            eng::Log::Warning("script line " + std::to_string(number) + " skipped: " + why);
        }
    }
    // The sort must be stable: steps sharing a frame run in the order they were written, such as a
    // press followed by its screenshot.
    std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return steps;
}

bool ScriptPlayer::Load(const std::string& file) {
    auto read = eng::ReadWholeFile(file);
    // A failed read leaves the steps already loaded in place.
    if (read.status != eng::ReadStatus::Ok) {
        eng::Log::Error("script " + file + " cannot be read");
        return false;
    }
    SetSteps(Parse(read.bytes));
    return true;
}

// The position and the accumulated delay belong to the old script, so both restart with the new
// one.
void ScriptPlayer::SetSteps(std::vector<ScriptStep> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    held_ = 0;
}

void ScriptPlayer::Step(eng::App& app, uint64_t frame) {
    // The same due test as the loop in the other overload, made early so that idle frames do not
    // build the outputs.
    if (next_ >= steps_.size() || steps_[next_].frame + held_ > frame) return;
    ScriptOutputs out{
        app.GetInput(),
        [&app](const std::string& file) {
            // The image arrives through a callback, so the file name is captured by value.
            app.RequestCapture(std::nullopt, [file](eng::Image image) {
                if (!image.SavePng(file)) eng::Log::Error("script screenshot not written: " + file);
            });
        },
        [&app] { app.RequestQuit(); },
        [](const std::string& name) { return eng::App::PushSystemEvents(name); },
    };
    Step(out, frame);
}

void ScriptPlayer::Step(const ScriptOutputs& out, uint64_t frame) {
    // All the steps that are due run in one call, so frames skipped by the caller delay steps but
    // do not lose them.
    while (next_ < steps_.size() && steps_[next_].frame + held_ <= frame) {
        // This reference points into steps_, so no hook or output may call SetSteps while a step
        // is running.
        const ScriptStep& step = steps_[next_];
        if (step.kind == ScriptStep::Kind::Until && !Shown(step.text)) {
            // Makes the step due on the next frame and pushes every later step back equally. For
            // an "until" at frame 100 that is first shown at frame 130, the miss at 129 sets held_
            // to 129 - 100 + 1 = 30, so a step written for frame 110 runs at 140.
            held_ = frame - step.frame + 1;  // looked for again on the next frame
            return;
        }
        // Advanced only after the "until" check, so a waiting step stays current.
        ++next_;
        switch (step.kind) {
            case ScriptStep::Kind::Tap:
                out.input.InjectTap(step.x, step.y);
                break;
            case ScriptStep::Kind::Wheel:
                out.input.InjectWheel(step.x, step.y, step.notches);
                break;
            case ScriptStep::Kind::Key:
                if (!out.input.InjectKey(step.text)) eng::Log::Warning("script key unknown: " + step.text);
                break;
            case ScriptStep::Kind::Press:
                Press(out.input, step);
                break;
            case ScriptStep::Kind::Do:
                Do(step);
                break;
            case ScriptStep::Kind::Expect:
                Expect(step);
                break;
            case ScriptStep::Kind::Until:
                // held_ is the delay of the whole script so far, including earlier "until" steps.
                eng::Log::Info("script until " + step.text + " shown after " + std::to_string(held_) +
                               " frames held");
                break;
            case ScriptStep::Kind::App:
                // A missing system output and a refused event name end in the same error.
                if (!out.system || !out.system(step.text))
                    eng::Log::Error("script app event unknown: " + step.text + AtFrame(step.frame));
                break;
            case ScriptStep::Kind::Screenshot:
                if (out.screenshot) out.screenshot(step.text);
                break;
            case ScriptStep::Kind::Quit:
                if (out.quit) out.quit();
                break;
        }
    }
}

// Taps the middle of a named control through the ordinary input path, so the UI handles it as a
// player's tap. A node without a RectTransform is reported as not shown, since it has no area to
// tap.
void ScriptPlayer::Press(eng::Input& input, const ScriptStep& step) {
    const ScriptTarget target = hooks_.find ? hooks_.find(step.text) : ScriptTarget{};
    const auto* rect = target.node ? target.node->GetBehaviour<eng::RectTransform>() : nullptr;
    if (!rect) {
        eng::Log::Error("script press failed: no shown " + step.text + AtFrame(step.frame));
        return;
    }
    if (target.covered) {
        eng::Log::Error("script press failed: " + step.text + " is covered by another screen" +
                        AtFrame(step.frame));
        return;
    }
    const auto corners = rect->WorldCorners();
    // The average of two opposite corners is the centre, even for a rotated rectangle: (100, 200)
    // and (300, 260) give (200, 230).
    const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
    input.InjectTap(x, y);
}

// Checks once and only logs the result; unlike "until" it neither waits nor stops the script.
void ScriptPlayer::Expect(const ScriptStep& step) {
    const ScriptTarget target = hooks_.find ? hooks_.find(step.text) : ScriptTarget{};
    if (!target.node) {
        eng::Log::Error("script expect failed: " + step.text + " is not shown" + AtFrame(step.frame));
    } else if (target.covered) {
        eng::Log::Error("script expect failed: " + step.text + " is covered by another screen" +
                        AtFrame(step.frame));
    } else {
        eng::Log::Info("script expect ok: " + step.text);
    }
}

// Passes under the same conditions as Expect, but silently, because it is asked again on each
// frame of a wait.
bool ScriptPlayer::Shown(const std::string& pathOrName) const {
    const ScriptTarget target = hooks_.find ? hooks_.find(pathOrName) : ScriptTarget{};
    return target.node && !target.covered;
}

void ScriptPlayer::Do(const ScriptStep& step) {
    // The hook returns an empty string for success and a reason otherwise; without a hook the step
    // fails with a reason of its own.
    const std::string why = hooks_.run ? hooks_.run(step.text) : "no actions in this run";
    if (why.empty()) {
        eng::Log::Info("script do: " + step.text);
        return;
    }
    eng::Log::Error("script do failed: " + step.text + ": " + why + AtFrame(step.frame));
}

}  // namespace GameApp
