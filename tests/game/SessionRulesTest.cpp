// The result's bookkeeping on its own, without a screen: what a finished run credits, stores, saves and
// reports, and in which order, from the stored best, today's count and the gifts' extras.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screen/SessionRules.h"
#include "game/screen/SessionServices.h"
#include "progress/common/CommonDefine.h"
#include "support/ScratchDataDir.h"

namespace {

using GameClient::CommonDefine;
using GameClient::SessionServices;
using testing::ElementsAreArray;

// Stands in for the game's services with lambdas that write each call as text into one shared
// list, so a test can compare what was called, with which amount and in which order, in a single
// assertion.
class SessionRulesTest : public testing::Test {
  protected:
    // The members are constructed before this body runs, so the scratch directory already exists
    // when the stored values are reloaded.
    SessionRulesTest() {
        CommonDefine::Reload();
        SessionServices::addCoin = [this](int n) { calls.push_back("credit " + std::to_string(n)); };
        // Reads the flag at each call, so a test can change clientStarted between runs without
        // installing the service again.
        SessionServices::clientInited = [this] { return clientStarted; };
        SessionServices::saveGame = [this] { calls.push_back("save"); };
        SessionServices::reportBestScore = [this](int best) {
            calls.push_back("best " + std::to_string(best));
        };
        SessionServices::reportRunsToday = [this](int runs) {
            calls.push_back("runs " + std::to_string(runs));
        };
    }
    // The body runs before the members are destroyed, so this reload still happens while the
    // scratch directory object is alive.
    ~SessionRulesTest() override { CommonDefine::Reload(); }

    testsupport::ScratchDataDir data;
    bool clientStarted = true;
    std::vector<std::string> calls;  // the services called, in order
};

// Each row sets the stored state, settles one run and checks the returned result, the stored
// values and the service calls against each other.
TEST_F(SessionRulesTest, SettlingARunCreditsStoresSavesAndCountsInOrder) {
    struct Case {
        const char* what;
        int coins, score, storedBest, runsBefore;
        // The coin extra adds a share of the gathered coins to the credit: 10 coins at 0.2 give 2
        // more. The score extra raises the score compared with the best, 100 to 120, while the
        // credit stays at 20.
        float coinExtra, scoreExtra;
        bool clientStarted;
        bool newBest;
        int best, runsToday;
        bool videoOffer;
        std::vector<std::string> calls;
    };
    // The rows are positional, in the order of the fields above: five inputs after the text and
    // the score extra, then the client flag, then what is expected.
    const Case cases[] = {
        {"the first run of a day, a new best",
         10,
         100,
         0,
         0,
         0.2f,
         0,
         true,
         true,
         100,
         1,
         true,
         {"credit 22", "best 100", "save", "runs 1"}},
        {"below the best: no best stored or reported",
         10,
         100,
         500,
         3,
         0,
         0,
         true,
         false,
         500,
         4,
         true,
         {"credit 20", "save", "runs 4"}},
        {"equal to the best is not a new best",
         0,
         100,
         100,
         1,
         0,
         0,
         true,
         false,
         100,
         2,
         true,
         {"credit 20", "save", "runs 2"}},
        {"the score gift's extra counts towards the best",
         0,
         100,
         110,
         0,
         0,
         0.2f,
         true,
         true,
         120,
         1,
         true,
         {"credit 20", "best 120", "save", "runs 1"}},
        {"a run that gathered nothing credits nothing and offers no video",
         0,
         0,
         0,
         0,
         0,
         0,
         true,
         false,
         0,
         1,
         false,
         {"save", "runs 1"}},
        {"nine coins are below the video offer",
         5,
         20,
         50,
         0,
         0,
         0,
         true,
         false,
         50,
         1,
         false,
         {"credit 4", "save", "runs 1"}},
        {"before the client started nothing is saved",
         0,
         50,
         0,
         0,
         0,
         0,
         false,
         true,
         50,
         1,
         true,
         {"credit 10", "best 50", "runs 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one fixture, so calls left from the row before would show up in this
        // one's list.
        calls.clear();
        clientStarted = c.clientStarted;
        // Settling changes the stored best and today's count, so every row sets all four values
        // again instead of inheriting them.
        CommonDefine::SetMaxScore(c.storedBest);
        CommonDefine::SetPlayTimesOneDay(c.runsBefore);
        CommonDefine::SetCoinExtraPercentage(c.coinExtra);
        CommonDefine::SetAddExtraScore(c.scoreExtra);

        // At 0.2 coins a point, a score of 100 is worth 20. The gathered coins themselves are not
        // in the credit: 10 coins and 100 points without an extra still credit 20.
        const GameClient::RunResult result =
            GameClient::SettleRun(c.coins, c.score, 0.2f, GameClient::KeepPlayersBest);

        EXPECT_EQ(result.newBest, c.newBest);
        EXPECT_EQ(result.best, c.best);
        // Holds for the row without a started client too: the best and the count change in memory
        // and are reported, and just the save is left out.
        EXPECT_EQ(CommonDefine::MaxScore(), c.best);
        EXPECT_EQ(result.runsToday, c.runsToday);
        EXPECT_EQ(CommonDefine::PlayTimesOneDay(), c.runsToday);
        // The offer looks at gathered and score coins together: 5 + 4 = 9 gets none, while 0 + 10
        // gets one.
        EXPECT_EQ(result.videoOffer, c.videoOffer);
        // Matches length and order, so an unexpected extra call fails as well as a missing one.
        EXPECT_THAT(calls, ElementsAreArray(c.calls));
    }
}

TEST_F(SessionRulesTest, ARunOfADaysBoardKeepsItsBestElsewhereAndStillCountsAsARunToday) {
    CommonDefine::SetMaxScore(500);
    std::vector<int> kept;
    // This callback takes the place of KeepPlayersBest. It logs into the same list as the
    // services, which shows that it runs after the credit and before the save.
    const GameClient::RunResult result = GameClient::SettleRun(5, 80, 0.2f, [&](int finalScore) {
        kept.push_back(finalScore);
        calls.push_back("day's list " + std::to_string(finalScore));
        return GameClient::RunBest{.newBest = true, .best = finalScore, .listed = true};
    });
    EXPECT_THAT(kept, ElementsAreArray({80}));
    EXPECT_TRUE(result.newBest);
    EXPECT_EQ(result.best, 80);
    EXPECT_EQ(CommonDefine::MaxScore(), 500) << "the usual best is not the day's board's";
    EXPECT_THAT(calls, ElementsAreArray({"credit 16", "day's list 80", "save", "runs 1"}));
}

TEST_F(SessionRulesTest, TheWatchedVideoPaysTheRunsCoinsAgainAndSavesAtOnce) {
    CommonDefine::SetCoinExtraPercentage(0.2f);
    const GameClient::RunResult result = GameClient::SettleRun(10, 100, 0.2f, GameClient::KeepPlayersBest);
    calls.clear();
    // The whole sum is paid, 10 gathered + 2 extra + 20 for the score = 32, whereas settling
    // credited 22 without the gathered 10.
    GameClient::PayVideoCoins(result.rewards.coinNumber);
    EXPECT_THAT(calls, ElementsAreArray({"credit 32", "save"}));
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), 1) << "the doubling is no second run";
}

}  // namespace
