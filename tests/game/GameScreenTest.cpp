#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/screen/SessionRules.h"
#include "support/GameScreenFixture.h"

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::ResurrenceBoard;
using testing::ElementsAre;

namespace {

// ---- the arithmetic ----

struct RewardCase {
    int coins, score;
    float p, e, r;
    int shown, finalScore, credit;
};

TEST(RunRewardsTest, ResultPaysTheScoreShareAndTheGiftShareOfTheBoostedCoins) {
    const RewardCase cases[] = {
        {10, 100, 0.2f, 0, 0.03f, 15, 100, 5},    // whole(12) + whole(3); 3 + whole(2.4)
        {0, 0, 0.2f, 0.5f, 0.03f, 0, 0, 0},       // an empty run pays nothing
        {7, 250, 0, 0.5f, 0.03f, 14, 375, 7},     // no coin gift: the run's coins as they were
        {3, 33, 0.5f, 0.1f, 0.03f, 4, 36, 2},     // whole(4.5) + whole(0.99); 0 + whole(0.5 × 4)
        {2147483000, 10, 1, 0, 0.03f, 2147483647, 10, 2147483647},  // held in range, never negative
    };
    for (const RewardCase& c : cases) {
        const GameClient::RunRewards got = GameClient::ComputeRunRewards(c.coins, c.score, c.p, c.e, c.r);
        EXPECT_EQ(got.coinNumber, c.shown) << c.coins << "/" << c.score;
        EXPECT_EQ(got.scoreNumber, c.finalScore) << c.coins << "/" << c.score;
        EXPECT_EQ(got.credit, c.credit) << c.coins << "/" << c.score;
    }
}

TEST(RevivePriceTest, GiftFreeFirstPaidFreeThenFortyMoreEachTime) {
    struct Case { int cur, times, gold; bool gift, free; int coins; };
    const Case cases[] = {
        {1, 3, 40, true, true, 0},    // a gift's free revive is left
        {2, 0, 40, false, true, 0},   // not the gift: the first paid revive of the day costs 0
        {0, 1, 40, false, false, 40},
        {0, 3, 40, false, false, 120},
        {0, -5, 40, false, true, 0},  // a corrupt stored count never gives coins back
    };
    for (const Case& c : cases) {
        const GameClient::RevivePrice price = GameClient::PriceOfRevive(c.cur, c.times, c.gold);
        EXPECT_EQ(price.freeByGift, c.gift) << c.cur << "/" << c.times;
        EXPECT_EQ(price.Free(), c.free) << c.cur << "/" << c.times;
        EXPECT_EQ(price.coins, c.coins) << c.cur << "/" << c.times;
    }
}

TEST(PauseCountTest, EveryThirdPressShowsTheInterstitial) {
    CommonDefine::Reload();
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) shown.push_back(GameClient::CountPausePress());
    EXPECT_THAT(shown, ElementsAre(false, false, true, false, false, true));
    CommonDefine::Reload();
}

// ---- the screen ----

class GameScreenTest : public testsupport::GameScreenFixture {};

TEST_F(GameScreenTest, OpeningSetsARunUpWithTheGuideAndEmptyFigures) {
    balance = 321;
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(Panel().Board(), nullptr);
    EXPECT_EQ(Board().curGameState, GameState::Start);
    EXPECT_TRUE(Panel().IsGuideShown());
    EXPECT_FALSE(Panel().IsPauseShown());
    EXPECT_FALSE(Panel().IsResultShown());
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("ScoreText")), "0");
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("CoinText")), "321");
    EXPECT_FALSE(events->OnGainScore.Empty());
    EXPECT_FALSE(events->OnReleaseCoin.Empty());
    EXPECT_FALSE(events->OnGainEnergy.Empty());
    // The board draws below the screen's controls.
    EXPECT_EQ(world.Find("Play")->SortLayer(), GameClient::GamePanel::kBoardSortingLayer);
}

