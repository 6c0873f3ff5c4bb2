/*
 * Flies a collected coin: Init readies it, StartMove releases it, and Update then spins and lifts
 * it until its time runs out and the node is pooled or destroyed. With the default values one
 * flight rises about 10 units and turns about 500 degrees.
 */
#include "game/Coin.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/MoveBoardController.h"
#include "game/ObjectPoolManager.h"

namespace GameClient {

void Coin::CopyTo(eng::Node& target) const {
    auto& copy = target.AddBehaviour<Coin>();
    copy.coinNum = coinNum;
    copy.flightTime = flightTime;
    copy.spinDegreesPerSecond = spinDegreesPerSecond;
    copy.riseSpeed = riseSpeed;
}

void Coin::Init() {
    // A coin that has flown comes back with this below zero, so it must be refilled before the
    // next flight.
    destroyTime = flightTime;
    isRelease = false;
    isDestroy = false;
    GetNode().SetRotationY(0);
    GetNode().SetRotationZ(0);
}

void Coin::Update() {
    if (!isRelease || isDestroy) return;
    const MoveBoardController* board = MoveBoardController::instance;
    if (board && board->curGameState == GameState::Pause) return;
    const float dt = GetWorld().GetClock().DeltaTime();
    eng::Node& node = GetNode();
    node.SetRotationY(node.RotationY() + spinDegreesPerSecond * dt);
    eng::Vec3 at = node.WorldPosition();
    at.y += riseSpeed * dt;
    node.SetWorldPosition(at);
    destroyTime -= dt;
    if (destroyTime < 0) {
        // Set before the node is handed over, so a further Update cannot return it twice.
        isDestroy = true;
        if (ObjectPoolManager* pools = ObjectPoolManager::Ins())
            pools->ReturnPooled(PoolType::CoinPool, &node);
        else
            node.Destroy();
    }
}

}  // namespace GameClient
