// The coin a row may carry on one of its cells. Clearing the row counts it at once (the game screen's
// coin handler) and sends it flying: it spins and rises for a second, then returns to the coin pool.
// Its flight stands still while the board is paused.
#pragma once

#include "engine/scene/Behaviour.h"
#include "game/NodeCopy.h"

namespace GameClient {

class Coin : public eng::Behaviour, public CopyableBehaviour {
  public:
    int coinNum = 1;
    bool isRelease = false;
    bool isDestroy = false;
    float destroyTime = 1;
    // Scene values of the flight.
    float flightTime = 1;
    float spinDegreesPerSecond = 500;
    float riseSpeed = 10;

    // Ready to sit on a cell: not flying, not finished, unturned.
    void Init();
    void StartMove() { isRelease = true; }

    void CopyTo(eng::Node& target) const override;

  protected:
    void Update() override;
};

}  // namespace GameClient