TEST_F(GameScreenTest, TheThirdPauseShowsAnInterstitialWithTheClockStoppedAndContinueResumes) {
    Open();
    StartRunning();
    for (int press = 1; press <= 5; ++press) {
        ASSERT_TRUE(ClickPanel("PauseBtn")) << press;
        EXPECT_EQ(Board().curGameState, GameState::Pause);
        EXPECT_TRUE(Panel().IsPauseShown());
        EXPECT_EQ(interstitials.size(), press >= 3 ? 1u : 0u) << press;
        ASSERT_TRUE(ClickPanel("ContinueBtn"));
        EXPECT_EQ(Board().curGameState, GameState::Running);
        EXPECT_FALSE(Panel().IsPauseShown());
    }
    EXPECT_THAT(interstitials, ElementsAre("pause"));
    EXPECT_EQ(clock.TimeScale(), 1);
    // Before the first touch the pause holds the guide's state.
    Panel().InitGame(true);
    Panel().Pause();
    EXPECT_EQ(Board().curGameState, GameState::StartPause);
    Panel().ContinueGame();
    EXPECT_EQ(Board().curGameState, GameState::Start);
}

TEST_F(GameScreenTest, LosingFocusOrMinimisingPausesWithoutCountingAndThePauseKeyToggles) {
    Open();
    StartRunning();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    EXPECT_TRUE(Panel().IsPauseShown());
    EXPECT_EQ(CommonDefine::PauseTime, 0);
    Key(SDLK_p);
    Frames(2);
    EXPECT_EQ(Board().curGameState, GameState::Running);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    EXPECT_EQ(CommonDefine::PauseTime, 0);
    Key(SDLK_SPACE);  // the pause key continues a paused run
    Frames(2);
    EXPECT_EQ(Board().curGameState, GameState::Running);
    SDL_Event release{};
    release.type = SDL_KEYUP;
    release.key.keysym.sym = SDLK_p;
    queued.push_back(release);
    Frame();
    Key(SDLK_p);  // a key press counts as the button does
    Frames(2);
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    EXPECT_EQ(CommonDefine::PauseTime, 1);
    EXPECT_TRUE(interstitials.empty());
}

TEST_F(GameScreenTest, ReviveForFreeThenForCoinsThenTooPoorThenByVideo) {
    Open();
    StartRunning();
    CommonDefine::SetCurResuCount(1);  // a gift's free revive
    Die();
    ASSERT_NE(ResurrenceBoard::Ins(), nullptr);
    EXPECT_EQ(bannersShown, 1);
    EXPECT_EQ(KaloUI::GetText(*KaloUI::FindDescendant(ResurrenceBoard::Ins()->GetNode(), "ConsumText")),
              KaloPlugin::Localization::LocalizedUtil::T("U_FREE_SINGLE"));
    ASSERT_TRUE(ClickRevive("GoldButton"));
    Seconds(1);
    EXPECT_EQ(ResurrenceBoard::Ins(), nullptr);
    EXPECT_EQ(CommonDefine::CurResuCount(), 0);
    EXPECT_EQ(CommonDefine::ReviveTimeOneDay(), 0);
    EXPECT_EQ(Board().curGameState, GameState::Start);  // the next touch resumes
    EXPECT_GE(bannersHidden, 1);

    // The next run: the first paid revive of the day costs nothing, the next one 40.
    struct Step { int balance, expectTimes, expectBalance; bool revived; };
    for (const Step step : {Step{10, 1, 10, true}, Step{39, 1, 39, false}, Step{45, 2, 5, true}}) {
        Panel().InitGame(true);
        StartRunning();
        balance = step.balance;
        tips.clear();
        Die();
        ASSERT_NE(ResurrenceBoard::Ins(), nullptr);
        ASSERT_TRUE(ClickRevive("GoldButton"));
        Seconds(1);
        EXPECT_EQ(CommonDefine::ReviveTimeOneDay(), step.expectTimes) << step.balance;
        EXPECT_EQ(balance, step.expectBalance) << step.balance;
        EXPECT_EQ(ResurrenceBoard::Ins() == nullptr, step.revived) << step.balance;
        if (!step.revived) {
            EXPECT_THAT(tips, ElementsAre(KaloPlugin::Localization::LocalizedUtil::T("U_LACKCOIN")));
            videoWatched = false;  // a skipped video grants nothing and gives the clock back
            ASSERT_TRUE(ClickRevive("VideoButton"));
            EXPECT_NE(ResurrenceBoard::Ins(), nullptr);
            EXPECT_EQ(clock.TimeScale(), 1);
            videoReady = false;
            tips.clear();
            ASSERT_TRUE(ClickRevive("VideoButton"));
            EXPECT_THAT(tips, ElementsAre(KaloPlugin::Localization::LocalizedUtil::T("U_ADNOTREADY")));
            videoReady = videoWatched = true;
            ASSERT_TRUE(ClickRevive("VideoButton"));
            EXPECT_TRUE(clockStoppedDuringAd);
            Seconds(1);
            EXPECT_EQ(ResurrenceBoard::Ins(), nullptr);
            EXPECT_EQ(Board().curGameState, GameState::Start);
            EXPECT_THAT(videos, ElementsAre("resurrence", "resurrence"));
        }
    }
}

