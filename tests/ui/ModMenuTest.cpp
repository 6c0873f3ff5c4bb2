/*
 * Drives the ModMenu start-up step frame by frame against temporary text assets and checks what it
 * did and in which order. The fixture replaces the menu's static hooks, so the update check,
 * leaderboard, client start and first screen only add a line to a journal. The client it hands out
 * carries a module that parks its completion callback, which lets a test stop start-up halfway and
 * finish it by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "support/LocalizationFixtures.h"
#include "support/SceneFixture.h"
#include "ui/ModMenu.h"

using testing::ElementsAre;
namespace L10n = KaloPlugin::Localization;
using KaloPlugin::Security::PlayerPrefsAES;

namespace {

// A module that finishes its Init at once or when the test says so.
struct StepModule : GameClient::StatelessModule {
    // With a null hold Init completes inside the call; otherwise the callback waits there and
    // start-up stays unfinished until the test runs it.
    explicit StepModule(std::function<void()>* hold) : hold(hold) {}
    void Init(GameClient::JsonLiteDB&, const GameClient::JObjectPtr&, std::function<void()> done) override {
        if (hold)
            *hold = std::move(done);
        else
            done();
    }
    std::function<void()>* hold;
};

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ModMenuTest : public testsupport::SceneFixture {
  protected:
    ModMenuTest() {
        assets.Write("Resources/AESKey.json",
                     ReadFile(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/AESKey.json"));
        for (const char* lang : {"zh", "zht", "en"}) {
            // Each text ends in its language code, such as "coins-zht", so a check on the text
            // also shows which folder it came from.
            assets.Write(std::string("Resources/") + lang + "/ScriptText.json",
                         std::string(R"({"U_LACKCOIN": "coins-)") + lang + "\"}");
            assets.Write(std::string("Resources/") + lang + "/UIPrefabText.json",
                         std::string(R"({"Layout_Key": "layout-)") + lang + "\"}");
        }
        // Comes after the key file is written and before a test stores an encrypted preference.
        PlayerPrefsAES::ReloadCipherKey();
        // The hooks are static and capture this fixture, so each new fixture sets them again.
        KaloUI::ModMenu::MakeClient = [this]() -> GameClient::Client& {
            GameClient::Client& client = GameClient::Client::Create();
            client.AddModuleForTest(std::make_unique<StepModule>(&hold));
            return client;
        };
        KaloUI::ModMenu::InitUpdateCheck = [this](int) { journal.push_back("update check"); };
        KaloUI::ModMenu::InitLeaderboard = [this] { journal.push_back("leaderboard"); };
        KaloUI::ModMenu::ClientStarted = [this] { journal.push_back("client started"); };
        KaloUI::ModMenu::OpenFirstScreen = [this] { journal.push_back("main board"); };
    }
    ~ModMenuTest() override {
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        // Removes the stored language, so that a test that expects none does not inherit "ZHT".
        eng::Preferences::Main().DeleteKey(PlayerPrefsAES::StoredKey(KaloPlugin::Data::PrefKeys::kLanguage));
        l10n_test::ResetLocalization();
    }

    l10n_test::TempAssets assets;
    std::vector<std::string> journal;
    std::function<void()> hold;
};

TEST_F(ModMenuTest, StartStepChoosesTheStoredLanguageLoadsTextsAndOpensTheMenuOnceTheClientIsReady) {
    // Must be stored before the first frame, since that is when the menu picks its language.
    PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, "ZHT");
    eng::LogCapture capture;
    eng::Node& node = world.CreateNode("ModMenu");
    node.AddBehaviour<KaloUI::ModMenu>();
    ASSERT_NE(KaloUI::ModMenu::Ins(), nullptr);

    Frame();  // Start: language, texts, client, update check, Init
    EXPECT_EQ(L10n::Localization::Language(), L10n::LanguageEnum::zht);
    EXPECT_EQ(L10n::LocalizedUtil::T("U_LACKCOIN"), "coins-zht");
    EXPECT_EQ(L10n::LocalizedUtil::T("Layout_Key"), "layout-zht");
    ASSERT_NE(GameClient::Client::Ins(), nullptr);
    EXPECT_THAT(journal, ElementsAre("update check"));

    Frame();  // the client's start-up waits one frame, then its module holds it
    EXPECT_THAT(journal, ElementsAre("update check"));
    // An empty hold would mean that Init never reached the module, and calling it would throw.
    ASSERT_TRUE(hold);
    // The three remaining journal lines appear inside this call, without another frame.
    hold();
    EXPECT_THAT(journal, ElementsAre("update check", "leaderboard", "client started", "main board"));
    EXPECT_TRUE(GameClient::Client::IsInited());
    EXPECT_LT(capture.IndexOf("客户端开始初始化"), capture.IndexOf("[客户端]初始化完成"));

    node.Destroy();
    Frame();
    EXPECT_EQ(KaloUI::ModMenu::Ins(), nullptr);
    EXPECT_TRUE(L10n::LocalizedDict::Instance().Dict().empty());  // a restart reloads them
}

TEST_F(ModMenuTest, WithoutAStoredLanguageAFrenchDeviceStartsInEnglish) {
    // LC_ALL and LC_MESSAGES would override LANG, so they are unset and only the French value
    // counts.
    l10n_test::ScopedEnv lang("LANG", "fr_FR.UTF-8"), all("LC_ALL", std::nullopt),
        messages("LC_MESSAGES", std::nullopt), language("LANGUAGE", std::nullopt);
    world.CreateNode("ModMenu").AddBehaviour<KaloUI::ModMenu>();
    Frame();
    EXPECT_EQ(L10n::Localization::Language(), L10n::LanguageEnum::en);
    EXPECT_EQ(L10n::LocalizedUtil::T("U_LACKCOIN"), "coins-en");
}

}  // namespace
