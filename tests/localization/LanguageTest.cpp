/*
 * Checks how the game settles on a language and what a change of language brings with it: log
 * lines, listeners, number separators, asset path prefixes and the language code. The choice is
 * tested in layers: environment variables give a locale text, the text gives a language,
 * language.txt goes before the device, and a stored choice goes before both. Language, listeners
 * and number format are shared state, so tests that change them use a fixture that resets around
 * each one. Scoped objects replace the environment and the asset folder, and have to stay alive
 * during the calls they steer.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "localization/Localization.h"
#include "localization/SystemLanguage.h"
#include "support/LocalizationFixtures.h"
#include "util/NumberFormat.h"

using namespace KaloPlugin::Localization;
using l10n_test::ScopedEnv;
using l10n_test::TempAssets;

namespace {

// Resets on both sides, so a test neither inherits a language nor leaves one behind for other
// suites.
class LocalizationTest : public testing::Test {
  protected:
    void SetUp() override { l10n_test::ResetLocalization(); }
    void TearDown() override { l10n_test::ResetLocalization(); }
};

}  // namespace

TEST(LanguageEnum, ParsesNamesAndNumbersIgnoringCaseAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<LanguageEnum> expected;
    };
    // Surrounding white space and letter case are ignored, and a number counts only if it is a
    // language's value: "1001" is zht, "5" is nothing. A name has to match the enumerator's own
    // spelling in full.
    const Case cases[] = {
        {"zh", LanguageEnum::zh},      {"ZHT", LanguageEnum::zht},
        {" En\r\n", LanguageEnum::en}, {"unkonwn", LanguageEnum::unkonwn},
        {"1001", LanguageEnum::zht},   {"+30000", LanguageEnum::nl},
        {"0", LanguageEnum::unkonwn},  {"5", std::nullopt},
        {"unknown", std::nullopt},     {"", std::nullopt},
        {"zh,en", std::nullopt},       {"1000x", std::nullopt},
        {"99999999999", std::nullopt}, {"french", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TryParseLanguage(c.text), c.expected) << '"' << c.text << '"';
    for (LanguageEnum language : kAllLanguages) EXPECT_EQ(TryParseLanguage(LanguageName(language)), language);
}

TEST_F(LocalizationTest, SettingTheLanguageLogsInstallsCultureAndTellsListeners) {
    std::vector<std::pair<LanguageEnum, LanguageEnum>> changes;
    int id = Localization::AddLanguageChangedListener(
        [&](LanguageEnum from, LanguageEnum to) { changes.emplace_back(from, to); });
    eng::LogCapture log;

    Localization::Init(LanguageEnum::fr);
    EXPECT_EQ(GameClient::FormatGeneral(2.5), "2,5");
    Localization::SetLanguage(LanguageEnum::zht);
    // Setting the current language again is not filtered out; the listener hears zht to zht.
    Localization::SetLanguage(LanguageEnum::zht);
    Localization::RemoveLanguageChangedListener(id);
    // The listener is gone by now, so this change is missing from the recorded list, yet the
    // number format below still follows it.
    Localization::SetLanguage(LanguageEnum::en);

    EXPECT_TRUE(log.Contains("设置语言:fr"));
    EXPECT_TRUE(log.Contains("设置语言:zht"));
    using P = std::pair<LanguageEnum, LanguageEnum>;
    EXPECT_EQ(changes, (std::vector<P>{{LanguageEnum::unkonwn, LanguageEnum::fr},
                                       {LanguageEnum::fr, LanguageEnum::zht},
                                       {LanguageEnum::zht, LanguageEnum::zht}}));
    EXPECT_EQ(GameClient::NumberFormat::Current().decimalSeparator, ".");
}

TEST_F(LocalizationTest, PathsAndLanguageCodeFollowTheLanguage) {
    EXPECT_EQ(Localization::CurrentPath(), "");
    EXPECT_EQ(Localization::ConvertAssetPath("UI/MainBoard"), "UI/MainBoard");
    EXPECT_EQ(Localization::LanguageStr(), "en_US");

    Localization::SetLanguage(LanguageEnum::zh);
    EXPECT_EQ(Localization::ConvertAssetPath("UI/MainBoard"), "zh/UI/MainBoard");
    EXPECT_EQ(Localization::LanguageStr(), "zh_CN");
    Localization::SetLanguage(LanguageEnum::zht);
    EXPECT_EQ(Localization::LanguageStr(), "zh_TW");
    // kr has a path of its own, but its language code is the en_US default.
    Localization::SetLanguage(LanguageEnum::kr);
    EXPECT_EQ(Localization::CurrentPath(), "kr/");
    EXPECT_EQ(Localization::LanguageStr(), "en_US");
    EXPECT_EQ(Localization::LanguagePath().size(), kAllLanguages.size());
}

TEST_F(LocalizationTest, EachLanguageWritesNumbersWithItsCultureSeparators) {
    // Written as UTF-8 bytes: U+00A0 for Russian and the narrow U+202F for French, which look like
    // plain spaces but do not compare equal to one.
    const std::string nbsp = "\xC2\xA0", narrowNbsp = "\xE2\x80\xAF";
    struct Case {
        LanguageEnum language;
        const char* culture;
        std::string decimal, group;
    };
    const Case cases[] = {
        {LanguageEnum::en, "en-US", ".", ","},  {LanguageEnum::zh, "zh-CN", ".", ","},
        {LanguageEnum::zht, "zh-TW", ".", ","}, {LanguageEnum::fr, "fr-FR", ",", narrowNbsp},
        {LanguageEnum::de, "de-DE", ",", "."},  {LanguageEnum::ru, "ru-RU", ",", nbsp},
        {LanguageEnum::pt, "pt-PT", ",", "."},  {LanguageEnum::es, "es-ES", ",", "."},
        {LanguageEnum::it, "it-IT", ",", "."},  {LanguageEnum::nl, "nl-NL", ",", "."},
        {LanguageEnum::jp, "ja-JP", ".", ","},  {LanguageEnum::kr, "ko-KR", ".", ","},
        {LanguageEnum::vi, "vi-VN", ",", "."},  {LanguageEnum::unkonwn, "en-US", ".", ","},
    };
    for (const auto& c : cases) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::CurrentCulture().name, c.culture);
        const auto& format = GameClient::NumberFormat::Current();
        EXPECT_EQ(format.decimalSeparator, c.decimal) << c.culture;
        EXPECT_EQ(format.groupSeparator, c.group) << c.culture;
    }
    // Checked after the loop has set unkonwn: it used the en-US culture without having an entry of
    // its own in the table.
    EXPECT_FALSE(Localization::CultureInfos().contains(LanguageEnum::unkonwn));
}

TEST(SystemLanguage, LocaleTextsMapToLanguages) {
    struct Case {
        const char* locale;
        LanguageEnum expected;
    };
    // The language part must match as a whole, so "english" gives nothing, while encoding and @
    // suffixes are ignored. For Chinese the region or script decides: TW, HK, MO and Hant give
    // zht; CN, SG or no region give zh.
    const Case cases[] = {
        {"zh_CN.UTF-8", LanguageEnum::zh},  {"zh_SG", LanguageEnum::zh},
        {"zh", LanguageEnum::zh},           {"zh_TW.Big5", LanguageEnum::zht},
        {"zh_HK.UTF-8", LanguageEnum::zht}, {"zh_MO", LanguageEnum::zht},
        {"zh_Hant_TW", LanguageEnum::zht},  {"en_GB.UTF-8", LanguageEnum::en},
        {"en", LanguageEnum::en},           {"fr_CA", LanguageEnum::fr},
        {"vi_VN", LanguageEnum::vi},        {"ja_JP.eucJP", LanguageEnum::jp},
        {"ko_KR", LanguageEnum::kr},        {"de_AT@euro", LanguageEnum::de},
        {"ru_RU", LanguageEnum::ru},        {"pt_BR", LanguageEnum::pt},
        {"es_ES.UTF-8", LanguageEnum::es},  {"it_IT", LanguageEnum::it},
        {"nl_BE", LanguageEnum::nl},        {"C", LanguageEnum::unkonwn},
        {"C.UTF-8", LanguageEnum::unkonwn}, {"POSIX", LanguageEnum::unkonwn},
        {"sv_SE", LanguageEnum::unkonwn},   {"", LanguageEnum::unkonwn},
        {"english", LanguageEnum::unkonwn},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
}

TEST(SystemLanguage, LcAllThenLcMessagesThenLangFirstNonEmptyWins) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        const char* expected;
    };
    // An empty variable is passed over just like an unset one, and C is the answer when none has
    // text.
    const Case cases[] = {
        {"ja_JP.UTF-8", "de_DE", "fr_FR", "ja_JP.UTF-8"},
        {"", "de_DE", "fr_FR", "de_DE"},
        {std::nullopt, "", "fr_FR", "fr_FR"},
        {std::nullopt, std::nullopt, std::nullopt, "C"},
        {"", "", "", "C"},
    };
    for (const auto& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
        EXPECT_EQ(DeviceLocale(), c.expected);
    }
}

TEST_F(LocalizationTest, LanguageTxtDecidesOverTheDevice) {
    TempAssets assets;
    // File and environment disagree on purpose, so the result shows which one won; the white space
    // around zht is dropped.
    assets.Write("StreamingAssets/language.txt", " zht\n");
    ScopedEnv all("LC_ALL", "en_US.UTF-8");
    eng::LogCapture log;
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zht);
    EXPECT_TRUE(log.Contains("使用StreamingAsset中的语言:zht => zht"));
    EXPECT_FALSE(log.Contains("使用系统语言"));
}

TEST_F(LocalizationTest, WithoutLanguageTxtASpanishDeviceGivesSpanish) {
    // An asset folder without language.txt, so that one from the real assets cannot decide the
    // result.
    TempAssets assets;
    ScopedEnv all("LC_ALL", "es_ES.UTF-8");
    eng::LogCapture log;
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::es);
    EXPECT_TRUE(log.Contains("没有找到StreamingAsset中的语言,使用系统语言:es_ES.UTF-8 => es"));
}

TEST_F(LocalizationTest, LanguageTxtThatNamesNoLanguageFallsBackToTheDevice) {
    TempAssets assets;
    assets.Write("StreamingAssets/language.txt", "klingon");
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    eng::LogCapture log;
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::de);
    EXPECT_TRUE(log.Contains("klingon"));
    EXPECT_TRUE(log.Contains("使用系统语言:de_DE.UTF-8 => de"));
}

TEST_F(LocalizationTest, StartLanguageIsTheStoredOneElseAnOfferedSystemLanguageElseEnglish) {
    TempAssets assets;  // no language.txt
    struct Case {
        std::optional<std::string_view> stored;
        const char* locale;
        LanguageEnum expected;
    };
    // A stored text that names no usable language ("unkonwn", "0", "garbage" or empty) counts as
    // none. A system language is taken only if offered: fr_FR gives en, zh_TW gives zht. A stored
    // fr is kept all the same.
    const Case cases[] = {
        {std::nullopt, "fr_FR.UTF-8", LanguageEnum::en}, {std::nullopt, "zh_TW.UTF-8", LanguageEnum::zht},
        {"ZHT", "en_US.UTF-8", LanguageEnum::zht},       {"fr", "zh_CN.UTF-8", LanguageEnum::fr},
        {"unkonwn", "zh_CN.UTF-8", LanguageEnum::zh},    {"0", "C", LanguageEnum::en},
        {"garbage", "es_ES.UTF-8", LanguageEnum::en},    {"", "zh_SG", LanguageEnum::zh},
    };
    for (const auto& c : cases) {
        ScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(Localization::ChooseStartLanguage(c.stored), c.expected)
            << (c.stored ? *c.stored : "none") << " / " << c.locale;
    }
}
