/*
 * Checks the way from a key to the text on screen: the dictionary is searched, format items are
 * filled from the arguments, the $$$ placeholder turns into line breaks, and a missing or empty
 * result is replaced by the key and logged. Dictionaries come from JSON text or temporary files;
 * other assets are sought in the current language's folder before the plain path. Dictionary and
 * language are shared state, so the fixture resets them around each test. The rest covers the
 * format parser alone, character checks, and rules that set a text or switch objects by language.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/log/Log.h"
#include "localization/CompositeFormat.h"
#include "localization/LResources.h"
#include "localization/LString.h"
#include "localization/LocalizedDict.h"
#include "localization/LocalizedUtil.h"
#include "localization/ShowByLang.h"
#include "localization/TextHelper.h"
#include "support/LocalizationFixtures.h"

using namespace KaloPlugin::Localization;
using l10n_test::TempAssets;

namespace {

class LocalizedTextTest : public testing::Test {
  protected:
    void SetUp() override { l10n_test::ResetLocalization(); }
    void TearDown() override { l10n_test::ResetLocalization(); }
    // Bound to the single instance that LocalizedUtil::T also searches, so what a test loads here
    // is what T finds.
    LocalizedDict& dict = LocalizedDict::Instance();
};

struct Coins {
    int count;
};
std::ostream& operator<<(std::ostream& out, const Coins& coins) {
    return out << coins.count << "c";
}

}  // namespace

TEST_F(LocalizedTextTest, PresentKeyGivesItsTextMissingKeyGivesTheKeyAndLogs) {
    dict.LoadText("test", R"({"U_LACKCOIN": "Not enough coins", "U_EMPTY": ""})");
    eng::LogCapture log;
    EXPECT_EQ(LocalizedUtil::T("U_LACKCOIN"), "Not enough coins");
    EXPECT_TRUE(log.Lines().empty());

    dict.UnLoad();
    EXPECT_EQ(LocalizedUtil::T(LString::U_LACKCOIN), "U_LACKCOIN");
    EXPECT_TRUE(log.Contains("没有找到相应的本地化字符串:U_LACKCOIN"));
}

TEST_F(LocalizedTextTest, EmptyTextCountsAsMissing) {
    dict.LoadText("test", R"({"U_EMPTY": "", "U_ONLY_ARG": "{0}"})");
    eng::LogCapture log;
    EXPECT_EQ(LocalizedUtil::T("U_EMPTY"), "U_EMPTY");
    // The emptiness check comes after formatting: "{0}" filled with an empty argument leaves
    // nothing, so the key is shown and logged as well.
    EXPECT_EQ(LocalizedUtil::T("U_ONLY_ARG", ""), "U_ONLY_ARG");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LocalizedTextTest, PlaceholderBecomesLineBreakAfterFormatting) {
    dict.LoadText("test", R"({"TWO": "first$$$second", "ARG": "{0}$$$+{1}"})");
    EXPECT_EQ(LocalizedUtil::T("TWO"), "first\nsecond");
    // Formatting gives "$$$$$$+2" first, and then each $$$ becomes a break, so a placeholder
    // inside an argument works too.
    EXPECT_EQ(LocalizedUtil::T("ARG", "$$$", 2), "\n\n+2");
}

TEST_F(LocalizedTextTest, ArgumentsFillFormatItemsOnlyWhenGiven) {
    dict.LoadText("test", R"({"U_GAINCOIN": "You got {0} coins!", "BRACES": "{{{0}}}"})");
    EXPECT_EQ(LocalizedUtil::T("U_GAINCOIN", 5), "You got 5 coins!");
    // Without arguments the formatter is not run at all, so braces stay as written; with one,
    // "{{{0}}}" reads as an escaped brace, the item and an escaped brace.
    EXPECT_EQ(LocalizedUtil::T("U_GAINCOIN"), "You got {0} coins!");
    EXPECT_EQ(LocalizedUtil::T("BRACES", "x"), "{x}");
    EXPECT_EQ(LocalizedUtil::T("BRACES"), "{{{0}}}");
}

TEST_F(LocalizedTextTest, ArgumentsOfAnyPrintableTypeFollowTheCulture) {
    dict.LoadText("test", R"({"ALL": "{0}|{1}|{2}|{3}|{4}|{5}|{6}"})");
    std::string text = "str";
    Localization::SetLanguage(LanguageEnum::en);
    EXPECT_EQ(LocalizedUtil::T("ALL", 7, 0.5, 0.1f, true, text, "lit", Coins{3}),
              "7|0.5|0.1|True|str|lit|3c");
    Localization::SetLanguage(LanguageEnum::fr);
    EXPECT_EQ(LocalizedUtil::ToLocalized("ALL", -2LL, 1.5, 2.25f, false, std::string_view("v"), 'c', 1e20),
              "-2|1,5|2,25|False|v|c|1E+20");
}

TEST_F(LocalizedTextTest, MalformedFormatLogsAndGivesTheTextUnformatted) {
    // In turn: an item left open, an index beyond the one argument given, a closing brace on its
    // own, and an item without a number.
    dict.LoadText("test",
                  R"({"OPEN": "a {0", "BEYOND": "{0} and {1}", "LONE": "50% } off {0}", "NOIDX": "{} {0}"})");
    for (const char* key : {"OPEN", "BEYOND", "LONE", "NOIDX"}) {
        // A fresh capture for each key, so a message about an earlier key cannot satisfy the
        // check.
        eng::LogCapture log;
        std::string expected = dict.Dict().find(key)->second;
        EXPECT_EQ(LocalizedUtil::T(key, 1), expected) << key;
        EXPECT_TRUE(log.Contains(std::string("本地化字符串格式错误:") + key)) << key;
    }
}

TEST(CompositeFormat, AlignmentAndFormatPartsDegradeToTheArgumentText) {
    const std::vector<std::string> args{"7", "中文"};
    struct Case {
        const char* format;
        const char* expected;
    };
    // Arguments arrive as finished text, so the part after the colon changes nothing. Width counts
    // characters, not bytes: 中文 is six bytes long but gets one space in a width of 3. A negative
    // width puts the padding on the right.
    const Case cases[] = {
        {"x{0:0.00}y", "x7y"},  {"[{0,3}]", "[  7]"}, {"[{0,-3}]", "[7  ]"},
        {"[{1,3}]", "[ 中文]"}, {"{0 , 2:N0}", " 7"}, {"{1}{0}{1}", "中文7中文"},
        {"{0:{{x}}}", "7"},     {"}}{{", "}{"},       {"no items", "no items"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatComposite(c.format, args), c.expected) << c.format;
    for (const char* bad : {"{", "{0", "{a}", "{-1}", "{2}", "}", "{0,}", "{0:x{y}", "{9999999}"})
        EXPECT_THROW(FormatComposite(bad, args), FormatError) << bad;
}

TEST_F(LocalizedTextTest, DuplicateKeysLogAndTheLaterTextWins) {
    dict.LoadText("ScriptText", R"({"K": "first", "OTHER": "o"})");
    eng::LogCapture log;
    dict.LoadText("UIPrefabText", R"({"K": "second"})");
    EXPECT_EQ(LocalizedUtil::T("K"), "second");
    EXPECT_TRUE(
        log.Contains("发现重复的key"
                     "K"
                     ",将替换该key对应的值"));
    EXPECT_EQ(LocalizedUtil::T("OTHER"), "o");
}

TEST_F(LocalizedTextTest, MissingOrBrokenDictionaryLogsAndAddsNothing) {
    TempAssets assets;
    assets.Write("Resources/en/Broken.json", "[1, 2]");
    assets.Write("Resources/en/Cut.json", R"({"A": "x", )");
    assets.Write("Resources/en/Mixed.json", R"({"NUM": 12, "OBJ": {"a": 1}, "NUL": null, "OK": "fine"})");
    Localization::SetLanguage(LanguageEnum::en);
    eng::LogCapture log;

    dict.Load("ScriptText");
    EXPECT_TRUE(log.Contains("没有找到当前语言对应的资源ScriptText"));
    dict.Load("Broken");
    dict.Load("Cut");
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_TRUE(log.Contains("Cut"));
    // The pair A in Cut.json was readable before the file broke off, yet it is not loaded: a
    // broken file adds nothing.
    EXPECT_TRUE(dict.Dict().empty());

    dict.Load("Mixed");
    EXPECT_EQ(LocalizedUtil::T("OK"), "fine");
    // Numbers are taken as their text; objects and null are left out without spoiling the other
    // entries.
    EXPECT_EQ(LocalizedUtil::T("NUM"), "12");
    EXPECT_FALSE(dict.Dict().contains("OBJ"));
    EXPECT_FALSE(dict.Dict().contains("NUL"));
}

TEST_F(LocalizedTextTest, LocalizedFolderFirstThenPlainPath) {
    TempAssets assets;
    assets.Write("Resources/zh/UI/MainBoard.json", R"({"from": "zh"})");
    assets.Write("Resources/UI/MainBoard.json", R"({"from": "plain"})");
    assets.Write("Resources/UI/Rules.json", R"({"from": "plain rules"})");
    assets.Write("StreamingAssets/zh/notes.txt", "zh notes");
    assets.Write("StreamingAssets/notes.txt", "plain notes");
    assets.Write("StreamingAssets/other.txt", "plain other");

    Localization::SetLanguage(LanguageEnum::zh);
    EXPECT_EQ(LResources::Load("UI/MainBoard"), R"({"from": "zh"})");
    EXPECT_EQ(LResources::Load("UI/Rules"), R"({"from": "plain rules"})");
    EXPECT_EQ(LResources::Load("UI/Nothing"), std::nullopt);
    EXPECT_EQ(LResources::LoadStreamingAsset("notes.txt").text, "zh notes");
    EXPECT_EQ(LResources::LoadStreamingAsset("other.txt").text, "plain other");
    EXPECT_FALSE(LResources::LoadStreamingAsset("none.txt").Ok());

    std::optional<std::string> async;
    LResources::LoadAsync("UI/MainBoard", [&](std::optional<std::string> text) { async = std::move(text); });
    // Checked straight after the call, so LoadAsync has to run the callback before it returns
    // here.
    EXPECT_EQ(async, R"({"from": "zh"})");

    Localization::SetLanguage(LanguageEnum::en);
    EXPECT_EQ(LResources::Load("UI/MainBoard"), R"({"from": "plain"})");

    // A downloaded replacement stands in for the asset at its own path, localized or plain.
    assets.Write("data/Update/UI_!_Rules", R"({"from": "update"})");
    // A slash in the asset path is written as _!_ in the file name: UI/Rules becomes UI_!_Rules.
    assets.Write("data/Update/UI_!_MainBoard", R"({"from": "update"})");
    Localization::SetLanguage(LanguageEnum::zh);
    EXPECT_EQ(LResources::Load("UI/Rules"), R"({"from": "update"})");
    // zh/UI/MainBoard is found first, and the replacement belongs to the plain path, so it is not
    // reached. UI/Rules has no zh file and therefore gets its replacement.
    EXPECT_EQ(LResources::Load("UI/MainBoard"), R"({"from": "zh"})");
}

TEST_F(LocalizedTextTest, AnyLoaderGetsTheLocalizedPathFirst) {
    std::vector<std::string> asked;
    auto loader = [&](std::string_view path) -> const char* {
        asked.emplace_back(path);
        return path == "UI/Skin" ? "plain skin" : nullptr;
    };
    Localization::SetLanguage(LanguageEnum::zht);
    EXPECT_STREQ(LResources::LoadWith("UI/Skin", loader), "plain skin");
    EXPECT_EQ(LResources::LoadWith("UI/None", loader), nullptr);
    // A null answer from the loader sends the search on to the plain path, so each asset is asked
    // for at most twice.
    EXPECT_EQ(asked, (std::vector<std::string>{"zht/UI/Skin", "UI/Skin", "zht/UI/None", "UI/None"}));
}

TEST(LocalizedUtil, NewLinesAndScriptDetectionWorkOnCodePoints) {
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\nb\r\nc\rd"), "a$$$b$$$c$$$d");
    // Read from the left, $$$$ is one break and a leftover $, and the two $ at the end are too few
    // to count.
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("$$$a$$$$b$$"), "\na\n$b$$");
    EXPECT_EQ(LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine("x\ny")), "x\ny");

    struct Case {
        const char* text;
        bool chinese, chineseOrEnglish;
    };
    const Case cases[] = {
        {"", false, false},
        {"123 !?", false, false},
        {"abc", false, true},
        {"金币", true, true},
        {"\xE4\xB8\x80", true, true},    // U+4E00, the first
        {"\xE9\xBE\xA5", true, true},    // U+9FA5, the last
        {"\xE9\xBE\xA6", false, false},  // U+9FA6, just past the range
        {"\xE3\x81\x82", false, false},  // Japanese hiragana a
        {"\xEF\xBC\xA1", false, false},  // full-width A is not a Latin letter a-z
        {"\xE4\xB8", false, false},      // cut sequence
        {"\xB8\xADZ", false, true},      // stray continuation bytes, then a letter
        {"\xC3\xA9", false, false},      // e with acute
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalizedUtil::ContainChinese(c.text), c.chinese) << c.text;
        EXPECT_EQ(LocalizedUtil::ContainChineseOrEnglish(c.text), c.chineseOrEnglish) << c.text;
    }
}

TEST_F(LocalizedTextTest, TextHelperSetsTheLocalizedTextOnlyForAKey) {
    dict.LoadText("test", R"({"GamePanel_Continue_Text": "Resume"})");
    std::vector<std::string> texts;
    auto setText = [&](std::string text) { texts.push_back(std::move(text)); };

    // OriginStringValue reaches the setter in none of the three cases: an empty key leaves the
    // setter uncalled and the layout's text in place, and an unknown key shows the key.
    TextHelper keyed{.Key = "GamePanel_Continue_Text", .OriginStringValue = "继续"};
    keyed.Apply(setText);
    TextHelper empty{.Key = "", .OriginStringValue = "layout"};
    empty.Apply(setText);
    TextHelper unknown{.Key = "NOPE", .OriginStringValue = ""};
    unknown.Apply(setText);
    EXPECT_EQ(texts, (std::vector<std::string>{"Resume", "NOPE"}));
}

TEST_F(LocalizedTextTest, ShowByLangActivatesTargetsWhenMembershipMatchesShow) {
    Localization::SetLanguage(LanguageEnum::zht);
    struct Case {
        std::vector<LanguageEnum> langs;
        bool show, expected;
    };
    // A target is active when being in langs equals show, so an empty list with show false gives
    // true.
    const Case cases[] = {
        {{LanguageEnum::zh, LanguageEnum::zht}, true, true},
        {{LanguageEnum::zh, LanguageEnum::zht}, false, false},
        {{LanguageEnum::en}, true, false},
        {{LanguageEnum::en}, false, true},
        {{}, false, true},
    };
    for (const auto& c : cases) {
        ShowByLang rule{.langs = c.langs, .show = c.show};
        // Starting from the opposite value makes a target that is never called fail the check.
        std::vector<bool> states(2, !c.expected);
        std::vector<ShowByLang::SetActive> targets{[&](bool a) { states[0] = a; },
                                                   [&](bool a) { states[1] = a; }};
        rule.Apply(targets);
        EXPECT_EQ(states, (std::vector<bool>{c.expected, c.expected}));
    }
}
