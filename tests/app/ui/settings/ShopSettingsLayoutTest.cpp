// The layouts of the shop, currency and settings screens: each parses without a warning, every text key
// has a text in zh, zht and en, and each screen opens from its entry without a binding problem logged.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutTemplate.h"
#include "support/ShopSettingsFixture.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/RuleBoard.h"
#include "ui/settings/SettingBoard.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/ShopDialog.h"

namespace {

namespace Json = KaloPlugin::Data::Json;

// The file is read in binary, so the bytes arrive unchanged. A file that cannot be opened gives an
// empty string and no failure here; it is up to the caller's checks to notice it.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShopSettingsLayoutTest, EveryLayoutParsesCleanlyAndEveryKeyHasTextInEveryLanguage) {
    // The raw string needs its own delimiter "re" because the pattern contains a quote right after
    // a bracket, which would end a plain raw string early. Group 1 is the key alone: "key":
    // "U_GAINCOIN" yields U_GAINCOIN.
    static const std::regex keyItem(R"re("key"\s*:\s*"([^"]+)")re");
    for (const char* name :
         {"UI/ShopDialog", "UI/CoinItem", "UI/AddCoinDialog", "UI/DtoCItem", "UI/SettingBoard",
          "UI/LanguageBoard", "UI/RuleBoard", "Effect/Eff_Coin", "Effect/Eff_Diamond"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadAsset(std::string(name) + ".json");
        auto layout = eng::LayoutTemplate::Parse(text, name);
        EXPECT_TRUE(layout->Ok()) << layout->Error();
        // front() is evaluated only when the expectation fails, that is when there is at least one
        // warning, so it never runs on an empty list.
        EXPECT_TRUE(layout->Warnings().empty()) << layout->Warnings().front();
        // The raw text is searched instead of the parsed layout, so a key is found at any depth of
        // nesting. The matches point into text, which therefore has to outlive the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), keyItem); it != std::sregex_iterator();
             ++it) {
            const std::string key = (*it)[1];
            for (const char* lang : {"zh", "zht", "en"}) {
                auto script = Json::JObject::Parse(ReadAsset(std::string(lang) + "/ScriptText.json"));
                auto prefab = Json::JObject::Parse(ReadAsset(std::string(lang) + "/UIPrefabText.json"));
                // One of the two tables of a language is enough. A key present in zh and missing
                // in en fails for en alone, and the message names both language and key.
                EXPECT_TRUE(script->Contains(key) || prefab->Contains(key)) << lang << " " << key;
            }
        }
    }
}

class ShopSettingsOpenTest : public testsupport::ShopSettingsFixture {};

TEST_F(ShopSettingsOpenTest, EachScreenOpensFromItsEntryWithoutABindingProblem) {
    // The lambdas capture nothing, so they convert to plain function pointers.
    const std::pair<const char*, void (*)()> entries[] = {
        {"UI/ShopDialog", [] { GameClient::ShopDialog::Show(true, {}); }},
        {"UI/AddCoinDialog", [] { GameClient::AddCoinDialog::Show(); }},
        {"UI/SettingBoard", [] { GameClient::SettingBoard::Show(); }},
        {"UI/LanguageBoard", [] { GameClient::LanguageBoard::Show(); }},
        {"UI/RuleBoard", [] { GameClient::RuleBoard::Show({}); }},
    };
    for (const auto& [name, show] : entries) {
        SCOPED_TRACE(name);
        // The capture starts before the screen opens and is new in each round, so the lines
        // checked below belong to this screen.
        eng::LogCapture capture;
        show();
        // Two frames run first, so problems logged by the first updates are caught along with
        // those from opening.
        Frames(2, 0.05);
        // Only the last entry is compared, because a group can begin with a backdrop such as
        // UI/AlphaBlack.
        EXPECT_EQ(TopGroup().back(), name);
        for (const std::string& line : capture.Lines())
            EXPECT_FALSE(line.starts_with("ERROR") || line.starts_with("WARN")) << line;
        // The screen is closed before the next round; otherwise the following screens would pile
        // up on top of it.
        menu->Back(true);
        Frame(0.05);
    }
}

}  // namespace
