/*
 * Gives a burst its picture, start and end; Init stores the ending choice before Play, and Finish
 * reads it.
 */
#include "game/ExplodeParticle.h"

#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "game/BoardSkin.h"
#include "game/ObjectPoolManager.h"

namespace GameClient {

void ExplodeParticle::CopyTo(eng::Node& target) const {
    // The copy gets only the duration; startLifetime and destroySelf keep their defaults until
    // Init.
    target.AddBehaviour<ExplodeParticle>().particleDuration = particleDuration;
}

void ExplodeParticle::AddImage(const BoardSkin& skin) {
    ShowTexture(skin.BlockBgName);
}

void ExplodeParticle::Init(eng::Vec3 at, bool destroyWhenDone) {
    destroySelf = destroyWhenDone;
    startLifetime = eng::Random::Range(0.9f, 1.1f);
    Play(at);
}

void ExplodeParticle::Finish() {
    ObjectPoolManager* pools = ObjectPoolManager::Ins();
    // With no pool manager the node is destroyed too.
    if (destroySelf || !pools)
        GetNode().Destroy();
    else
        pools->ReturnPooled(PoolType::ExplodeParticlePool, &GetNode());
}

}  // namespace GameClient
