/*
 * Checks the play screen from the sums paid at the end of a run to the layout of its buttons and
 * the remote's focus. The arithmetic tests feed tables of cases to plain functions. The screen
 * tests open the panel, send clicks, keys and window events, let frames or seconds pass, and then
 * read the board, the panel and what the service hooks recorded. A test calls Open first, then
 * StartRunning to get past the guide, and Die to reach the revive board or the result. Much of the
 * state is static (the counters in CommonDefine, the hooks in SessionServices), so tests set it up
 * before the step that reads it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/AudioManager.h"
#include "game/KeyGesture.h"
#include "game/LineItem.h"
#include "game/screen/SessionRules.h"
#include "game/skills/PlaySkills.h"
#include "game/view/BoardView.h"
#include "support/GameScreenFixture.h"

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::ResurrenceBoard;
using testing::ElementsAre;

namespace {

// ---- the arithmetic ----

struct RewardCase {
    // The share p raises the coins, e raises the score, and r turns score into coins. The coins
    // come from the score before e is applied: 250 × 0.03 gives 7, where the boosted 375 would
    // give 11.
    int coins, score;
    float p, e, r;
    // The credit leaves out the run's own coins, which were paid while it ran, and holds just what
    // the result adds to them: in the first case 15 is shown but 5 is credited.
    int shown, finalScore, credit;
};

TEST(RunRewardsTest, ResultPaysTheScoreShareAndTheGiftShareOfTheBoostedCoins) {
    // Each product is cut to a whole number by itself before the sum. In the fourth case 4.5
    // becomes 4 and 0.99 becomes 0, so 4 is shown; adding first would give 5.
    const RewardCase cases[] = {
        {10, 100, 0.2f, 0, 0.03f, 15, 100, 5},  // whole(12) + whole(3); 3 + whole(2.4)
        {0, 0, 0.2f, 0.5f, 0.03f, 0, 0, 0},     // an empty run pays nothing
        {7, 250, 0, 0.5f, 0.03f, 14, 375, 7},   // no coin gift: the run's coins as they were
        {3, 33, 0.5f, 0.1f, 0.03f, 4, 36, 2},   // whole(4.5) + whole(0.99); 0 + whole(0.5 × 4)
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
    struct Case {
        int cur, times, gold;
        bool gift, free;
        int coins;
    };
    // The price is the number of paid revives so far times the step: 3 × 40 = 120. Only a count of
    // exactly 1 is the gift's revive, which is why 2 in the first column falls through to the paid
    // price.
    const Case cases[] = {
        {1, 3, 40, true, true, 0},   // a gift's free revive is left
        {2, 0, 40, false, true, 0},  // not the gift: the first paid revive of the day costs 0
        {0, 1, 40, false, false, 40}, {0, 3, 40, false, false, 120},
        {0, -5, 40, false, true, 0},  // a corrupt stored count never gives coins back
    };
    for (const Case& c : cases) {
        const GameClient::RevivePrice price = GameClient::PriceOfRevive(c.cur, c.times, c.gold);
        EXPECT_EQ(price.freeByGift, c.gift) << c.cur << "/" << c.times;
        // Free covers both the gift and a price of 0; freeByGift tells the two apart.
        EXPECT_EQ(price.Free(), c.free) << c.cur << "/" << c.times;
        EXPECT_EQ(price.coins, c.coins) << c.cur << "/" << c.times;
    }
}

TEST(PauseCountTest, EveryThirdPressShowsTheInterstitial) {
    // The pause counter is static and may hold presses from an earlier test, so it is reset before
    // the count and again afterwards for the tests that follow.
    CommonDefine::Reload();
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) shown.push_back(GameClient::CountPausePress());
    EXPECT_THAT(shown, ElementsAre(false, false, true, false, false, true));
    CommonDefine::Reload();
}

// ---- the screen ----

class GameScreenTest : public testsupport::GameScreenFixture {
  protected:
    // The last effect asked for is the new best's fanfare.
    static bool FanfareRequested() {
        // This looks at the latest request alone, so any later sound hides the fanfare. Tests have
        // to ask before they press something that may make a sound.
        const std::string& last = GameClient::AudioManager::Ins()->SfxPlayer.LastRequested();
        return last == GameClient::GamePanel::kNewBestSound;
    }
};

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
    // Opening the screen connects the run's handlers. Without them scores, coins and energy won on
    // the board would not reach the panel.
    EXPECT_FALSE(events->OnGainScore.Empty());
    EXPECT_FALSE(events->OnReleaseCoin.Empty());
    EXPECT_FALSE(events->OnGainEnergy.Empty());
    // The board draws below the screen's controls.
    EXPECT_EQ(world.Find("Play")->SortLayer(), GameClient::GamePanel::kBoardSortingLayer);
}

TEST_F(GameScreenTest, TheThirdPauseShowsAnInterstitialWithTheClockStoppedAndContinueResumes) {
    Open();
    StartRunning();
    // Five presses pass the third but stop short of the sixth, so exactly one interstitial is due.
    for (int press = 1; press <= 5; ++press) {
        ASSERT_TRUE(ClickPanel("PauseBtn")) << press;
        EXPECT_EQ(Board().curGameState, GameState::Pause);
        EXPECT_TRUE(Panel().IsPauseShown());
        EXPECT_EQ(interstitials.size(), press >= 3 ? 1u : 0u) << press;
        EXPECT_TRUE(Panel().Control("PauseCard")->ActiveSelf()) << "the pause menu stands on its card";
        ASSERT_TRUE(ClickPanel("ContinueBtn"));
        EXPECT_FALSE(Panel().Control("PauseCard")->ActiveSelf());
        EXPECT_EQ(Board().curGameState, GameState::Running);
        EXPECT_FALSE(Panel().IsPauseShown());
    }
    EXPECT_THAT(interstitials, ElementsAre("pause"));
    EXPECT_EQ(clock.TimeScale(), 1);
    // Before the first touch the pause holds the guide's state.
    Panel().InitGame(true);
    // The board is back in its state before the first touch. The pause has its own state for that,
    // so that resuming returns to the guide and does not set the rows moving.
    Panel().Pause();
    EXPECT_EQ(Board().curGameState, GameState::StartPause);
    Panel().ContinueGame();
    EXPECT_EQ(Board().curGameState, GameState::Start);
}

TEST_F(GameScreenTest, BackOnThePauseCardResumesAndOnlyHomeLeavesTheRun) {
    Open();
    StartRunning();
    PressKey(SDLK_ESCAPE);
    ASSERT_TRUE(Panel().IsPauseShown());
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Panel().IsPauseShown());
    EXPECT_EQ(Board().curGameState, GameState::Running);
    int menus = 0;
    GameClient::SessionServices::showMainMenu = [&] { ++menus; };
    // Back closes the card when it is up and opens it when it is not, so this third press brings
    // it back for the Home button.
    PressKey(SDLK_ESCAPE);
    ASSERT_TRUE(ClickPanel("HomeBtn"));
    // Leaving takes a frame to complete, after which the panel is gone.
    Frame();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(GameClient::GamePanel::Ins(), nullptr);
}

// The interstitial of the third pause stays up until it closes; what the player presses meanwhile never
// reaches the run, and when it closes the run still waits on the pause card.
TEST_F(GameScreenTest, NothingReachesTheRunWhileTheInterstitialIsUp) {
    std::function<void()> closeAdvert;
    // The advert reports its start at once, but the finish callback is kept, so the test decides
    // when it closes. The span in between is what the checks below look at.
    GameClient::SessionServices::showInterstitial =
        [&](std::string_view placement, std::function<void()> start, std::function<void()> finish) {
            interstitials.emplace_back(placement);
            start();
            closeAdvert = std::move(finish);
        };
    Open();
    StartRunning();
    // Two counted pauses first, so that the next one is the third and brings the advert.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(ClickPanel("PauseBtn"));
        ASSERT_TRUE(ClickPanel("ContinueBtn"));
    }
    ASSERT_TRUE(ClickPanel("PauseBtn"));
    ASSERT_THAT(interstitials, ElementsAre("pause"));
    ASSERT_TRUE(closeAdvert);
    // These are the keys that would continue a paused run, together with one that fires a column.
    // Space comes twice because a toggle that slipped through once could be hidden by the next
    // press.
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_p, SDLK_ESCAPE, SDLK_1, SDLK_SPACE}) {
        PressKey(key);
        EXPECT_EQ(Board().curGameState, GameState::Pause) << SDL_GetKeyName(key);
        EXPECT_TRUE(Panel().IsPauseShown()) << SDL_GetKeyName(key);
    }
    Panel().ContinueGame();  // the button behind the card, reached some other way
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    // The clock stands still for as long as the advert is up; closing it sets the clock going
    // again but leaves the pause to the player.
    EXPECT_EQ(clock.TimeScale(), 0);

    closeAdvert();
    Frames(2);
    EXPECT_EQ(clock.TimeScale(), 1);
    EXPECT_EQ(Board().curGameState, GameState::Pause) << "the run waits for the player";
    EXPECT_TRUE(Panel().IsPauseShown());
    PressKey(SDLK_SPACE);
    EXPECT_EQ(Board().curGameState, GameState::Running);
}

// An interstitial that was asked for and never starts (no answer from the advert network) must not
// leave the player on a pause card that refuses to resume.
TEST_F(GameScreenTest, AnInterstitialThatNeverStartsHoldsThePauseCardOnlyBriefly) {
    // Neither callback is kept or called, which is how a request that gets no answer looks from
    // the screen's side.
    GameClient::SessionServices::showInterstitial = [&](std::string_view placement, std::function<void()>,
                                                        std::function<void()>) {
        interstitials.emplace_back(placement);
    };
    // With two pauses already counted, the single press below is the third.
    CommonDefine::PauseTime = 2;
    Open();
    StartRunning();
    ASSERT_TRUE(ClickPanel("PauseBtn"));
    ASSERT_THAT(interstitials, ElementsAre("pause"));
    PressKey(SDLK_SPACE);
    EXPECT_EQ(Board().curGameState, GameState::Pause) << "the advert may still come";
    // Once this wait has passed without a start, the screen gives up on the advert and the pause
    // key works again.
    Seconds(static_cast<float>(GameClient::GamePanel::kAdvertStartWait));
    PressKey(SDLK_SPACE);
    EXPECT_EQ(Board().curGameState, GameState::Running);
}

TEST_F(GameScreenTest, LosingFocusOrMinimisingPausesWithoutCountingAndThePauseKeyToggles) {
    Open();
    StartRunning();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    EXPECT_TRUE(Panel().IsPauseShown());
    // A pause forced by the window leaves the count alone, otherwise switching windows a few times
    // would bring up an advert.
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
    // P went down earlier and was not let go. Without this release the next P would be a key still
    // held and not a new press.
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
    // Set after the run has started and before the death, so that the revive board finds it when
    // it works out its price.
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
    // The gift's revive does not count as a paid one, so the first paid revive of the day is still
    // free afterwards.
    EXPECT_EQ(CommonDefine::ReviveTimeOneDay(), 0);
    EXPECT_EQ(Board().curGameState, GameState::Start);  // the next touch resumes
    EXPECT_GE(bannersHidden, 1);

    // The next run: the first paid revive of the day costs nothing, the next one 40.
    struct Step {
        int balance, expectTimes, expectBalance;
        bool revived;
    };
    // The price follows the day's count. At count 0 it is 0, so 10 stays 10 and the count becomes
    // 1. The next costs 40, which 39 cannot pay, so nothing changes. Then 45 - 40 leaves 5 and the
    // count becomes 2. It would be 3 if the revive by video in the second step were counted too.
    for (const Step step : {Step{10, 1, 10, true}, Step{39, 1, 39, false}, Step{45, 2, 5, true}}) {
        // A run allows one revive and its second death goes straight to the result, so each step
        // needs a new run.
        Panel().InitGame(true);
        StartRunning();
        balance = step.balance;
        tips.clear();
        Die();
        // The assertion stops the test here if the revive board did not open, since the clicks
        // below need it.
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
            // The board stays open after a skipped video, so the player can still choose another
            // way.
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
            // Two entries for three presses: the skipped video and the watched one. The press
            // while no video was ready did not ask for one.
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
    // The save is expected to run, so the client has to report itself ready.
    GameClient::SessionServices::clientInited = [] { return true; };
    // Recording the balance at the moment of writing shows the order: a save made before the
    // payment would record 10 and not 32.
    GameClient::SessionServices::saveGame = [&] { savedBalances.push_back(balance); };
    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Frame();
    ASSERT_TRUE(Panel().IsResultShown());
    // whole(1.2 × 10) + whole(0.2 × 100) shown; 20 + whole(0.2 × 12) credited now.
    EXPECT_THAT(savedBalances, ElementsAre(32));  // paid and written at once
    EXPECT_TRUE(Panel().isMove);
    EXPECT_THAT(credited, ElementsAre(22));
    // The balance started at 10 and got 22. It matches the figure shown, 12 + 20, because the
    // starting 10 were the run's own coins.
    EXPECT_EQ(balance, 32);
    EXPECT_EQ(Panel().coinNumber, 32);
    EXPECT_EQ(Panel().scoreNumber, 100);
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("VideoCoinText")), "+32");
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("CurScore")), "100");
    EXPECT_EQ(CommonDefine::MaxScore(), 100);
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), 1);
    // A new best reports two events, the best score and the day's number of runs, in this order.
    EXPECT_THAT(stats, ElementsAre("玩家最高分|玩家最高分100|1", "玩家每日游戏局数|玩家每日游戏局数1|1"));
    EXPECT_TRUE(Panel().IsNewBestShown());
    EXPECT_FALSE(Panel().Control("ScoreLabel")->ActiveSelf()) << "the banner takes the label's place";

    // Nothing answers until the 0.9 s animation is over, and nothing has the focus meanwhile (OK would
    // press whatever came into view first).
    ASSERT_TRUE(ClickPanel("RestartBtn"));
    // The press is delivered but has no effect while the panel is still moving, so the result
    // stays up.
    EXPECT_TRUE(Panel().IsResultShown());
    EXPECT_EQ(ui.Navigation().Current(), nullptr);
    EXPECT_FALSE(FanfareRequested());
    // One second is just past the 0.9 s animation.
    Seconds(1);
    EXPECT_FALSE(Panel().isMove);
    // Once in place: the fanfare, and the focus on Play Again rather than on the video offer.
    EXPECT_TRUE(FanfareRequested());
    ASSERT_NE(ui.Navigation().Current(), nullptr);
    EXPECT_EQ(ui.Navigation().Current()->Name(), "RestartBtn");

    // The result video pays the shown figure once more and takes the offer away.
    ASSERT_TRUE(ClickPanel("VideoCoinBtn"));
    EXPECT_THAT(videos, ElementsAre("gaincoin"));
    // The offer pays the whole figure shown, 32, on top of the 32 already there, and not just the
    // credited 22. It is saved at once, as the second entry below shows.
    EXPECT_EQ(balance, 64);
    EXPECT_THAT(savedBalances, ElementsAre(32, 64));
    EXPECT_FALSE(Panel().Control("VideoCoin")->ActiveSelf());
    EXPECT_EQ(clock.TimeScale(), 1);

    ASSERT_TRUE(ClickPanel("RestartBtn"));
    EXPECT_FALSE(Panel().IsResultShown());
    EXPECT_EQ(Board().curGameState, GameState::Start);
    // Playing again starts the panel's figures from zero, so the finished run cannot be counted
    // twice.
    EXPECT_EQ(Panel().Score().scoreNumber, 0);
}

// A run below the best gets no banner and no fanfare; the video offer shows only where doubling the run's
// coins is worth a video.
TEST_F(GameScreenTest, NoBannerBelowTheBestAndNoVideoOfferForAFewCoins) {
    struct Case {
        int coins, score;
        bool offered;
    };
    // The offer appears from 10 coins on, counted on the figure shown with the run's own coins
    // included: 1 + whole(0.2 × 40) = 9 is refused, 4 + whole(0.2 × 30) = 10 is offered.
    const Case cases[] = {
        {0, 5, false},   // +1: not worth a video
        {1, 40, false},  // +9
        {0, 50, true},   // +10
        {4, 30, true},   // +10
    };
    // The best is set far above each score in the table, so no case can turn into a new best.
    CommonDefine::SetMaxScore(500);
    Open();
    for (const Case& c : cases) {
        Panel().InitGame(true);
        StartRunning();
        Panel().Score().coinNumber = c.coins;
        Panel().Score().scoreNumber = c.score;
        Die();
        ASSERT_TRUE(ClickRevive("CancelButton"));
        // Long enough for the result's animation to end, which is when a fanfare would sound.
        Seconds(1.2f);
        ASSERT_TRUE(Panel().IsResultShown()) << c.score;
        EXPECT_EQ(Panel().Control("VideoCoin")->ActiveSelf(), c.offered) << c.coins << "/" << c.score;
        EXPECT_FALSE(Panel().IsNewBestShown()) << c.score;
        EXPECT_TRUE(Panel().Control("ScoreLabel")->ActiveSelf());
        EXPECT_FALSE(FanfareRequested());
    }
    EXPECT_EQ(CommonDefine::MaxScore(), 500);
}

TEST_F(GameScreenTest, ALowerScoreKeepsTheBestAndHomeLeavesTheBoardForTheMenu) {
    CommonDefine::SetMaxScore(500);
    Open();
    StartRunning();
    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Seconds(1.2f);
    EXPECT_EQ(CommonDefine::MaxScore(), 500);
    // Just the day's count is reported: a score below the best sends no best-score event.
    EXPECT_THAT(stats, ElementsAre("玩家每日游戏局数|玩家每日游戏局数1|1"));
    int menus = 0;
    GameClient::SessionServices::showMainMenu = [&] { ++menus; };
    ASSERT_TRUE(ClickPanel("ResultHomeBtn"));
    Frame();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(GameClient::GamePanel::Ins(), nullptr);
    // Leaving must take down the board's node, the controller's static pointer and the event
    // handlers together. A handler left behind would call into a panel that no longer exists.
    EXPECT_EQ(world.Find("Play"), nullptr);
    EXPECT_EQ(GameClient::MoveBoardController::instance, nullptr);
    EXPECT_TRUE(events->OnGainScore.Empty());
}

TEST_F(GameScreenTest, TheSecondDeathGoesStraightToTheResult) {
    Open();
    StartRunning();
    Die();
    ASSERT_TRUE(ClickRevive("GoldButton"));
    // The revive needs time to finish before the run can be started again; the second death then
    // finds the one revive used up.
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
        // Boards do not really open here. The name is noted and the close callback kept, so a test
        // can look at the screen while the board is up and close it when it likes.
        GameClient::SessionServices::openBoard = [this](const std::string& board,
                                                        std::function<void()> onClose) {
            opened.push_back(board);
            closeBoard = std::move(onClose);
        };
    }
    // Both bars hold buttons of the same names, such as SkinsBtn. Searching below the named bar
    // makes sure the right one is pressed.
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
        // Guards the call of back() below, which needs at least one entry.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), board);
        EXPECT_EQ(Board().curGameState, GameState::StartPause) << button;
        // A mark on the run: closing the board sets up a new one, so the 7 must be gone
        // afterwards.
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
    // The bar belongs to the time before the first touch, so its buttons cannot be hit during
    // play.
    EXPECT_FALSE(Panel().Control("PreTouchBar")->ActiveSelf());
}

TEST_F(GameScreenBarsTest, TheResultPanelsBarNeitherPausesNorResetsTheFinishedRun) {
    Open();
    StartRunning();
    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Seconds(1.2f);
    ASSERT_TRUE(Panel().IsResultShown());
    // The state and the number of rows are noted before the board opens, because the finished run
    // has to stay exactly as it was, whatever state that is.
    const GameState over = Board().curGameState;
    const size_t rows = Board().lineItems.size();
    ASSERT_TRUE(ClickBar("InBottomBar", "SkinsBtn"));
    EXPECT_THAT(opened, ElementsAre("UI/SkinBoard"));
    EXPECT_EQ(Board().curGameState, over);
    // The close callback is the same kind that resets the run before the first touch. Here it must
    // not do so, or the result would vanish under the player.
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
    // Called in the middle of a run this gives the plain Pause, not the StartPause of the bar's
    // buttons.
    EXPECT_EQ(Board().curGameState, GameState::Pause);
    EXPECT_TRUE(events->OnGainScore.Empty());
    closeBoard();
    Frame();
    EXPECT_EQ(Board().curGameState, GameState::Start);
    EXPECT_FALSE(events->OnGainScore.Empty()) << "a run without its score handler would count nothing";
    EXPECT_FALSE(events->OnGainEnergy.Empty());
}

// ---- the markers ----

eng::IntRect Bounds(const eng::Node* node) {
    // A missing node, or one without a rectangle, gives an empty rectangle. Callers check a width
    // or height above 0 where an absent part could pass unnoticed.
    const eng::RectTransform* rect = node ? eng::RectTransform::Of(*node) : nullptr;
    return rect ? rect->PixelBounds() : eng::IntRect{};
}

bool Overlap(const eng::IntRect& a, const eng::IntRect& b) {
    // The comparisons are strict, so rectangles that merely touch do not count as overlapping: one
    // from 0 to 10 and one starting at 10 are apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(GameScreenTest, TheDebuffBadgeNamesTheDebuffInItsRowColourAndBothBadgesStackBelowTheRedLine) {
    Open();
    StartRunning();
    GameClient::LineItem& row = *Board().lineItems.front();
    eng::Node* marker = Panel().Control("SpecialMarker");
    ASSERT_NE(marker, nullptr);
    for (const char* part : {"Wave", "Swing", "Mirror", "Icon"})
        ASSERT_NE(KaloUI::FindDescendant(*marker, part), nullptr) << part;
    // Joins the names of all labels that are up. Two at once give something like Wave+Mirror,
    // which fails the comparison, where a test of one label alone would miss the other.
    auto shownName = [&] {
        std::string shown;
        for (const char* name : {"Wave", "Swing", "Mirror"})
            if (KaloUI::FindDescendant(*marker, name)->ActiveSelf())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    };
    auto icon = [&] { return KaloUI::FindDescendant(*marker, "Icon")->GetBehaviour<eng::UIImage>(); };

    // The row's real type is kept and put back later, since the test borrows a row of the live
    // board and changes its kind to choose the debuff.
    const GameClient::LineItemType own = row.lineItemType;
    row.lineItemType = GameClient::LineItemType::Blue;
    // The debuff is applied directly, without clearing the row, so the row stays in place and can
    // be used again for the green one.
    Panel().Skills()->ApplyDebuff(row);
    Board().specialDuration = 5.5f;  // the test client has no debuff table
    Frame();
    ASSERT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(shownName(), "Mirror");
    EXPECT_EQ(KaloUI::GetText(*KaloUI::FindDescendant(*marker, "Mirror")), "Mirror");
    // The time is rounded up. By this frame a little of the 5.5 s may be gone, and it still reads
    // 6 and not 5.
    EXPECT_EQ(KaloUI::GetText(*Panel().Control("SpecialMarkerTime")), "6s");
    EXPECT_EQ(icon()->SpriteName(), "UI/Board/Cell/Dots");
    EXPECT_EQ(icon()->Color(), GameClient::PatternColour(GameClient::BoardPattern::Dots));

    // A green row's debuff takes over: its own name and the green waves.
    row.lineItemType = GameClient::LineItemType::Green;
    Panel().Skills()->ApplyDebuff(row);
    Board().specialDuration = 3;
    Frame();
    // Whether a green row gives the wave or the swing is drawn at random, so the expected label is
    // taken from what was chosen.
    const int debuff = Panel().Skills()->LastDebuff();
    EXPECT_EQ(shownName(), debuff == GameClient::PlaySkills::kSwingDebuff ? "Swing" : "Wave");
    EXPECT_EQ(icon()->SpriteName(), "UI/Board/Cell/Waves");
    row.lineItemType = own;

    // With the skill's badge up too, the two stand one below the other under the line, apart.
    Panel().ShowSkillText(0, 0, 0);
    Frame();
    eng::Node* skill = Panel().Control("SkillMarker");
    ASSERT_TRUE(skill->ActiveSelf());
    // Markers are placed in reference pixels from the screen's centre, as the board's world is drawn.
    const float line = Board().redLine->WorldPosition().y * Board().values.pixelsPerUnit;
    const eng::RectTransform& upper = *eng::RectTransform::Of(*skill);
    // Positions here grow upwards from the centre, so the badge's upper edge is its middle plus
    // half its height, and below the line means a smaller value.
    EXPECT_LT(upper.AnchoredPosition().y + upper.Size().y / 2, line) << "wholly below the red line";
    const eng::IntRect first = Bounds(skill), second = Bounds(marker);
    // An empty rectangle would make the checks below meaningless, so the skill's badge must have a
    // height first.
    ASSERT_GT(first.h, 0);
    EXPECT_GE(second.y, first.y + first.h)
        << "the debuff's badge below the skill's (window y grows downwards)";
    EXPECT_FALSE(Overlap(first, second));
}

// ---- the layout: what the player reads never overlaps ----

TEST_F(GameScreenTest, TheTopBarThePauseCardAndTheResultColumnEachKeepTheirPartsApartAndInside) {
    Open();
    StartRunning();
    const eng::IntRect shade = Bounds(Panel().Control("HudShade"));
    for (const char* part : {"Coin", "Score", "PauseBtn", "EnergyLeft", "EnergyRight"}) {
        const eng::IntRect r = Bounds(Panel().Control(part));
        EXPECT_TRUE(r.y >= shade.y && r.y + r.h <= shade.y + shade.h)
            << part << " stands on the top bar's backdrop";
    }
    // Measured during play and used further down as the upper limit for the result's parts.
    const int barBottom = Bounds(Panel().Control("EnergyLeft")).y + Bounds(Panel().Control("EnergyLeft")).h;

    // The pause card is brought up first, so that its parts are measured while it is in use.
    Panel().Pause();
    const eng::IntRect card = Bounds(Panel().Control("PauseCard"));
    for (const char* part : {"PauseTitle", "ContinueBtn", "HomeBtn"}) {
        const eng::IntRect r = Bounds(Panel().Control(part));
        EXPECT_TRUE(r.x >= card.x && r.y >= card.y && r.x + r.w <= card.x + card.w &&
                    r.y + r.h <= card.y + card.h)
            << part << " lies on the pause card";
    }
    // The run has to go on before it can be lost, which is the way to the result panel.
    Panel().ContinueGame();

    Die();
    ASSERT_TRUE(ClickRevive("CancelButton"));
    Seconds(1.2f);
    ASSERT_TRUE(Panel().IsResultShown());
    eng::Node* bar = Panel().Control("InBottomBar");
    // The order counts: entries 4 to 6 are the round buttons and 7 to 9 the bar's buttons below
    // them, and the alignment checks at the end pick them by index. A new part belongs at the end
    // of the list.
    const std::vector<std::pair<std::string, eng::IntRect>> parts = {
        {"MidBtn", Bounds(Panel().Control("MidBtn"))},
        {"VideoCoinBtn", Bounds(Panel().Control("VideoCoinBtn"))},
        {"VideoCoinClose", Bounds(Panel().Control("VideoCoinClose"))},
        {"RestartBtn", Bounds(Panel().Control("RestartBtn"))},
        {"ResultHomeBtn", Bounds(Panel().Control("ResultHomeBtn"))},
        {"ShareBtn", Bounds(Panel().Control("ShareBtn"))},
        {"LeaderboardBtn", Bounds(Panel().Control("LeaderboardBtn"))},
        {"bar SkillsBtn", Bounds(KaloUI::FindDescendant(*bar, "SkillsBtn"))},
        {"bar SkinsBtn", Bounds(KaloUI::FindDescendant(*bar, "SkinsBtn"))},
        {"bar RuleBtn", Bounds(KaloUI::FindDescendant(*bar, "RuleBtn"))},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        const eng::IntRect& r = parts[i].second;
        // The width check also catches a part that was not found, since that has an empty
        // rectangle. The size of the screen is taken as 1080 by 1920.
        EXPECT_TRUE(r.w > 0 && r.x >= 0 && r.x + r.w <= 1080 && r.y + r.h <= 1920)
            << parts[i].first << " on screen";
        EXPECT_GE(r.y, barBottom) << parts[i].first << " clears the top bar";
        // Starting after i compares each pair once and no part with itself.
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(r, parts[j].second)) << parts[i].first << " / " << parts[j].first;
    }
    // The result's round buttons stand over the bar's buttons, column for column.
    auto centre = [](const eng::IntRect& r) { return r.x + r.w / 2; };
    EXPECT_NEAR(centre(parts[4].second), centre(parts[7].second), 4);
    EXPECT_NEAR(centre(parts[5].second), centre(parts[8].second), 4);
    EXPECT_NEAR(centre(parts[6].second), centre(parts[9].second), 4);
}

// ---- the remote before the first shot ----

class RemoteBarTest : public GameScreenBarsTest {
  protected:
    // The option is static and is set here so that it holds before a test calls Open.
    RemoteBarTest() { GameClient::GamePanel::boardOptions.tvMode = true; }
    void Press(SDL_Keycode key) {
        Key(key);
        Frame();
        // Letting the key go in a separate frame makes the next press of the same key count as
        // new, which the repeated arrow presses below depend on.
        SDL_Event release{};
        release.type = SDL_KEYUP;
        release.key.keysym.sym = key;
        queued.push_back(release);
        Frame();
    }
    std::string Focused() {
        eng::Node* node = ui.Navigation().Current();
        if (!node) return "-";
        // The prefix tells a button of the bar from one of the same name elsewhere on the screen.
        const bool onBar = node->IsChildOf(*Panel().Control("PreTouchBar"));
        return (onBar ? "bar " : "") + node->Name();
    }
    eng::Node& Cursor() { return *KaloUI::FindDescendant(*world.Find("Play"), "ColumnCursor"); }
    int CursorQuarter() {
        return KaloUI::FindDescendant(*world.Find("Play"), "Input")
            ->GetBehaviour<GameClient::KeyGesture>()
            ->cursorQuarter;
    }
};

TEST_F(RemoteBarTest, UpLiftsTheFocusOntoTheBarOverTheCursorAndDownGivesTheBoardItsKeysBack) {
    Open();
    ASSERT_EQ(Board().curGameState, GameState::Start);
    EXPECT_EQ(Focused(), "-") << "the board has the keys before the first shot";
    // Three steps right put the cursor in the last quarter from wherever it started.
    for (int i = 0; i < 3; ++i) Press(SDLK_RIGHT);
    EXPECT_TRUE(Cursor().ActiveSelf());

    Press(SDLK_UP);
    EXPECT_TRUE(Panel().IsBarFocused());
    EXPECT_EQ(Focused(), "bar RuleBtn") << "the button above the cursor in the last quarter";
    EXPECT_FALSE(Cursor().ActiveSelf()) << "only the focused button looks chosen";
    // The focus frame has to be visible now, since the column cursor is hidden and the player
    // would otherwise see no selection at all.
    EXPECT_TRUE(ui.Navigation().FrameVisible());
    Press(SDLK_LEFT);
    EXPECT_EQ(Focused(), "bar SkinsBtn");
    Press(SDLK_LEFT);
    EXPECT_EQ(Focused(), "bar SkillsBtn");
    // Two presses of Left moved the focus from Rule to Skills. Had they reached the board as well,
    // the cursor would now stand in quarter 1.
    EXPECT_EQ(CursorQuarter(), 3) << "the arrows worked the bar, not the cursor";
    Press(SDLK_RETURN);
    EXPECT_THAT(opened, ElementsAre("UI/SkillAndGiftBoard"));
    EXPECT_EQ(Board().curGameState, GameState::StartPause) << "OK pressed the button and fired nothing";
    // Closing the board sets up a new run, and the focus must survive that.
    closeBoard();
    Frames(2);
    EXPECT_EQ(Board().curGameState, GameState::Start);
    EXPECT_EQ(Focused(), "bar SkillsBtn") << "back from the board, the focus is where the player left it";

    Press(SDLK_DOWN);
    EXPECT_FALSE(Panel().IsBarFocused());
    EXPECT_EQ(Focused(), "-");
    EXPECT_TRUE(Cursor().ActiveSelf());
    EXPECT_EQ(Board().curGameState, GameState::Start) << "Down only left the bar";
    Press(SDLK_LEFT);
    // Left works the cursor again and moves it from 3 to 2, which also shows that its place was
    // kept while the bar had the focus.
    EXPECT_EQ(CursorQuarter(), 2);
    Press(SDLK_RETURN);
    EXPECT_EQ(Board().curGameState, GameState::Running) << "OK fires under the cursor again";
    // The shot started the run, which takes the bar away and with it the place Up could go to.
    EXPECT_FALSE(Panel().Control("PreTouchBar")->ActiveSelf());
    Press(SDLK_UP);
    EXPECT_FALSE(Panel().IsBarFocused()) << "in play there is no bar to go to";

    // The next run: Down before its first shot fires nothing of the last run's column.
    Panel().InitGame(true);
    Frame();
    ASSERT_EQ(Board().curGameState, GameState::Start);
    // The state must stay at Start, since a shot would have set the run going.
    Press(SDLK_DOWN);
    EXPECT_EQ(Board().curGameState, GameState::Start);
}

TEST_F(RemoteBarTest, AFiringKeyOnTheBarStartsTheRunAndTakesTheFocusBackToTheBoard) {
    Open();
    // The first key names a column directly, the second is another firing key; both have to reach
    // the board although a button has the focus.
    for (const auto& [key, name] : {std::pair{SDLK_2, "2"}, std::pair{SDLK_f, "F"}}) {
        Press(SDLK_UP);
        ASSERT_TRUE(Panel().IsBarFocused()) << name;
        Press(key);
        // Were the key taken by the focused button, the board would be paused behind an opened
        // board or still waiting at Start.
        EXPECT_EQ(Board().curGameState, GameState::Running) << name;
        EXPECT_FALSE(Panel().IsBarFocused()) << name;
        EXPECT_EQ(Focused(), "-") << name;
        EXPECT_TRUE(Cursor().ActiveSelf()) << name;
        // Puts the board back before its first touch, so that the bar is there again for Up in the
        // next round.
        Panel().InitGame(true);
        Frame();
    }
}

}  // namespace
