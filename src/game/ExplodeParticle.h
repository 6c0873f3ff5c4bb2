// The explosion a cell plays when its row goes: a burst of the skin's cell picture that lasts the
// particle system's duration, then returns to the explosion pool (a cleared row) or destroys itself
// (a discarded row).
#pragma once

#include "engine/math/Vec.h"
#include "game/TimedEffect.h"

namespace GameClient {

struct BoardSkin;

class ExplodeParticle : public TimedEffect {
  public:
    ExplodeParticle() : TimedEffect(0.5f) {}

    float startLifetime = 1;
    bool destroySelf = false;  // destroy instead of returning to the pool

    // Texture "Texture/" + the skin's cell picture.
    void AddImage(const BoardSkin& skin);
    void Init(eng::Vec3 at, bool destroyWhenDone);

    void CopyTo(eng::Node& target) const override;

  protected:
    void Finish() override;
};

}  // namespace GameClient