TEST_F(GameScreenTest, ResultPaysOutStoresTheBestCountsTheRunAndWaitsForItsAnimation) {
    Open();
    StartRunning();
    CommonDefine::SetCoinExtraPercentage(0.2f);
    balance = 10;  // the ten coins of the run were credited while it ran
    // What the run gathered, as the play handlers count it.
    Panel().Score().coinNumber = 10;
    Panel().Score().scoreNumber = 100;
    std::vector<int> savedBalances;  // the balance each time the save document is written
    GameClient::SessionServices::Main().clientInited = [] { return true; };
    GameClient::SessionServices::Main().saveGame = [&] { savedBalances.push_back(balance); };
    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Frame();
    ASSERT_TRUE(Panel().IsResultShown());
    EXPECT_THAT(savedBalances, ElementsAre(15));  // paid and written at once
    EXPECT_TRUE(Panel().isMove);
    EXPECT_THAT(credited, ElementsAre(5));
    EXPECT_EQ(balance, 15);
    EXPECT_EQ(Panel().coinNumber, 15);
    EXPECT_EQ(Panel().scoreNumber, 100);
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("VideoCoinText")), "+15");
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("CurScore")), "100");
    EXPECT_EQ(CommonDefine::MaxScore(), 100);
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), 1);
    EXPECT_THAT(stats, ElementsAre("玩家最高分|玩家最高分100|1", "玩家每日游戏局数|玩家每日游戏局数1|1"));

    // Nothing answers until the 0.9 s animation is over.
    ASSERT_TRUE(ClickPanel("RestartBtn"));
    EXPECT_TRUE(Panel().IsResultShown());
    Seconds(1);
    EXPECT_FALSE(Panel().isMove);

    // The result video pays the shown figure once more and takes the offer away.
    ASSERT_TRUE(ClickPanel("VideoCoinBtn"));
    EXPECT_THAT(videos, ElementsAre("gaincoin"));
    EXPECT_EQ(balance, 30);
    EXPECT_THAT(savedBalances, ElementsAre(15, 30));
    EXPECT_FALSE(Panel().Control("VideoCoin")->ActiveSelf());
    EXPECT_EQ(clock.TimeScale(), 1);

    ASSERT_TRUE(ClickPanel("RestartBtn"));
    EXPECT_FALSE(Panel().IsResultShown());
    EXPECT_EQ(Board().curGameState, GameState::Start);
    EXPECT_EQ(Panel().Score().scoreNumber, 0);
}

TEST_F(GameScreenTest, ALowerScoreKeepsTheBestAndHomeLeavesTheBoardForTheMenu) {
    CommonDefine::SetMaxScore(500);
    Open();
    StartRunning();
    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Seconds(1.2f);
    EXPECT_EQ(CommonDefine::MaxScore(), 500);
    EXPECT_THAT(stats, ElementsAre("玩家每日游戏局数|玩家每日游戏局数1|1"));
    int menus = 0;
    GameClient::SessionServices::Main().showMainMenu = [&] { ++menus; };
    ASSERT_TRUE(ClickPanel("ResultHomeBtn"));
    Frame();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(GameClient::GamePanel::Ins(), nullptr);
    EXPECT_EQ(world.Find("Play"), nullptr);
    EXPECT_EQ(GameClient::MoveBoardController::instance, nullptr);
    EXPECT_TRUE(events->OnGainScore.Empty());
}

