/*
 * Holds the arithmetic and bookkeeping around a run: its rewards, the best score, the price of a
 * revive, the video offer and the counting of pauses and runs. SettleRun ties most of it together
 * at the end of a run, and the lasting figures live in CommonDefine while coins, reports and
 * saving go through SessionServices. Conversions to whole numbers pass through Whole, so large
 * values stop at the int limits.
 */
#include "game/screen/SessionRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/screen/SessionServices.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {
namespace {

// Truncation toward zero, held inside the int range (a corrupt gift value must not overflow).
int Whole(double value) {
    // NaN and both infinities give 0; only finite values are held at the limits.
    if (!std::isfinite(value)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::fmax(lo, std::fmin(hi, value))));
}

// Adds in double, which holds any sum of two ints exactly, so INT_MAX + 1 comes back as INT_MAX.
int SaturatingAdd(int a, int b) {
    return Whole(static_cast<double>(a) + static_cast<double>(b));
}

}  // namespace

RunRewards ComputeRunRewards(int coins, int score, float coinExtra, float scoreExtra, float scoreToCoinRate) {
    // Single precision, as the values are stored: 1.2f × 10 must stay 12, not 11.999.
    const int boosted = Whole(static_cast<float>((1 + coinExtra) * static_cast<float>(coins)));
    const int fromScore = Whole(static_cast<float>(scoreToCoinRate * static_cast<float>(score)));
    RunRewards rewards;
    // Each part is cut to a whole number before adding: 10 coins with coinExtra 0.2 give 12, a
    // score of 57 at rate 0.2 gives 11 (from 11.4), together 23.
    rewards.coinNumber = SaturatingAdd(boosted, fromScore);
    rewards.scoreNumber = Whole(static_cast<float>((1 + scoreExtra) * static_cast<float>(score)));
    rewards.credit =
        SaturatingAdd(fromScore, Whole(static_cast<float>(coinExtra * static_cast<float>(boosted))));
    return rewards;
}

RunBest KeepPlayersBest(int finalScore) {
    RunBest kept;
    // Strictly greater: equalling the best is no new best and reports nothing.
    kept.newBest = CommonDefine::MaxScore() < finalScore;
    if (kept.newBest) {
        CommonDefine::SetMaxScore(finalScore);
        SessionServices::reportBestScore(CommonDefine::MaxScore());
    }
    kept.best = CommonDefine::MaxScore();
    return kept;
}

// keepBest must hold a function, since it is called for every run, and it receives the score with
// its extra applied, not the raw one. Credit and best are settled before the save so that both are
// in place when it runs.
RunResult SettleRun(int coins, int score, float scoreToCoinRate,
                    const std::function<RunBest(int finalScore)>& keepBest) {
    RunResult result;
    result.rewards = ComputeRunRewards(coins, score, CommonDefine::CoinExtraPercentage(),
                                       CommonDefine::AddExtraScore(), scoreToCoinRate);
    if (result.rewards.credit > 0) SessionServices::addCoin(result.rewards.credit);
    result.videoOffer = OffersVideoCoins(result.rewards.coinNumber);
    const RunBest kept = keepBest(result.rewards.scoreNumber);
    result.newBest = kept.newBest;
    result.best = kept.best;
    result.listed = kept.listed;
    SaveIfStarted();
    result.runsToday = CountRunToday();
    return result;
}

int CountRunToday() {
    const int runs = CommonDefine::PlayTimesOneDay() + 1;
    CommonDefine::SetPlayTimesOneDay(runs);
    SessionServices::reportRunsToday(runs);
    return runs;
}

void PayVideoCoins(int runCoins) {
    SessionServices::addCoin(runCoins);
    SaveIfStarted();
}

void SaveIfStarted() {
    if (SessionServices::clientInited()) SessionServices::saveGame();
}

RevivePrice PriceOfRevive(int curResuCount, int reviveTimeOneDay, int surviveGold) {
    RevivePrice price;
    // Only a count of exactly 1 is the gift. Otherwise the price grows with the day's revives: at
    // surviveGold 40 the first costs 0, the second 40, the third 80.
    if (curResuCount == 1) {
        price.freeByGift = true;
        return price;
    }
    price.coins = std::max(0, Whole(static_cast<double>(reviveTimeOneDay) * surviveGold));
    return price;
}

bool OffersVideoCoins(int runCoins) {
    return runCoins >= kVideoOfferMinCoins;
}

bool CountPausePress() {
    CommonDefine::PauseTime += 1;
    // Presses one and two return false; the third returns true and starts the count again from 0.
    if (CommonDefine::PauseTime <= 2) return false;
    CommonDefine::PauseTime = 0;
    return true;
}

}  // namespace GameClient
