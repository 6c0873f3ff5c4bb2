/*
 * Keeps a run's score and coin totals by listening to the play events, passing each new score to
 * the board and the score callback, and each coin gain to the credit function given at
 * construction.
 */
#include "game/RunScore.h"

#include <stdexcept>

#include "game/Coin.h"
#include "game/MoveBoardController.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

RunScore::RunScore(CoinCredit creditCoins) : creditCoins_(std::move(creditCoins)) {
    if (!creditCoins_) throw std::invalid_argument("a run's score needs somewhere to credit its coins");
}

void RunScore::AddEvent(EventManager& events) {
    if (events.OnGainScore.Empty()) events.OnGainScore.Append(scoreListener_);
    if (events.OnReleaseCoin.Empty()) events.OnReleaseCoin.Append(coinListener_);
}

// Clear empties the whole slot, whoever filled it, and OnGainEnergy goes too although AddEvent
// does not fill it.
void RunScore::Unregister(EventManager& events) {
    events.OnGainScore.Clear();
    events.OnReleaseCoin.Clear();
    events.OnGainEnergy.Clear();
}

void RunScore::Reset() {
    scoreNumber = 0;
    coinNumber = 0;
    isShowScoreEffect = false;
}

void RunScore::OnGainScore() {
    // With ScoreTimes 3 and GainScoreExtra 2 a row scores 6, but 1 while isSameType is set.
    const int points = CommonDefine::isSameType ? 1 : CommonDefine::ScoreTimes * CommonDefine::GainScoreExtra;
    scoreNumber += points;
    if (MoveBoardController* board = MoveBoardController::instance) board->Score = scoreNumber;
    if (!isShowScoreEffect && scoreNumber >= kScoreEffectAt) isShowScoreEffect = true;
    if (onScoreChanged) onScoreChanged(scoreNumber);
}

void RunScore::OnReleaseCoin(Coin* coin) {
    if (!coin) return;
    const int n = coin->coinNum * CommonDefine::GainCoinExtra;
    coinNumber += n;
    creditCoins_(n);
}

}  // namespace GameClient
