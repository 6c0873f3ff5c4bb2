// The language board: which item it marks (stored "lang", else the localization, else the system
// language, else English), and a choice stored, saved and followed by a restart.
#include <gtest/gtest.h>

#include <optional>

#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "data/save/SaveStore.h"
#include "engine/prefs/Preferences.h"
#include "localization/Localization.h"
#include "support/LocalizationFixtures.h"
#include "support/ShopSettingsFixture.h"
#include "ui/ModMenu.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/LanguageItem.h"

namespace {

namespace L10n = KaloPlugin::Localization;
using GameClient::LanguageBoard;
using KaloPlugin::Security::PlayerPrefsAES;

class LanguageBoardTest : public testsupport::ShopSettingsFixture {
  protected:
    // Indexes of the items whose check mark shows.
    std::vector<int> Marked() const {
        std::vector<int> marked;
        // The board offers three items: zh at 0, zht at 1 and en at 2. Returning a list tells a
        // board with no mark, or with two, from a correct one.
        for (int i = 0; i < 3; ++i)
            if (ActiveAt("LanguageBoard", "Content/Item" + std::to_string(i) + "/Check")) marked.push_back(i);
        return marked;
    }
};

TEST_F(LanguageBoardTest, MarksTheLanguageInUse) {
    struct Case {
        std::optional<std::string> stored;
        L10n::LanguageEnum current;
        const char* locale;
        std::vector<int> marked;
    };
    // A row switches off the sources ahead of the one it tests: nonsense names no language, so the
    // localization's zh wins, and with unkonwn the locale decides. A recognised language without
    // an item, such as French, marks nothing and does not fall through to English.
    const Case cases[] = {
        {"ZHT", L10n::LanguageEnum::en, "en_US.UTF-8", {1}},  // stored, any letter case
        {"zh", L10n::LanguageEnum::en, "en_US.UTF-8", {0}},
        {std::nullopt, L10n::LanguageEnum::en, "zh_CN.UTF-8", {2}},  // the localization's
        {"nonsense", L10n::LanguageEnum::zh, "C", {0}},
        {std::nullopt, L10n::LanguageEnum::unkonwn, "zh_TW.UTF-8", {1}},  // the system's
        {std::nullopt, L10n::LanguageEnum::unkonwn, "fr_FR.UTF-8", {}},   // French: not offered
        {std::nullopt, L10n::LanguageEnum::unkonwn, "C", {2}},            // nothing known: English
        {"fr", L10n::LanguageEnum::en, "C", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.value_or("<none>") << " " << c.locale);
        // The preference lasts from case to case, so a case without a stored value must delete it.
        if (c.stored)
            PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, *c.stored);
        else
            eng::Preferences::Main().DeleteKey(
                PlayerPrefsAES::StoredKey(KaloPlugin::Data::PrefKeys::kLanguage));
        L10n::Localization::SetLanguage(c.current);
        // On POSIX systems LC_ALL outranks the other locale variables, so it decides the system
        // language here. The guard is declared before Show and lives to the end of the round.
        l10n_test::ScopedEnv all("LC_ALL", c.locale);
        LanguageBoard::Show();
        EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/LanguageBoard"}));
        EXPECT_EQ(Marked(), c.marked);
        ASSERT_TRUE(Click("LanguageBoard", "Content/CloseBtn"));
        ASSERT_EQ(GroupCount(), 0u);
    }
}

TEST_F(LanguageBoardTest, ChoosingStoresTheNameSavesAndRestartsTheGame) {
    std::vector<std::string> loaded;
    // The scene loader is replaced so that the restart is recorded and not carried out.
    GameClient::Client::loadScene = [&](const std::string& scene) { loaded.push_back(scene); };
    // A French locale with an unknown localization language gives a start without a mark, so the
    // en found later comes from the click.
    l10n_test::ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    L10n::Localization::SetLanguage(L10n::LanguageEnum::unkonwn);
    progress.Game().AddCoin(77);  // not saved yet
    LanguageBoard::Show();
    EXPECT_TRUE(Marked().empty());

    ASSERT_TRUE(Click("LanguageBoard", "Content/Item2"));
    EXPECT_EQ(PlayerPrefsAES::GetString(KaloPlugin::Data::PrefKeys::kLanguage), "en");
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    // The 77 coins existed in memory alone, so finding them in the save text shows that the choice
    // also saved the game.
    EXPECT_NE(KaloPlugin::Data::SaveStore::ReadSaveText().find("\"Coin\":77"), std::string::npos);
    // The stored choice is what the next start reads.
    EXPECT_EQ(L10n::Localization::ChooseStartLanguage(PlayerPrefsAES::GetString("lang")),
              L10n::LanguageEnum::en);
}

TEST_F(LanguageBoardTest, EachItemStoresItsOwnName) {
    GameClient::Client::loadScene = [](const std::string&) {};
    const char* names[] = {"zh", "zht", "en"};
    for (int i = 0; i < 3; ++i) {
        LanguageBoard::Show();
        ASSERT_TRUE(Click("LanguageBoard", "Content/Item" + std::to_string(i)));
        EXPECT_EQ(PlayerPrefsAES::GetString("lang"), names[i]);
        // With the scene load stubbed out the board stays open after a choice, so it is closed
        // before the next round.
        menu->Back(true);
    }
}

}  // namespace
