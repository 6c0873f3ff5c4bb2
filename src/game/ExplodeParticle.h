// The explosion a cell plays when its row goes: a burst of the skin's cell picture that lasts the
// particle system's duration, then returns to the explosion pool (a cleared row) or destroys itself
// (a discarded row).
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "game/NodeCopy.h"

namespace GameClient {

struct BoardSkin;
class BoardVisual;

class ExplodeParticle : public eng::Behaviour, public CopyableBehaviour {
  public:
    // Length of one burst (the particle system's duration, a scene value).
    float particleDuration = 0.5f;
    float duration = 0;
    float startLifetime = 1;
    bool isDestroy = false;    // counting down
    bool destroySelf = false;  // destroy instead of returning to the pool

    // Texture "Texture/" + the skin's cell picture.
    void AddImage(const BoardSkin& skin);
    void Init(eng::Vec3 at, bool destroyWhenDone);

    void CopyTo(eng::Node& target) const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    BoardVisual* visual_ = nullptr;
};

}  // namespace GameClient
