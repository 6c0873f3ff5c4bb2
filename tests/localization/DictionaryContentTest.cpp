// The shipped dictionaries: every code key in every offered language, no empty text, the same format
// items in every language, and layout texts that agree with the code texts they repeat.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "support/LocalizationFixtures.h"

using namespace KaloPlugin::Localization;
namespace Json = KaloPlugin::Data::Json;

namespace {

// These are the folder names under Resources, and also the endings of the Name_ columns in
// Data.json, so one list serves both uses.
const char* const kLanguages[] = {"zh", "zht", "en"};

// Callers assert the returned pointer before they use it, so that a dictionary that did not parse
// ends the test there.
Json::JObjectPtr ReadDictionary(const std::string& language, const std::string& name) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + language + "/" + name + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    return Json::JObject::Parse(text.str());
}

// Gives the distinct item numbers and ignores their order, repeats and format specifiers: "{1} of
// {0:N2}, {0}" gives {"0", "1"}. Translations may therefore reorder items but not drop or add one.
// The pattern is static so that it is compiled once and not for each text.
std::set<std::string> FormatItems(const std::string& text) {
    static const std::regex item(R"(\{(\d+)[^{}]*\})");
    std::set<std::string> items;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
        items.insert((*it)[1]);
    return items;
}

}  // namespace

TEST(DictionaryContent, ScriptTextHoldsExactlyTheCodeKeysWithTextInEveryLanguage) {
    const std::set<std::string> keys(LString::AllKeys().begin(), LString::AllKeys().end());
    // The keys went through a set, so a key listed twice would count once. Adding or removing a
    // code key means changing this number.
    ASSERT_EQ(keys.size(), 154u);
    for (const char* language : kLanguages) {
        auto dict = ReadDictionary(language, "ScriptText");
        ASSERT_TRUE(dict) << language;
        std::set<std::string> present;
        for (const Json::JTokenPtr& member : *dict) {
            present.insert(member->Name());
            // The type is asserted before the text is read, so a number or nested object in the
            // dictionary is reported by key.
            ASSERT_TRUE(member->IsString()) << language << " " << member->Name();
            EXPECT_FALSE(member->AsString().empty()) << language << " " << member->Name();
        }
        // Comparing whole sets catches both directions: a key the code has but the dictionary
        // lacks, and a leftover that no code key names.
        EXPECT_EQ(present, keys) << language;
    }
}

