/*
 * Runs a shot's landing effect on top of TimedEffect and gives the node back to its pool, or
 * destroys it when no pool manager exists.
 */
#include "game/BulletExplode.h"

#include "engine/scene/Node.h"
#include "game/BoardSkin.h"
#include "game/ObjectPoolManager.h"

namespace GameClient {

// Only the duration carries over; texture and place come from AddImage and Init.
void BulletExplode::CopyTo(eng::Node& target) const {
    target.AddBehaviour<BulletExplode>().particleDuration = particleDuration;
}

void BulletExplode::AddImage(const BoardSkin& skin) {
    ShowTexture(skin.ExplodeName);
}

void BulletExplode::Init(eng::Vec3 at) {
    Play(at);
}

void BulletExplode::Finish() {
    if (ObjectPoolManager* pools = ObjectPoolManager::Ins())
        pools->ReturnPooled(PoolType::BulletExplodePool, &GetNode());
    else
        GetNode().Destroy();
}

}  // namespace GameClient
