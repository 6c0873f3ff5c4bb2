// The rules of a run's session, kept apart from the screens so they can be checked on their own: the
// end-of-run rewards and the result's bookkeeping, the price of a revive, and the pause count that every
// third press of the pause button turns into an interstitial. The bookkeeping reaches the coin balance,
// the save and analytics through SessionServices.
#pragma once

#include <functional>

namespace GameClient {

// What the result panel pays out. Every "whole" is truncation toward zero.
struct RunRewards {
    int coinNumber = 0;   // the coin figure shown: whole((1 + P) × C) + whole(R × S)
    int scoreNumber = 0;  // the final score: whole((1 + E) × S)
    int credit = 0;       // added to the balance now: whole(R × S) + whole(P × whole((1 + P) × C))
};

// C coins picked up (already credited while playing), S score, P CoinExtraPercentage, E AddExtraScore,
// R coins per point.
RunRewards ComputeRunRewards(int coins, int score, float coinExtra, float scoreExtra, float scoreToCoinRate);

// Where a finished run's best is kept: the player's best score for a usual run, a day's board's own list
// for a run of that board.
struct RunBest {
    bool newBest = false;  // the final score beat the kept best, which is now this score
    int best = 0;          // the kept best after this run
    bool listed = true;    // false: a run of another day's board, which keeps no best here
};

// The player's best score: stored and reported when the final score beats it.
RunBest KeepPlayersBest(int finalScore);

// What a finished run leaves behind (SettleRun).
struct RunResult {
    RunRewards rewards;
    bool newBest = false;     // the final score beat the stored best, which is now this score
    int best = 0;             // the best score after this run
    bool listed = true;       // the run's best was kept (RunBest::listed)
    int runsToday = 0;        // today's runs, this one counted
    bool videoOffer = false;  // the result offers the video that doubles the run's coins
};

// The result's bookkeeping, once per finished run and in this order: the rewards credited, the best kept
// (`keepBest`: KeepPlayersBest for a usual run), the save written (a run's coins are the player's the moment
// the result shows, so a crash or a killed process cannot take them back), today's run count raised and
// reported. `coins` and `score` are what the run picked up; the gifts' extras are read from the stored
// values.
RunResult SettleRun(int coins, int score, float scoreToCoinRate,
                    const std::function<RunBest(int finalScore)>& keepBest);

// A run is over: one more in today's count, reported to the analytics. Returns today's count. Part of
// SettleRun; on its own for a run that ends without a result (an unfinished run the player declines).
int CountRunToday();

// The watched video of the result: the run's coins once more, written at once.
void PayVideoCoins(int runCoins);

// Writes the save document now, when the client has started (before, there is nothing to write yet).
void SaveIfStarted();

// The coin button of the revive dialog: free when a gift's free revive is left for today, else
// ReviveTimeOneDay × surviveGold (0 for the first paid revive of a day, which is free as well).
struct RevivePrice {
    bool freeByGift = false;  // CurResuCount is exactly 1
    int coins = 0;            // what the coin button takes (0 when free)
    bool Free() const { return freeByGift || coins <= 0; }
};
RevivePrice PriceOfRevive(int curResuCount, int reviveTimeOneDay, int surviveGold);

// The result's video offer doubles the run's coins. Below kVideoOfferMinCoins the doubling (+1 into +2)
// is not worth the player's half minute, and the offer would only teach them to skip it: not shown.
inline constexpr int kVideoOfferMinCoins = 10;
bool OffersVideoCoins(int runCoins);

// The pause button: counts one press in CommonDefine::PauseTime; true (and the count back to 0) when
// this press is the one that shows the "pause" interstitial.
bool CountPausePress();

}  // namespace GameClient
