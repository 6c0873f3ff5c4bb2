/*
 * Turns the settings that shape play into name and text pairs and puts them back. Two tables tie
 * each name to its getter and setter, and both CaptureRunSettings and ApplyRunSettings walk them,
 * so an entry added there is captured and applied alike. The skill's numbers, the mode flags and
 * the screen size come from the RunShape instead; RunShapeOf reads the flags and the size back.
 */
#include "game/record/RunSettings.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>

#include "game/record/RunRecord.h"
#include "progress/common/CommonDefine.h"
#include "progress/skill/SkillModule.h"

namespace GameClient {

namespace {

using C = CommonDefine;

// Nine significant digits bring any finite float back exactly. A third is written as 0.333333343;
// with six digits, 0.333333 would read back as a different float.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// The whole text must be used up, so "1.5x" is refused. Empty text needs its own test, because
// there end already equals the end of the text.
bool ReadFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// Empty text and a number too large for an int come back as an error in ec; "12a" stops early and
// fails the second test.
bool ReadInt(const std::string& text, int& out) {
    const auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && at == text.data() + text.size();
}

struct StoredFloat {
    const char* name;
    float (*get)();
    void (*set)(float);
};
struct StoredInt {
    const char* name;
    int (*get)();
    void (*set)(int);
};

// The names are part of the record: ApplyRunSettings wants every one of them, so a renamed or
// added entry makes it refuse records written before.
constexpr StoredFloat kFloats[] = {
    {"gift.firstSpeed", &C::FirstSpeedMinus, &C::SetFirstSpeedMinus},
    {"gift.energyGain", &C::EnegyGainRate, &C::SetEnegyGainRate},
    {"gift.slowRows", &C::SpeedAddSlow, &C::SetSpeedAddSlow},
    {"gift.keepEnergyShare", &C::RecoverEnegyPercentage, &C::SetRecoverEnegyPercentage},
    {"gift.keepEnergyChance", &C::RevoverEnegyRate, &C::SetRevoverEnegyRate},
    {"gift.extraCoins", &C::CoinExtraPercentage, &C::SetCoinExtraPercentage},
    {"gift.extraScore", &C::AddExtraScore, &C::SetAddExtraScore},
    {"gift.comboWindow", &C::HitTimeAdd, &C::SetHitTimeAdd},
    {"gift.fewerColoured", &C::SpeBlockRateReduce, &C::SetSpeBlockRateReduce},
    {"gift.longerSkills", &C::BuffUpPercentage, &C::SetBuffUpPercentage},
    {"gift.shorterDebuffs", &C::Resist, &C::SetResist},
    {"gift.slowAfterRevive", &C::SpeedDownAfterRevive, &C::SetSpeedDownAfterRevive},
    {"comboExtra", &C::HitExtraTime, &C::SetHitExtraTime},
};
constexpr StoredInt kInts[] = {
    {"skin", &C::SelectedSkinID, &C::SetSelectedSkinID},
    {"skill", &C::SelectedSkillID, &C::SetSelectedSkillID},
    {"gift.tenRowClear", &C::ClearScreenNum, &C::SetClearScreenNum},
    {"gift.freeRevives", &C::ResurrectionCount, &C::SetResurrectionCount},
};

}  // namespace

std::vector<std::pair<std::string, std::string>> CaptureRunSettings(const RunShape& shape) {
    std::vector<std::pair<std::string, std::string>> settings;
    for (const StoredInt& s : kInts) settings.emplace_back(s.name, std::to_string(s.get()));
    for (const StoredFloat& s : kFloats) settings.emplace_back(s.name, Number(s.get()));
    // Without a skill the record carries neither of these two entries.
    if (shape.skill) {
        settings.emplace_back("skill.seconds", Number(shape.skill->DuraTime));
        settings.emplace_back("skill.value", Number(shape.skill->SkillValue));
    }
    settings.emplace_back("tvMode", shape.tvMode ? "1" : "0");
    settings.emplace_back("lesson", shape.lesson ? "1" : "0");
    settings.emplace_back("screen",
                          std::to_string(shape.screenWidth) + "x" + std::to_string(shape.screenHeight));
    return settings;
}

bool ApplyRunSettings(const RunRecord& record, std::string& why) {
    for (const StoredInt& s : kInts) {
        int value = 0;
        const std::string* text = record.Setting(s.name);
        // A setting that is absent is refused like one that does not parse, and `why` names it.
        if (!text || !ReadInt(*text, value))
            return (why = std::string("the setting ") + s.name + " does not read"), false;
        if (value != s.get()) s.set(value);
    }
    for (const StoredFloat& s : kFloats) {
        float value = 0;
        const std::string* text = record.Setting(s.name);
        if (!text || !ReadFloat(*text, value))
            return (why = std::string("the setting ") + s.name + " does not read"), false;
        // The exact round trip through Number is what lets this comparison find an unchanged float
        // equal and skip its setter.
        if (value != s.get()) s.set(value);
    }
    return true;
}

RunShape RunShapeOf(const RunRecord& record) {
    RunShape shape;
    // A missing flag counts as off, as does any text but "1".
    auto flag = [&record](const char* name) {
        const std::string* text = record.Setting(name);
        return text && *text == "1";
    };
    shape.tvMode = flag("tvMode");
    shape.lesson = flag("lesson");
    // Both numbers must read: "1080x" yields only one, and the size becomes 0 by 0 rather than
    // half filled.
    if (const std::string* screen = record.Setting("screen"))
        if (std::sscanf(screen->c_str(), "%dx%d", &shape.screenWidth, &shape.screenHeight) != 2)
            shape.screenWidth = shape.screenHeight = 0;
    return shape;
}

}  // namespace GameClient