TEST_F(GameScreenTest, TheSecondDeathGoesStraightToTheResult) {
    Open();
    StartRunning();
    Die();
    ASSERT_TRUE(ClickRevive("GoldButton"));
    Seconds(1);
    StartRunning();
    Die();
    EXPECT_EQ(ResurrenceBoard::Ins(), nullptr);
    EXPECT_TRUE(Panel().IsResultShown());
}

// ---- the bottom bars ----

class GameScreenBarsTest : public testsupport::GameScreenFixture {
  protected:
    GameScreenBarsTest() {
        GameClient::SessionServices::Main().openBoard = [this](const std::string& board,
                                                               std::function<void()> onClose) {
            opened.push_back(board);
            closeBoard = std::move(onClose);
        };
    }
    bool ClickBar(std::string_view bar, std::string_view button) {
        return Click(Panel().Control(bar), button);
    }

    std::vector<std::string> opened;
    std::function<void()> closeBoard;
};

TEST_F(GameScreenBarsTest, ThePreTouchBarPausesEachBoardAndSetsTheRunUpAgainWhenItCloses) {
    const std::pair<const char*, const char*> buttons[] = {
        {"SkinsBtn", "UI/SkinBoard"}, {"SkillsBtn", "UI/SkillAndGiftBoard"}, {"RuleBtn", "UI/RuleBoard"}};
    Open();
    for (const auto& [button, board] : buttons) {
        ASSERT_TRUE(ClickBar("PreTouchBar", button)) << button;
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), board);
        EXPECT_EQ(Board().curGameState, GameState::StartPause) << button;
        Board().Score = 7;
        ASSERT_TRUE(closeBoard);
        closeBoard();
        Frame();
        EXPECT_EQ(Board().curGameState, GameState::Start) << button;
        EXPECT_EQ(Board().Score, 0) << button << ": a fresh run";
        EXPECT_TRUE(Panel().IsGuideShown());
        EXPECT_FALSE(events->OnGainScore.Empty());
    }
    // The first touch takes the bar away.
    StartRunning();
    EXPECT_FALSE(Panel().Control("PreTouchBar")->ActiveSelf());
}

TEST_F(GameScreenBarsTest, TheResultPanelsBarNeitherPausesNorResetsTheFinishedRun) {
    Open();
    StartRunning();
    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Seconds(1.2f);
    ASSERT_TRUE(Panel().IsResultShown());
    const GameState over = Board().curGameState;
    const size_t rows = Board().lineItems.size();
    ASSERT_TRUE(ClickBar("InBottomBar", "SkinsBtn"));
    EXPECT_THAT(opened, ElementsAre("UI/SkinBoard"));
    EXPECT_EQ(Board().curGameState, over);
    closeBoard();
    Frame();
    EXPECT_EQ(Board().curGameState, over);
    EXPECT_EQ(Board().lineItems.size(), rows);
    EXPECT_TRUE(Panel().IsResultShown());
}

TEST_F(GameScreenBarsTest, ShowSkinTakesThePlayHandlersAwayAndTheNextRunHasThemAgain) {
    Open();
    StartRunning();
    Panel().ShowSkin();
    EXPECT_THAT(opened, ElementsAre("UI/SkinBoard"));
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    EXPECT_TRUE(events->OnGainScore.Empty());
    closeBoard();
    Frame();
    EXPECT_EQ(Board().curGameState, GameState::Start);
    EXPECT_FALSE(events->OnGainScore.Empty()) << "a run without its score handler would count nothing";
    EXPECT_FALSE(events->OnGainEnergy.Empty());
}

}  // namespace
