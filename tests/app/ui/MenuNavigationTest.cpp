// The remote on the shipped screens: every control of every screen layout can be reached with the arrows
// and one is always focused; on the main menu the focus starts on the start button and moves the way the
// board is drawn; stacked dialogs close one per Back press, and the focus comes back to the button that
// opened a dialog; the main board asks to quit only on the release of a press it took itself.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/fs/Paths.h"
#include "engine/ui/UINavigation.h"
#include "game/screen/GameScreens.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "support/DailyScreenFixture.h"
#include "support/LocalizationFixtures.h"
#include "support/UiFixture.h"
#include "ui/LayoutFactory.h"
#include "ui/NodeSearch.h"
#include "ui/UIRegistry.h"
#include "ui/ads/DrawnAdPresenter.h"
#include "ui/collection/RegisterCollection.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/menu/MainBoard.h"
#include "ui/shop/RegisterShopSettings.h"
#include "ui/today/TodayBoardCard.h"

namespace {

using eng::NavDirection;
namespace L10n = KaloPlugin::Localization;

constexpr NavDirection kDirections[] = {NavDirection::Left, NavDirection::Right, NavDirection::Up,
                                        NavDirection::Down};

// Screen layouts built on a 540 x 960 canvas, each as the only thing the remote acts on.
class LayoutNavigationTest : public testsupport::UiFixture {
  protected:
    LayoutNavigationTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        L10n::Localization::Init(L10n::LanguageEnum::en);
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        KaloUI::RegisterUIBehaviours();
        GameClient::RegisterShopAndSettingsScreens();
        GameClient::RegisterCollectionScreens();
        GameClient::RegisterDailyScreens();
        GameClient::RegisterTodayScreens();
        GameClient::RegisterGameScreens();
        ui->Navigation().SetScopeSource(
            [this](std::vector<eng::Node*>& roots) { roots.push_back(screenNode); });
    }
    ~LayoutNavigationTest() override {
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    eng::Node& Build(const std::string& layout) {
        screenNode = KaloUI::MakeLayoutFactory(world)(layout, canvasNode);
        EXPECT_NE(screenNode, nullptr) << layout;
        Frames(60);  // the pop-in animations settle
        return *screenNode;
    }
    std::string Name(eng::Node* node) const { return node ? node->Name() : "-"; }
    // Where `direction` goes from the control `from`.
    std::string From(eng::Node& from, NavDirection direction) {
        eng::UINavigation& nav = ui->Navigation();
        EXPECT_TRUE(nav.Focus(from)) << from.Name();
        nav.Move(direction);
        return Name(nav.Current());
    }
    eng::Node& Control(const std::string& name) {
        for (eng::Node* node : ui->Navigation().Controls())
            if (node->Name() == name) return *node;
        ADD_FAILURE() << "no control " << name;
        return *screenNode;
    }

    std::vector<std::filesystem::path> savedAssets;
    eng::Node* screenNode = nullptr;
};

TEST_F(LayoutNavigationTest, EveryControlOfEveryScreenIsReachableAndOneIsAlwaysFocused) {
    struct Screen {
        const char* layout;
        size_t atLeast;                 // controls the player can see at once
        std::set<NavDirection> kept{};  // arrows the screen keeps for itself
    };
    const Screen screens[] = {
        {"UI/MainBoard", 12},
        {"UI/SettingBoard", 5},
        {"UI/LanguageBoard", 4},
        {"UI/RuleBoard", 1},
        {"UI/ShopDialog", 2},
        {"UI/AddCoinDialog", 1},
        {"UI/DailySignDialog", 2},
        {"UI/LuckyTurnDialog", 3},
        {"UI/LuckyTurnUpgradeDialog", 2},
        {"UI/CommonUnlockDialog", 2},
        {"UI/ResurrenceBoard", 3},
        {"UI/SkinBoard", 4, {NavDirection::Left, NavDirection::Right}},
        {"UI/SkillAndGiftBoard", 5},
        {"UI/SimulatedVideoAd", 1},
        {"UI/SimulatedInterstitialAd", 1},
        {"UI/TodayBoardCard", 2},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.layout);
        eng::Node& screen = Build(s.layout);
        eng::UINavigation& nav = ui->Navigation();
        const std::vector<eng::Node*> controls = nav.Controls();
        EXPECT_GE(controls.size(), s.atLeast);
        ASSERT_NE(nav.Current(), nullptr) << "nothing focused";

        std::set<eng::Node*> seen = {nav.Current()};
        std::vector<eng::Node*> todo = {nav.Current()};
        while (!todo.empty()) {
            eng::Node* at = todo.back();
            todo.pop_back();
            for (NavDirection d : kDirections) {
                if (s.kept.contains(d)) continue;
                ASSERT_TRUE(nav.Focus(*at));
                nav.Move(d);
                if (eng::Node* to = nav.Current(); to && seen.insert(to).second) todo.push_back(to);
            }
        }
        for (eng::Node* control : controls)
            EXPECT_TRUE(seen.contains(control)) << control->Name() << " cannot be reached";
        world.Destroy(&screen);
        Frames(1);
    }
}

