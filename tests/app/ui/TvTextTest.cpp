// On a TV box no text tells the player to tap: every text a screen layout names, and every random tip, reads
// in its remote wording in TV mode, in all three languages; outside TV mode the touch wording stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "app/ClientModules.h"
#include "client/Client.h"
#include "engine/fs/Paths.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "localization/TvText.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "ui/settings/RuleBoard.h"

namespace {

namespace L10n = KaloPlugin::Localization;
using nlohmann::json;

// A missing or malformed file makes the parse throw, which fails the test at once instead of
// leaving it with no texts to check.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// English words need a boundary only in front, so "Tap" and "tapping" match but "untouched" does
// not. Chinese has no such boundaries, so those words are matched anywhere in the text.
bool SpeaksOfTouch(const std::string& text) {
    static const std::regex touch(R"((\btap|\btouch|\bclick|点击|點擊|触摸|觸摸|轻触|輕觸|点按|點按))",
                                  std::regex::icase);
    return std::regex_search(text, touch);
}

// Walks objects and arrays to any depth and gathers the string stored under each "key" member. A
// "key" of another type is not gathered but is still walked into. The set folds together keys used
// by several layouts.
void CollectKeys(const json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (auto key = node.find("key"); key != node.end() && key->is_string())
            keys.insert(key->get<std::string>());
        for (const auto& [name, value] : node.items()) CollectKeys(value, keys);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectKeys(value, keys);
    }
}

// Each test runs once per language; the parameter picks the texts loaded in the constructor.
class TvTextTest : public testing::TestWithParam<L10n::LanguageEnum> {
  protected:
    TvTextTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        L10n::Localization::Init(GetParam());
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        // Has to be set before Create, so that the new client gets the game's modules.
        GameClient::Client::registerModules = GameApp::RegisterGameModules;
        GameClient::Client::Create();
    }
    ~TvTextTest() override {
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }
    // Needs the client made by the constructor. It changes the live configuration, so a test can
    // switch modes halfway and look the same key up again.
    void SetTvMode(bool on) { GameClient::Client::Ins()->Config.TVMode = on; }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
};

TEST_P(TvTextTest, NoLayoutTextAndNoTipSpeaksOfTapsInTvMode) {
    const std::filesystem::path resources = std::filesystem::path(GAPRUSH_TEST_ASSETS) / "Resources";
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::directory_iterator(resources / "UI"))
        if (entry.path().extension() == ".json") CollectKeys(ReadJson(entry.path()), keys);
    // The rule board puts its own remote texts over these two.
    const std::set<std::string> replacedByTheirScreen = {"U_RULEINSTRUCTION", "U_BLUEBLOCK"};

    SetTvMode(true);
    // Counts the plain texts that do mention touch. Were the key set empty or the pattern broken,
    // the checks below would pass for nothing; the final count above zero rules that out.
    size_t touchTexts = 0;
    for (const std::string& key : keys) {
        if (replacedByTheirScreen.contains(key)) continue;
        const std::string plain = L10n::LocalizedUtil::T(key);
        // The ordinary text is counted, while the remote wording is what gets checked.
        if (SpeaksOfTouch(plain)) ++touchTexts;
        EXPECT_FALSE(SpeaksOfTouch(KaloUI::TvText::T(key))) << key;
    }
    // The two keys skipped above are covered here through the texts the rule board shows in their
    // place.
    EXPECT_FALSE(SpeaksOfTouch(L10n::LocalizedUtil::T(GameClient::RuleBoard::kTvRulesKey)));
    EXPECT_FALSE(SpeaksOfTouch(L10n::LocalizedUtil::T(GameClient::RuleBoard::kTvBlueRowKey)));

    const json tips = ReadJson(resources / "Data.json")["RandomTip"]["Values"];
    // Column 0 of a tip row is its number, and the texts follow as zh, zht, en. In English, a row
    // numbered 7 is read from row[3] and has the key "RandomTip_7".
    const size_t column = GetParam() == L10n::LanguageEnum::zh    ? 1
                          : GetParam() == L10n::LanguageEnum::zht ? 2
                                                                  : 3;
    for (const json& row : tips) {
        const std::string key = "RandomTip_" + std::to_string(row[0].get<int>());
        // A tip that never mentions touch needs no second wording. For the others, KeyFor handing
        // back the same key means that no remote text exists.
        if (!SpeaksOfTouch(row[column].get<std::string>())) continue;
        ++touchTexts;
        ASSERT_NE(KaloUI::TvText::KeyFor(key), key) << key << " has no remote wording";
        EXPECT_FALSE(SpeaksOfTouch(KaloUI::TvText::T(key))) << key;
    }
    EXPECT_GT(touchTexts, 0u) << "the check looks at texts that do speak of taps";

    // With the mode off, both the text and the key must come back unchanged.
    SetTvMode(false);
    EXPECT_EQ(KaloUI::TvText::T("GamePanel_FingerSlide_TipText"),
              L10n::LocalizedUtil::T("GamePanel_FingerSlide_TipText"));
    EXPECT_EQ(KaloUI::TvText::KeyFor("RandomTip_0"), "RandomTip_0");
}

INSTANTIATE_TEST_SUITE_P(Languages, TvTextTest,
                         testing::Values(L10n::LanguageEnum::zh, L10n::LanguageEnum::zht,
                                         L10n::LanguageEnum::en),
                         [](const auto& info) { return std::string(L10n::LanguageName(info.param)); });

}  // namespace
