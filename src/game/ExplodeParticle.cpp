#include "game/ExplodeParticle.h"

#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/BoardSkin.h"
#include "game/BoardVisual.h"
#include "game/ObjectPoolManager.h"

namespace GameClient {

void ExplodeParticle::Awake() {
    visual_ = GetNode().GetBehaviour<BoardVisual>();
}

void ExplodeParticle::CopyTo(eng::Node& target) const {
    target.AddBehaviour<ExplodeParticle>().particleDuration = particleDuration;
}

void ExplodeParticle::AddImage(const BoardSkin& skin) {
    if (BoardVisual* visual = visual_) {
        visual->atlas.clear();
        visual->sprite = "Texture/" + skin.BlockBgName;
    }
}

void ExplodeParticle::Init(eng::Vec3 at, bool destroyWhenDone) {
    GetNode().SetWorldPosition(at);
    destroySelf = destroyWhenDone;
    startLifetime = eng::Random::Range(0.9f, 1.1f);
    duration = particleDuration;
    if (BoardVisual* visual = visual_) visual->progress = 0;
    isDestroy = true;
}

void ExplodeParticle::Update() {
    if (!isDestroy) return;
    duration -= GetWorld().GetClock().DeltaTime();
    if (BoardVisual* visual = visual_)
        visual->progress = particleDuration > 0 ? 1 - duration / particleDuration : 1;
    if (duration > 0.01f) return;
    isDestroy = false;
    ObjectPoolManager* pools = ObjectPoolManager::Ins();
    if (destroySelf || !pools)
        GetNode().Destroy();
    else
        pools->ReturnPooled(PoolType::ExplodeParticlePool, &GetNode());
}

}  // namespace GameClient
