// The impact a shot block plays where it lands: the skin's impact texture for the particle system's
// duration, then back to the impact pool.
#pragma once

#include "engine/math/Vec.h"
#include "game/TimedEffect.h"

namespace GameClient {

struct BoardSkin;

class BulletExplode : public TimedEffect {
  public:
    BulletExplode() : TimedEffect(0.3f) {}

    // Texture "Texture/" + the skin's impact picture.
    void AddImage(const BoardSkin& skin);
    void Init(eng::Vec3 at);

    void CopyTo(eng::Node& target) const override;

  protected:
    void Finish() override;
};

}  // namespace GameClient