TEST(DictionaryContent, FormatItemsAgreeAcrossLanguages) {
    auto reference = ReadDictionary("zh", "ScriptText");
    ASSERT_TRUE(reference);
    // zh serves as the reference, so agreement of each of the other two with it means all three
    // agree.
    for (const char* language : {"zht", "en"}) {
        auto dict = ReadDictionary(language, "ScriptText");
        ASSERT_TRUE(dict);
        for (std::string_view key : LString::AllKeys())
            EXPECT_EQ(FormatItems((*dict)[key]->OptString()), FormatItems((*reference)[key]->OptString()))
                << language << " " << key;
    }
    // If the pattern matched nothing, all the sets above would be empty and equal. These two texts
    // with known items keep the comparison honest.
    EXPECT_EQ(FormatItems((*reference)["U_FREE"]->OptString()), (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(FormatItems((*reference)["U_EXCHANGESUCCESS"]->OptString()), (std::set<std::string>{"0", "1"}));
}

// The code keys live in ScriptText only: a key in both dictionaries would log a duplicate error at
// every start.
TEST(DictionaryContent, LayoutDictionaryRepeatsNoCodeKey) {
    for (const char* language : kLanguages) {
        auto script = ReadDictionary(language, "ScriptText");
        auto layout = ReadDictionary(language, "UIPrefabText");
        ASSERT_TRUE(script && layout) << language;
        for (const Json::JTokenPtr& member : *layout)
            EXPECT_FALSE(script->Contains(member->Name())) << language << " " << member->Name();
    }
}

TEST(DictionaryContent, ShippedDictionariesLoadAndAnswerEveryKey) {
    for (LanguageEnum language : {LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en}) {
        // Each round starts from a reset, so texts loaded for one language cannot answer for the
        // next.
        l10n_test::ResetLocalization();
        Localization::Init(language);
        // The capture begins after Init, so the log checks below cover the two loads and the
        // lookups.
        eng::LogCapture log;
        LString::Load_ScriptText();
        LString::Load_UIPrefabText();
        // An answer equal to the key itself counts as a key without text.
        for (std::string_view key : LString::AllKeys()) EXPECT_NE(LocalizedUtil::T(key), key);
        // The two log phrases mean "not found" and "duplicate key found".
        EXPECT_FALSE(log.Contains("没有找到")) << LanguageName(language);
        EXPECT_FALSE(log.Contains("发现重复的key")) << LanguageName(language);
    }
    // A fresh English load for one full text with its number filled in. The last reset leaves
    // nothing loaded for the tests that follow.
    l10n_test::ResetLocalization();
    Localization::Init(LanguageEnum::en);
    LString::Load_ScriptText();
    EXPECT_EQ(LocalizedUtil::T(LString::U_GAINCOIN, 50), "You got 50 coins!");
    l10n_test::ResetLocalization();
}

// A skill or talent goes by one name: the in-play marker's dictionary name is the one the skills board
// shows from the tables.
TEST(DictionaryContent, SkillAndTalentNamesAreTheTablesNames) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/Data.json");
    std::ostringstream text;
    text << in.rdbuf();
    auto data = Json::JObject::Parse(text.str());
    ASSERT_TRUE(data);
    // Position is meaning here: the key at index i is checked against row i of the table, so
    // U_SKILL_GOLD at index 1 has to match the second Skill row. A new row in the table needs its
    // key at the same place.
    const std::vector<std::string> skillKeys = {
        "U_SKILL_BOOM",   "U_SKILL_GOLD",         "U_SKILL_BLOCK", "U_SKILL_DECELERATION",
        "U_SKILL_SCORES", "U_SKILL_ASSIMILATION", "U_SKILL_AUTO",  "U_SKILL_IMMUNE"};
    // Same rule for the twelve Gift rows. The spellings have to match the dictionary keys letter
    // for letter, U_GIFT_INCREASEBUGG included.
    const std::vector<std::string> giftKeys = {
        "U_GIFT_STARTSPEED",    "U_GIFT_ENERGYGAIN",   "U_GIFT_SPEEDRATE",  "U_GIFT_USINGSKILL",
        "U_GIFT_GOLDEXTRA",     "U_GIFT_SCOREEXTRA",   "U_GIFT_COMBOTIME",  "U_GIFT_CLEAR",
        "U_GIFT_REDUCESPECIAL", "U_GIFT_INCREASEBUGG", "U_GIFT_REDUCEBUFF", "U_GIFT_EXTRALIFE"};
    for (const char* language : kLanguages) {
        auto dict = ReadDictionary(language, "ScriptText");
        ASSERT_TRUE(dict) << language;
        for (const auto& [table, keys] : {std::pair{"Skill", skillKeys}, std::pair{"Gift", giftKeys}}) {
            const Json::JTokenPtr& tableToken = (*data)[table];
            // 0 doubles as "not found", which works as long as the first column is not a name
            // column. The assert after the search relies on it.
            int nameColumn = 0;
            const Json::JTokenPtr& columns = (*tableToken)["Columes"];
            for (int c = 0; c < columns->Count(); ++c)
                if ((*columns)[c]->AsString() == std::string("Name_") + language) nameColumn = c;
            ASSERT_NE(nameColumn, 0) << table << " " << language;
            const Json::JTokenPtr& rows = (*tableToken)["Values"];
            // The loop is bounded by the key list, so 8 Skill rows and 12 Gift rows are compared.
            for (int id = 0; id < static_cast<int>(keys.size()); ++id)
                EXPECT_EQ((*dict)[keys[static_cast<size_t>(id)]]->OptString(),
                          (*(*rows)[id])[nameColumn]->AsString())
                    << language << " " << keys[static_cast<size_t>(id)];
        }
    }
}
