// The shipped dictionaries: every code key in every offered language, no empty text, the same format
// items in every language, and layout texts that agree with the code texts they repeat.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "support/LocalizationFixtures.h"

using namespace KaloPlugin::Localization;
namespace Json = KaloPlugin::Data::Json;

namespace {

const char* const kLanguages[] = {"zh", "zht", "en"};

Json::JObjectPtr ReadDictionary(const std::string& language, const std::string& name) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + language + "/" + name + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    return Json::JObject::Parse(text.str());
}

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
    ASSERT_EQ(keys.size(), 149u);
    for (const char* language : kLanguages) {
        auto dict = ReadDictionary(language, "ScriptText");
        ASSERT_TRUE(dict) << language;
        std::set<std::string> present;
        for (const Json::JTokenPtr& member : *dict) {
            present.insert(member->Name());
            ASSERT_TRUE(member->IsString()) << language << " " << member->Name();
            EXPECT_FALSE(member->AsString().empty()) << language << " " << member->Name();
        }
        EXPECT_EQ(present, keys) << language;
    }
}

TEST(DictionaryContent, FormatItemsAgreeAcrossLanguages) {
    auto reference = ReadDictionary("zh", "ScriptText");
    ASSERT_TRUE(reference);
    for (const char* language : {"zht", "en"}) {
        auto dict = ReadDictionary(language, "ScriptText");
        ASSERT_TRUE(dict);
        for (std::string_view key : LString::AllKeys())
            EXPECT_EQ(FormatItems((*dict)[key]->OptString()), FormatItems((*reference)[key]->OptString()))
                << language << " " << key;
    }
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
        l10n_test::ResetLocalization();
        Localization::Init(language);
        eng::LogCapture log;
        LString::Load_ScriptText();
        LString::Load_UIPrefabText();
        for (std::string_view key : LString::AllKeys()) EXPECT_NE(LocalizedUtil::T(key), key);
        EXPECT_FALSE(log.Contains("没有找到")) << LanguageName(language);
        EXPECT_FALSE(log.Contains("发现重复的key")) << LanguageName(language);
    }
    l10n_test::ResetLocalization();
    Localization::Init(LanguageEnum::en);
    LString::Load_ScriptText();
    EXPECT_EQ(LocalizedUtil::T(LString::U_GAINCOIN, 50), "You got 50 coins!");
    l10n_test::ResetLocalization();
}