TEST_F(LayoutNavigationTest, OnTheMainBoardTheFocusStartsOnStartAndMovesTheWayTheBoardIsDrawn) {
    Build("UI/MainBoard");
    eng::UINavigation& nav = ui->Navigation();
    EXPECT_EQ(Name(nav.Current()), "StartBtn");
    struct Move {
        const char* from;
        NavDirection direction;
        const char* to;
    };
    const Move moves[] = {
        {"StartBtn", NavDirection::Down, "TodayBtn"},
        {"TodayBtn", NavDirection::Down, "SkinsBtn"},
        {"TodayBtn", NavDirection::Up, "StartBtn"},
        {"StartBtn", NavDirection::Left, "LuckyTurnBtn"},
        {"StartBtn", NavDirection::Up, "AddCoinBtn"},
        {"AddDiamondBtn", NavDirection::Right, "SettingsBtn"},
        {"DailySignBtn", NavDirection::Down, "LuckyTurnBtn"},
        {"LuckyTurnBtn", NavDirection::Down, "CodeBtn"},
        {"LuckyTurnBtn", NavDirection::Right, "StartBtn"},
        {"AddCoinBtn", NavDirection::Right, "AddDiamondBtn"},
        {"SkillsBtn", NavDirection::Right, "RuleBtn"},
        {"RuleBtn", NavDirection::Right, "SkinsBtn"},
        {"SkinsBtn", NavDirection::Up, "TodayBtn"},
    };
    for (const Move& m : moves)
        EXPECT_EQ(From(Control(m.from), m.direction), m.to) << m.from << " " << static_cast<int>(m.direction);
}

// The real menu stack with the main board and the daily dialogs over it.
class MenuBackTest : public testsupport::DailyScreenFixture {
  protected:
    MenuBackTest() {
        GameClient::MainBoard::quit = [this] { ++quits; };
    }

    void Press(const char* key) {
        eng::Input::Main().InjectKey(key);
        Steps(2);
    }
    // Frames as the game runs them: input, the UI (navigation included), the scene.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Input::Main().BeginFrame();
            ui.Update();
            Frame(0.02);
        }
    }
    std::string Focused() const {
        eng::Node* node = ui.Navigation().Current();
        return node ? node->Name() : "-";
    }

    int quits = 0;
};

TEST_F(MenuBackTest, StackedDialogsCloseOnePerPressAndOnlyTheMainBoardQuitsOnTheRelease) {
    game.Start();  // a sign-in is due: the board opens the sign-in dialog over itself
    GameClient::MainBoard::Show(1);
    Steps(3);
    ASSERT_EQ(StackDepth(), 2u);
    GameClient::MainBoard::Ins()->OnLuckyTurnClick();
    Steps(3);
    ASSERT_EQ(StackDepth(), 3u);
    ASSERT_NE(GameClient::LuckyTurnDialog::Ins(), nullptr);

    Press("Escape");
    EXPECT_EQ(StackDepth(), 2u) << "the wheel only";
    EXPECT_EQ(GameClient::LuckyTurnDialog::Ins(), nullptr);
    Press("Escape");
    EXPECT_EQ(StackDepth(), 1u) << "the sign-in dialog only";
    EXPECT_EQ(quits, 0) << "the release of the press that uncovered the board is not the board's";
    Press("Escape");
    EXPECT_EQ(StackDepth(), 1u);
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuBackTest, TheFocusComesBackToTheButtonThatOpenedADialog) {
    game.Start(R"({"ModDailySign":{"LastSignTime":1710040000,"DayNum":2}})");  // signed today
    GameClient::MainBoard::Show(1);
    Steps(2);
    ASSERT_EQ(StackDepth(), 1u);
    EXPECT_EQ(Focused(), "StartBtn");
    // This stack has no canvas to fit it to a screen, so the arrows' geometry is not the game's here:
    // the focus is put on the button directly (the arrows on the real layout are tested above).
    eng::Node* wheel = KaloUI::FindDescendant(GameClient::MainBoard::Ins()->GetNode(), "LuckyTurnBtn");
    ASSERT_TRUE(wheel && ui.Navigation().Focus(*wheel));
    Press("Return");
    Steps(3);
    ASSERT_NE(GameClient::LuckyTurnDialog::Ins(), nullptr) << "OK pressed the focused button";
    EXPECT_NE(Focused(), "LuckyTurnBtn") << "the dialog has the focus";
    Press("Escape");
    EXPECT_EQ(StackDepth(), 1u);
    EXPECT_EQ(Focused(), "LuckyTurnBtn");
    EXPECT_EQ(quits, 0);
}

TEST_F(MenuBackTest, AnAdvertCardOverADialogTakesTheFocusAndTheFirstBackAndTheDialogTheNext) {
    game.Start();
    GameClient::MainBoard::Show(1);
    Steps(3);
    ASSERT_EQ(StackDepth(), 2u) << "the sign-in dialog over the board";
    eng::Node& cards = world.CreateNode("Cards");
    KaloUI::DrawnAdPresenter presenter{clock, [&cards] { return &cards; }};
    std::optional<bool> watched;
    presenter.Show(GameClient::AdKind::RewardedVideo, 5, [&](bool w) { watched = w; });
    Steps(1);
    ASSERT_NE(presenter.CardNode(GameClient::AdKind::RewardedVideo), nullptr);
    eng::Node* focused = ui.Navigation().Current();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->IsChildOf(*presenter.CardNode(GameClient::AdKind::RewardedVideo)))
        << "the card's close button has the focus";

    Press("Escape");
    EXPECT_EQ(watched, std::optional<bool>(false)) << "closed early: not watched";
    EXPECT_FALSE(presenter.IsShowing(GameClient::AdKind::RewardedVideo));
    EXPECT_EQ(StackDepth(), 2u) << "the dialog below heard nothing";
    Press("Escape");
    EXPECT_EQ(StackDepth(), 1u);
    EXPECT_EQ(quits, 0);
}

}  // namespace
