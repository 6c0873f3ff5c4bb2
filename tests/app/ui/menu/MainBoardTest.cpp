/*
 * Checks the main menu board through its texts, sprites, red dots and buttons. The board reaches
 * other screens and the sound through static function slots on MainBoard, such as openBoard and
 * openScreen; tests put recording lambdas there and compare what a click or an opening sent out.
 * Open loads a save and shows the board, so state the board should open with is set before it is
 * shown, and later changes need a callback, a timer run or a frame to appear. A save without a
 * sign-in brings up the sign-in dialog on top, which a test must expect or close first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/RequiredService.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/time/Clock.h"
#include "engine/ui/UIImage.h"
#include "progress/common/CommonDefine.h"
#include "support/DailyScreenFixture.h"
#include "ui/daily/CommonRedPoint.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/menu/BottomItem.h"
#include "ui/menu/MainBoard.h"

namespace {

using GameClient::BottomItem;
using GameClient::CommonDefine;
using GameClient::DailySignDialog;
using GameClient::LuckyTurnDialog;
using GameClient::MainBoard;
using testsupport::kDay;
using testsupport::kNoonMarch10;
namespace L10n = KaloPlugin::Localization;

// Signed earlier today, so the board opens without the sign-in dialog.
const char* const kSignedToday = R"({"ModDailySign":{"LastSignTime":1710040000,"DayNum":2}})";

class MainBoardTest : public testsupport::DailyScreenFixture {
  protected:
    MainBoard& Open(const std::string& save = kSignedToday) {
        game.Start(save);
        MainBoard::Show(1);
        EXPECT_NE(MainBoard::Ins(), nullptr);
        return *MainBoard::Ins();
    }
    const eng::Node& Board() const { return MainBoard::Ins()->GetNode(); }
    std::string SpriteAt(const std::string& path) const {
        eng::Node* node = Board().Find(path);
        auto* image = node ? node->GetBehaviour<eng::UIImage>() : nullptr;
        return image ? image->SpriteName() : "<none>";
    }
    std::string SkinTitle() const { return SpriteAt("Bottom/SkinsBtn/Title"); }
};

TEST_F(MainBoardTest, ShowsTheBalancesAndOpensTheSignInDialogByItselfWhenARewardWaits) {
    game.Start();
    game.Game().SetCoin(1234);
    game.Game().SetDiamond(56);
    KaloUI::UIGroupRef group = MainBoard::Show(1);
    EXPECT_EQ(MainBoard::uiGroup, group);
    EXPECT_EQ(MainBoard::Ins()->PageID(), 1);
    EXPECT_EQ(TextAt(Board(), "Top/Coin/CoinText"), "1234");
    EXPECT_EQ(TextAt(Board(), "Top/Diamond/DiamondText"), "56");
    ASSERT_NE(DailySignDialog::Ins(), nullptr);
    EXPECT_EQ(StackDepth(), 2u);

    // Signing refreshes the balance behind the dialog; the next opening the same day shows no dialog.
    ASSERT_TRUE(Click(DailySignDialog::Ins()->GetNode(), "Content/Panel/Buttons/SignBtn"));
    // The sign-in pays 30 coins, 1234 + 30 = 1264, and the text behind the dialog changes without
    // the board being shown again.
    EXPECT_EQ(TextAt(Board(), "Top/Coin/CoinText"), "1264");
    menu->Back(true);
    MainBoard::Show(1);
    EXPECT_EQ(DailySignDialog::Ins(), nullptr);
}

TEST_F(MainBoardTest, TheRedPointsFollowTheSignInAndWheelMarks) {
    Open("{}");
    menu->Back(true);  // the sign-in dialog that opened by itself
    const eng::Node& signDot = *Board().Find("LeftContent/DailySignBtn/RedPoint");
    const eng::Node& turnDot = *Board().Find("LeftContent/LuckyTurnBtn/RedPoint");
    EXPECT_FALSE(Board().Find("LeftContent/CodeBtn/RedPoint"));
    EXPECT_TRUE(signDot.ActiveSelf());
    EXPECT_TRUE(turnDot.ActiveSelf());
    // The dots are read straight after the module calls with no frame in between, so a mark has to
    // pass its change on at once. The wheel's dot goes out after the third turn, when no free spin
    // is left.
    game.Sign().Sign(false);
    EXPECT_FALSE(signDot.ActiveSelf());
    for (int i = 0; i < 3; ++i) game.Wheel().Turn();
    EXPECT_FALSE(turnDot.ActiveSelf());
    game.SetNow(kNoonMarch10 + kDay);
    game.RunTimers(2);
    EXPECT_TRUE(signDot.ActiveSelf());
    EXPECT_TRUE(turnDot.ActiveSelf());
}

TEST_F(MainBoardTest, TheRedPointsComeBackWhenACoveringScreenGoesAway) {
    Open("{}");
    menu->Back(true);
    // Covering the board and going back must leave the dot tied to the wheel's own mark. The
    // pointer comparison below checks that link, which a dot that merely stayed visible would not
    // prove.
    menu->Cover({"UI/AlphaBlack"});
    menu->Back(true);
    EXPECT_TRUE(Board().Find("LeftContent/LuckyTurnBtn/RedPoint")->ActiveSelf());
    EXPECT_EQ(MainBoard::Ins()->RedTurn()->Mark(), &game.Wheel().Mark());
}

TEST_F(MainBoardTest, TheSkinButtonShowsTheSelectedSkinInTheStoredLanguage) {
    const struct {
        const char* stored;  // nullptr: nothing stored
        const char* suffix;
    } cases[] = {
        {"EN", "_en"},      {"en", "_en"}, {"zht", "_zht"},
        {"ZH", "_zh"},      {"fr", "_zh"},  // a language of its own, without a picture
        {"klingon", "_en"},                 // not a language: the current one (English here)
        {"unkonwn", "_en"},                 // the unknown language: the current one
        {nullptr, "_en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        namespace Prefs = KaloPlugin::Data::PrefKeys;
        // The preference outlasts a loop round, so the case without a stored value has to delete
        // what the one before wrote. The entry is addressed in the plain store through the key
        // that StoredKey derives.
        if (c.stored)
            KaloPlugin::Security::PlayerPrefsAES::SetString(Prefs::kLanguage, c.stored);
        else
            eng::Preferences::Main().DeleteKey(
                KaloPlugin::Security::PlayerPrefsAES::StoredKey(Prefs::kLanguage));
        Open();
        EXPECT_EQ(SkinTitle(), std::string("UI/Skin/0/Block") + c.suffix);
        EXPECT_EQ(SpriteAt("Bottom/SkinsBtn"), "UI/Skin/0/Color");
        menu->Back(true);
    }
}

TEST_F(MainBoardTest, TheBoardsItOpensRefreshItWhenTheyClose) {
    std::vector<std::string> opened;
    std::vector<std::function<void()>> onClose;
    // The callback is kept instead of run, so the test decides when a board closes. The lambda
    // captures locals by reference and is valid only while this test runs.
    MainBoard::openBoard = [&](std::string name, std::function<void()> close) {
        opened.push_back(name);
        onClose.push_back(std::move(close));
    };
    Open();
    // The click order fixes the indexes used below: 0 is the skin board, 3 the shop opened by the
    // coin button. The coin, diamond and shop buttons lead to the same dialog, hence three equal
    // entries.
    for (const char* button : {"Bottom/SkinsBtn", "Bottom/SkillsBtn", "Bottom/RuleBtn", "Top/Coin/AddCoinBtn",
                               "Top/Diamond/AddDiamondBtn", "Bottom/ShopBtn"})
        EXPECT_TRUE(Click(Board(), button)) << button;
    EXPECT_THAT(opened, testing::ElementsAre("UI/SkinBoard", "UI/SkillAndGiftBoard", "UI/RuleBoard",
                                             "UI/ShopDialog", "UI/ShopDialog", "UI/ShopDialog"));

    // The skin board closes after another skin was chosen: the bar shows it, and the new balance.
    ASSERT_TRUE(game.Skin().Unlock(1));
    ASSERT_TRUE(game.Skin().Select(1));
    game.Game().SetCoin(77);
    onClose[0]();
    EXPECT_EQ(SkinTitle(), "UI/Skin/1/Block_en");
    EXPECT_EQ(SpriteAt("Bottom/SkinsBtn"), "UI/Skin/1/Color");
    EXPECT_EQ(TextAt(Board(), "Top/Coin/CoinText"), "77");
    game.Game().SetCoin(88);
    onClose[3]();  // the shop
    EXPECT_EQ(TextAt(Board(), "Top/Coin/CoinText"), "88");
}

// A bar whose owner gave it no opener opens nothing some other way: the press is a named failure.
TEST(BottomItemOwner, ABarWithoutItsOwnersOpenerFailsByNameAndAnEmptyOpenerIsRefused) {
    eng::Clock clock;
    eng::SceneRuntime runtime{clock};
    BottomItem& bar = runtime.world.CreateNode("Bottom").AddBehaviour<BottomItem>();
    bool started = false;
    bar.skillStartCallBack = [&started] { started = true; };
    // The exception is caught by hand rather than with EXPECT_THROW because its message is checked
    // too: it must name the slot that was left empty.
    try {
        bar.OnSkillClick();
        ADD_FAILURE() << "the bar opened a board without an opener";
    } catch (const GameClient::ServiceNotProvided& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("BottomItem::openBoard"));
    }
    // skillStartCallBack was set, so the flag staying false shows that the opener is looked up
    // before that callback would run.
    EXPECT_FALSE(started) << "nothing of the opening ran";
    // An empty opener is turned down when the callbacks are handed over, before a press could run
    // into it.
    EXPECT_THROW(bar.InitCallBack({}, {}, {}, {}, {}, {}, {}), std::invalid_argument);
}

TEST_F(MainBoardTest, TheOtherButtonsOpenTheirScreens) {
    std::vector<std::string> screens;
    MainBoard::openScreen = [&](std::string name) { screens.push_back(name); };
    std::vector<std::string> leaderboard;
    MainBoard::showLeaderboard = [&](std::string board, std::string score) { leaderboard = {board, score}; };
    CommonDefine::SetMaxScore(4321);
    Open();
    EXPECT_TRUE(Click(Board(), "Top/SettingsBtn"));
    EXPECT_TRUE(Click(Board(), "LeftContent/CodeBtn"));
    EXPECT_THAT(screens, testing::ElementsAre("UI/SettingBoard", "UI/ExchangeCodeBoard"));
    EXPECT_TRUE(Click(Board(), "Bottom/RankBtn"));
    EXPECT_THAT(leaderboard, testing::ElementsAre("score", "4321"));

    EXPECT_TRUE(Click(Board(), "LeftContent/LuckyTurnBtn"));
    EXPECT_NE(LuckyTurnDialog::Ins(), nullptr);
    menu->Back(true);
    EXPECT_TRUE(Click(Board(), "LeftContent/DailySignBtn"));
    EXPECT_NE(DailySignDialog::Ins(), nullptr);
    menu->Back(true);

    int started = 0;
    MainBoard::onStart = [&] { ++started; };
    EXPECT_TRUE(Click(Board(), "Content/StartBtn"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(MainBoard::Ins(), nullptr);
    EXPECT_EQ(StackDepth(), 0u);
}

TEST_F(MainBoardTest, ShowingGivesTheShooterTheSkinSoundAndAppliesTheSoundSettings) {
    std::string sound;
    MainBoard::setShooterSound = [&](std::string name) { sound = name; };
    std::vector<bool> muted;
    MainBoard::applyAudioMute = [&](bool music, bool effects) { muted = {music, effects}; };
    const struct {
        bool musicOn, effectsOn;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        CommonDefine::SetIsMute(c.musicOn);  // IsMute holds true while music is on
        CommonDefine::SetSound_On(c.effectsOn);
        // The settings are written before Open because showing the board is what applies them;
        // closing it afterwards lets the next round show it anew.
        Open();
        EXPECT_EQ(sound, "Skin/0/Shoot");
        // The slot takes muted flags while the settings hold on flags, so both arrive inverted:
        // music off with effects on gives {true, false}.
        EXPECT_THAT(muted, testing::ElementsAre(!c.musicOn, !c.effectsOn));
        menu->Back(true);
    }
}

TEST_F(MainBoardTest, ATipFromTheTableIsShownUnderTheStartButton) {
    Open();
    const std::string tip = TextAt(Board(), "Content/TipPanel/Tip");
    bool fromTable = false;
    // The test cannot foresee which tip comes up, so a match with any row will do. It compares the
    // English column and therefore relies on English being the current language.
    for (const auto& row : game.Tips().getRandomTips()) fromTable = fromTable || row.Tip_en == tip;
    EXPECT_TRUE(fromTable) << tip;
}

TEST_F(MainBoardTest, WithoutAClientTheBoardStillOpens) {
    // The game is not started here, so there is no client: the balance reads 0 and no sign-in
    // dialog opens by itself.
    MainBoard::Show(1);
    ASSERT_NE(MainBoard::Ins(), nullptr);
    EXPECT_EQ(TextAt(Board(), "Top/Coin/CoinText"), "0");
    EXPECT_EQ(DailySignDialog::Ins(), nullptr);
}

}  // namespace

// This test stands after the unnamed namespace but still finds MainBoardTest, because names in
// such a namespace are visible in the rest of the file. The configuration changes while the board
// is open, so the board must look at it again in a later frame.
TEST_F(MainBoardTest, TheRedeemButtonShowsOnlyWhileTheServerAllowsCodes) {
    Open();
    GameClient::ClientConfig& config = game.Client().Config;
    config.SupportCDKey = false;
    Frame(0.05);
    EXPECT_FALSE(Shown(Board(), "LeftContent/CodeBtn"));
    config.SupportCDKey = true;  // the server's configuration arrives
    Frame(0.05);
    EXPECT_TRUE(Shown(Board(), "LeftContent/CodeBtn"));
}
