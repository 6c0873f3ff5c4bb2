// The game screen's two run handlers of the play events: each cleared row scores the streak multiplier
// times the Score skill's factor (exactly 1 while the Same skill runs) and hands the new score to the
// board (which draws row kinds by it); each released coin counts its coins times the MultiCoin factor
// and credits them to the player's balance at once. The handlers are added only to empty slots, so
// registering again after a revive never doubles them.
#pragma once

#include <functional>

#include "client/EventManager.h"
#include "client/Listener.h"

namespace GameClient {

class Coin;

class RunScore {
  public:
    static constexpr int kScoreEffectAt = 40;

    using CoinCredit = std::function<void(int coins)>;

    // `creditCoins` adds released coins to the player's balance; it is required.
    explicit RunScore(CoinCredit creditCoins);
    RunScore(const RunScore&) = delete;
    RunScore& operator=(const RunScore&) = delete;

    int scoreNumber = 0;
    int coinNumber = 0;
    bool isShowScoreEffect = false;
    // Told every new score (the score text).
    std::function<void(int)> onScoreChanged;

    void AddEvent(EventManager& events);
    void Unregister(EventManager& events);
    void Reset();

    void OnGainScore();
    void OnReleaseCoin(Coin* coin);

  private:
    CoinCredit creditCoins_;
    Listener<> scoreListener_{[this] { OnGainScore(); }};
    Listener<Coin*> coinListener_{[this](Coin* coin) { OnReleaseCoin(coin); }};
};

}  // namespace GameClient
