#include "game/BulletExplode.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/BoardSkin.h"
#include "game/BoardVisual.h"
#include "game/ObjectPoolManager.h"

namespace GameClient {

void BulletExplode::Awake() {
    visual_ = GetNode().GetBehaviour<BoardVisual>();
}

void BulletExplode::CopyTo(eng::Node& target) const {
    target.AddBehaviour<BulletExplode>().particleDuration = particleDuration;
}

void BulletExplode::AddImage(const BoardSkin& skin) {
    if (BoardVisual* visual = visual_) {
        visual->atlas.clear();
        visual->sprite = "Texture/" + skin.ExplodeName;
    }
}

void BulletExplode::Init(eng::Vec3 at) {
    GetNode().SetWorldPosition(at);
    duration = particleDuration;
    if (BoardVisual* visual = visual_) visual->progress = 0;
    isDestroy = true;
}

void BulletExplode::Update() {
    if (!isDestroy) return;
    duration -= GetWorld().GetClock().DeltaTime();
    if (BoardVisual* visual = visual_)
        visual->progress = particleDuration > 0 ? 1 - duration / particleDuration : 1;
    if (duration > 0.01f) return;
    isDestroy = false;
    if (ObjectPoolManager* pools = ObjectPoolManager::Ins())
        pools->ReturnPooled(PoolType::BulletExplodePool, &GetNode());
    else
        GetNode().Destroy();
}

}  // namespace GameClient
