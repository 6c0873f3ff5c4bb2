// The impact a shot block plays where it lands: the skin's impact texture for the particle system's
// duration, then back to the impact pool.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "game/NodeCopy.h"

namespace GameClient {

struct BoardSkin;
class BoardVisual;

class BulletExplode : public eng::Behaviour, public CopyableBehaviour {
  public:
    float particleDuration = 0.3f;
    float duration = 0;
    bool isDestroy = false;  // counting down

    // Texture "Texture/" + the skin's impact picture.
    void AddImage(const BoardSkin& skin);
    void Init(eng::Vec3 at);

    void CopyTo(eng::Node& target) const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    BoardVisual* visual_ = nullptr;
};

}  // namespace GameClient
