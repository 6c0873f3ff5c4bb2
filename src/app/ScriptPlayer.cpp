#include "app/ScriptPlayer.h"

#include <algorithm>
#include <sstream>

#include "data/json/Json.h"
#include "engine/app/App.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace GameApp {

using KaloPlugin::Data::Json::JObject;

namespace {
bool ParseLine(const std::string& line, ScriptStep& step, std::string& why) {
    auto obj = JObject::OptParse(line, nullptr);
    if (!obj) return why = "not a JSON object", false;
    auto frame = obj["frame"]->GetLong();
    if (!frame || *frame < 0) return why = "needs a \"frame\" number >= 0", false;
    step.frame = static_cast<uint64_t>(*frame);
    if (auto tap = obj["tap"]->GetArray()) {
        if (tap->Count() != 2 || !tap[0]->IsNumber() || !tap[1]->IsNumber()) return why = "tap needs [x, y]", false;
        step.kind = ScriptStep::Kind::Tap;
        step.x = tap[0]->AsFloat();
        step.y = tap[1]->AsFloat();
    } else if (auto key = obj["key"]->GetString()) {
        step.kind = ScriptStep::Kind::Key;
        step.text = *key;
    } else if (auto shot = obj["screenshot"]->GetString()) {
        step.kind = ScriptStep::Kind::Screenshot;
        step.text = *shot;
    } else if (obj["quit"]->OptBool(false)) {
        step.kind = ScriptStep::Kind::Quit;
    } else {
        return why = "needs one of tap, key, screenshot, quit", false;
    }
    return true;
}
}  // namespace

std::vector<ScriptStep> ScriptPlayer::Parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptStep step;
        std::string why;
        if (ParseLine(line, step, why)) {
            steps.push_back(step);
        } else {
            eng::Log::Warning("script line " + std::to_string(number) + " skipped: " + why);
        }
    }
    std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return steps;
}

bool ScriptPlayer::Load(const std::string& file) {
    auto read = eng::ReadWholeFile(file);
    if (read.status != eng::ReadStatus::Ok) {
        eng::Log::Error("script " + file + " cannot be read");
        return false;
    }
    SetSteps(Parse(read.bytes));
    return true;
}

void ScriptPlayer::SetSteps(std::vector<ScriptStep> steps) {
    steps_ = std::move(steps);
    next_ = 0;
}

void ScriptPlayer::Step(eng::App& app, uint64_t frame) {
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::Tap: app.GetInput().InjectTap(step.x, step.y); break;
            case ScriptStep::Kind::Key:
                if (!app.GetInput().InjectKey(step.text)) eng::Log::Warning("script key unknown: " + step.text);
                break;
            case ScriptStep::Kind::Screenshot: {
                std::string file = step.text;
                app.RequestCapture(std::nullopt, [file](eng::Image image) {
                    if (!image.SavePng(file)) eng::Log::Error("script screenshot not written: " + file);
                });
                break;
            }
            case ScriptStep::Kind::Quit: app.RequestQuit(); break;
        }
    }
}

}  // namespace GameApp
