// The play events of a run: the board raises them, the game screen listens while a run is on screen.
// Each slot is a chain of listeners (Append / RemoveLast / Clear / Raise); raising an empty slot does
// nothing, and an error from a listener reaches the raiser. Clear() is the full reset of the player's
// data (save folder and every preference), wired by the client to the data layer.
#pragma once

#include <functional>

#include "client/Listener.h"
#include "client/Singleton.h"

namespace GameClient {

class Coin;
class LineItem;

class EventManager : public Singleton<EventManager> {
  public:
    ListenerChain<Coin*> OnReleaseCoin;
    ListenerChain<LineItem*> OnGainEnergy;
    ListenerChain<> OnGainScore;

    // Deletes the whole save folder and every stored preference (a debug control calls it).
    void Clear();
    // The reset that Clear() runs; without one, Clear() only logs that nothing is wired.
    static void SetFullReset(std::function<void()> reset);

  protected:
    void OnDestroy() override;
};

}  // namespace GameClient
