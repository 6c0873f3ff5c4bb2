/*
 * Checks the shipped menu layouts and the main board built from them, from raw JSON up to a
 * running scene. The fixture points asset lookup at the test assets, loads the English texts and
 * wires the screens; its helpers then reach controls by node path below the current main board.
 * The tests widen step by step: layout files read as text, a small inline layout, the board on a
 * bare menu stack with lambdas in its seams, and last the whole menu scene. Asset directories,
 * texts, board and client are reached through statics, so the destructor puts them back for the
 * next test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/AppWiring.h"
#include "client/Client.h"
#include "client/Utility.h"
#include "data/json/Json.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "support/LocalizationFixtures.h"
#include "support/SceneFixture.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"
#include "ui/ModTip.h"
#include "ui/ScreenFit.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIRegistry.h"
#include "ui/menu/MainBoard.h"

namespace L10n = KaloPlugin::Localization;
namespace Json = KaloPlugin::Data::Json;
using GameClient::MainBoard;

namespace {

// Paths below Resources, without the ".json" that the first test appends. A layout missing from
// this list is not looked at by that test.
const char* const kLayouts[] = {
    "UI/AlphaBlack", "UI/Black",           "UI/CommonTip",       "UI/WaitTip",
    "UI/MainBoard",  "UI/DailySignDialog", "UI/LuckyTurnDialog", "UI/LuckyTurnUpgradeDialog"};

// Reads the bytes unchanged, straight from the test assets and not through eng::Paths. A file that
// can't be opened gives an empty string and no error here, so the caller's parse is the first to
// see it.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped assets, English texts, the UI behaviours registered, a UI system that localizes keyed texts.
class MenuLayoutTest : public testsupport::SceneFixture {
  protected:
    // The old directories are copied in the initializer list, before the body replaces them. The
    // language is set before the two text tables are loaded.
    MenuLayoutTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        L10n::Localization::Init(L10n::LanguageEnum::en);
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        ui.SetLocalizer([](std::string_view key) { return L10n::LocalizedUtil::T(key); });
        KaloUI::RegisterUIBehaviours();
        GameApp::WireScreens(world);  // the game's own services; tests replace those they watch
    }
    // This body runs before the members and the base are destroyed, so the board's group and the
    // client go while the world still exists. The group sits in a static and would otherwise
    // outlive the test.
    ~MenuLayoutTest() override {
        MainBoard::uiGroup.reset();
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }
    // Paths start below the board's root node. Without a board the result is null, which lets the
    // two helpers below be called after the board has closed.
    eng::Node* Find(const std::string& path) const {
        return MainBoard::Ins() ? MainBoard::Ins()->GetNode().Find(path) : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        eng::Node* node = Find(path);
        auto* text = node ? node->GetBehaviour<eng::UIText>() : nullptr;
        return text ? text->Text() : "<none>";
    }
    // False when the board, the node or its button is missing, and also when the button itself
    // turns the click down.
    bool Click(const std::string& path) {
        eng::Node* node = Find(path);
        auto* button = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
        return button && button->Click();
    }

    std::vector<std::filesystem::path> savedAssets;
    // Built on the inherited world, which exists by then because the base is constructed before
    // the members.
    eng::UISystem ui{world};
};

TEST_F(MenuLayoutTest, EveryLayoutParsesCleanlyAndEveryTextKeyHasTextInEveryLanguage) {
    // Works on the raw text, so keys are found at any depth. The "re" delimiter is needed because
    // the pattern itself contains a bracket followed by a quote. For "key": "U_PAY" the first
    // group is U_PAY; an empty value does not match.
    static const std::regex keyItem(R"re("key"\s*:\s*"([^"]+)")re");
    for (const char* name : kLayouts) {
        // Must be a named string: the regex iterator keeps positions inside it for the whole loop.
        std::string text = ReadAsset(std::string(name) + ".json");
        auto layout = eng::LayoutTemplate::Parse(text, name);
        EXPECT_TRUE(layout->Ok()) << name << ": " << layout->Error();
        // The message part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(layout->Warnings().empty()) << name << ": " << layout->Warnings().front();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), keyItem); it != std::sregex_iterator();
             ++it) {
            const std::string key = (*it)[1];
            for (const char* lang : {"zh", "zht", "en"}) {
                auto script = Json::JObject::Parse(ReadAsset(std::string(lang) + "/ScriptText.json"));
                auto prefab = Json::JObject::Parse(ReadAsset(std::string(lang) + "/UIPrefabText.json"));
                // A key may live in either table; one hit per language is enough.
                EXPECT_TRUE(script->Contains(key) || prefab->Contains(key))
                    << name << " " << lang << " " << key;
            }
        }
    }
}

TEST_F(MenuLayoutTest, TextHelperAndShowByLangApplyTheirLayoutSettings) {
    // With English active, Label's key replaces its typed text. ZhOnly lists other languages with
    // show true, so it is hidden. Switch matches "EN" despite the capitals and applies show false
    // to its target ZhOnly2, while Switch itself stays active.
    auto layout = eng::LayoutTemplate::Parse(R"({"name": "Box", "children": [
        {"name": "Label", "components": [{"type": "Text", "text": "typed"},
                                         {"type": "TextHelper", "Key": "U_LACKCOIN", "OriginStringValue": "typed"}]},
        {"name": "ZhOnly", "components": [{"type": "ShowByLang", "langs": ["zh", 1001], "show": true}]},
        {"name": "Switch", "components": [{"type": "ShowByLang", "langs": ["EN"], "show": false,
                                           "Targets": ["/ZhOnly2"]}]},
        {"name": "ZhOnly2"}]})",
                                             "Box");
    ASSERT_TRUE(layout->Ok()) << layout->Error();
    eng::Node& box = layout->Instantiate(world, nullptr);
    EXPECT_EQ(box.Find("Label")->GetBehaviour<eng::UIText>()->Text(), L10n::LocalizedUtil::T("U_LACKCOIN"));
    EXPECT_FALSE(box.Find("ZhOnly")->ActiveSelf());  // English now
    EXPECT_FALSE(box.Find("ZhOnly2")->ActiveSelf());
    EXPECT_TRUE(box.Find("Switch")->ActiveSelf());
}

TEST_F(MenuLayoutTest, TheMainBoardShowsTheCountsAndItsButtonsGoThroughTheirSeams) {
    // The menu has to exist before Show, since the board's page is put on its stack.
    eng::Node& menuNode = world.CreateNode("ModMenu");
    KaloUI::ModMenu& menu = menuNode.AddBehaviour<KaloUI::ModMenu>();
    // Two different numbers, so that swapped coin and diamond texts would be noticed.
    MainBoard::coinCount = [] { return int64_t{1234}; };
    MainBoard::diamondCount = [] { return int64_t{56}; };
    std::vector<std::string> opened;
    // Both seams append to one list, so the check below covers the order of the clicks across
    // them, but not which of the two a button used.
    MainBoard::openScreen = [&](std::string screen) { opened.push_back(screen); };
    MainBoard::openBoard = [&](std::string board, std::function<void()>) { opened.push_back(board); };

    // Starts before Show, so that if no board appears the last log line can explain the failure.
    eng::LogCapture capture;
    KaloUI::UIGroupRef group = MainBoard::Show(1);
    ASSERT_NE(MainBoard::Ins(), nullptr) << (capture.Lines().empty() ? "" : capture.Lines().back());
    EXPECT_EQ(MainBoard::uiGroup, group);
    EXPECT_EQ(menu.Pages().size(), 1u);
    EXPECT_EQ(MainBoard::Ins()->PageID(), 1);
    EXPECT_EQ(TextAt("Top/Coin/CoinText"), "1234");
    EXPECT_EQ(TextAt("Top/Diamond/DiamondText"), "56");
    EXPECT_EQ(TextAt("Content/StartBtn/Text"), L10n::LocalizedUtil::T("MainBoard_Content_StartBtn_Text_1"));
    EXPECT_EQ(TextAt("Content/Title"), "Gap Rush");

    for (const char* button : {"Top/SettingsBtn", "Bottom/ShopBtn", "Bottom/SkinsBtn", "Bottom/SkillsBtn"})
        EXPECT_TRUE(Click(button)) << button;
    EXPECT_THAT(opened, testing::ElementsAre("UI/SettingBoard", "UI/ShopDialog", "UI/SkinBoard",
                                             "UI/SkillAndGiftBoard"));

    int started = 0;
    // One click both runs this callback and takes the board off the stack, after which Find
    // returns null.
    MainBoard::onStart = [&] { ++started; };
    EXPECT_TRUE(Click("Content/StartBtn"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(MainBoard::Ins(), nullptr);  // gone back, destroyed
    EXPECT_TRUE(menu.Pages().empty());
}

TEST_F(MenuLayoutTest, TheMenuSceneStartsTheClientAndOpensTheMainBoard) {
    // The client gets a single stateless module here in place of the game's own set.
    KaloUI::ModMenu::MakeClient = []() -> GameClient::Client& {
        GameClient::Client& client = GameClient::Client::Create();
        client.AddModuleForTest(std::make_unique<GameClient::StatelessModule>());
        return client;
    };
    KaloUI::ModMenu::OpenFirstScreen = [] { MainBoard::Show(1); };
    L10n::LocalizedDict::Instance().UnLoad();  // the start step loads them itself
    world.RegisterScene("Menu", KaloUI::BuildMenuScene);
    ASSERT_TRUE(world.LoadScene("Menu"));
    Frame();
    ASSERT_NE(KaloUI::ModMenu::Ins(), nullptr);
    ASSERT_NE(KaloUI::ModTip::Ins(), nullptr);
    ASSERT_NE(GameClient::Black::Ins(), nullptr);
    ASSERT_NE(GameClient::WaitTip::Ins(), nullptr);
    // Both exist from the start but stay inactive: being reachable through Ins() does not mean
    // being visible.
    EXPECT_FALSE(GameClient::Black::Ins()->GetNode().ActiveSelf());
    EXPECT_FALSE(GameClient::WaitTip::Ins()->GetNode().ActiveSelf());
    EXPECT_NE(KaloUI::ScreenFit::Ins(), nullptr);
    EXPECT_NE(GameClient::Utility::Ins(), nullptr);
    // The first screen is expected only after these further frames, not right after the scene is
    // built.
    Frames(2);
    ASSERT_NE(MainBoard::Ins(), nullptr);
    EXPECT_EQ(TextAt("Top/Coin/CoinText"), "0");

    GameClient::CommonTip::Show("hello");
    ASSERT_NE(GameClient::CommonTip::Ins(), nullptr);
    EXPECT_EQ(GameClient::CommonTip::Ins()->GetNode().Find("Bg/Text")->GetBehaviour<eng::UIText>()->Text(),
              "hello");
    // The tip layer draws above the screens.
    auto list = world.CollectDrawList();
    // Position in the draw list, where a later entry is drawn over an earlier one; -1 when the
    // node is not drawn.
    auto indexOf = [&](const eng::Node* node) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].node == node) return static_cast<int>(i);
        return -1;
    };
    int tip = indexOf(GameClient::CommonTip::Ins()->GetNode().Find("Bg"));
    int board = indexOf(Find("Background"));
    // Without this, a board that is not drawn (-1) would let a tip at index 0 pass. With it, a tip
    // above the board must itself be in the list.
    ASSERT_GE(board, 0);
    EXPECT_GT(tip, board);
}

}  // namespace
