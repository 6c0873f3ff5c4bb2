/*
 * Keeps the totals of one run from two play events. AddEvent() hooks the handlers up, Reset()
 * zeroes the totals, and Unregister() empties the event slots.
 */
#include "game/RunScore.h"

#include "client/Client.h"
#include "game/Coin.h"
#include "game/CommonDefine.h"
#include "game/MoveBoardController.h"
#include "progress/currency/GameModule.h"

namespace GameClient {

void RunScore::AddEvent(EventManager& events) {
    if (events.OnGainScore.Empty()) events.OnGainScore.Append(scoreListener_);
    if (events.OnReleaseCoin.Empty()) events.OnReleaseCoin.Append(coinListener_);
}

void RunScore::Unregister(EventManager& events) {
    events.OnGainScore.Clear();
    events.OnReleaseCoin.Clear();
    // This slot is not filled by AddEvent() above, so whoever listens for energy has to register
    // again after this call.
    events.OnGainEnergy.Clear();
}

void RunScore::Reset() {
    scoreNumber = 0;
    coinNumber = 0;
    isShowScoreEffect = false;
}

void RunScore::OnGainScore() {
    // With ScoreTimes 3 and GainScoreExtra 2 a row gives 6 points.
    const int points = CommonDefine::isSameType ? 1 : CommonDefine::ScoreTimes * CommonDefine::GainScoreExtra;
    scoreNumber += points;
    if (MoveBoardController* board = MoveBoardController::instance) board->Score = scoreNumber;
    // Set before the callback below, so the listener already sees the flag on the score that
    // reaches 40.
    if (!isShowScoreEffect && scoreNumber >= kScoreEffectAt) isShowScoreEffect = true;
    if (onScoreChanged) onScoreChanged(scoreNumber);
}

void RunScore::OnReleaseCoin(Coin* coin) {
    if (!coin) return;
    const int n = coin->coinNum * CommonDefine::GainCoinExtra;
    coinNumber += n;
    if (addCoin) {
        addCoin(n);
    } else if (Client* client = Client::Ins(); client && client->Game) {
        client->Game->AddCoin(n);
    }
}

}  // namespace GameClient
