// A short effect of the board that plays one texture of the selected skin where it is put, for the
// length of its particle system, and then finishes (back to its pool, or destroyed). The cell explosion
// and the shot's impact are the two kinds; each says which texture it shows and how it finishes.
#pragma once

#include <string_view>

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "game/NodeCopy.h"

namespace GameClient {

class BoardVisual;

class TimedEffect : public eng::Behaviour, public CopyableBehaviour {
  public:
    // Length of one burst (the particle system's duration, a scene value).
    float particleDuration;
    float duration = 0;
    bool isDestroy = false;  // counting down

  protected:
    explicit TimedEffect(float burstSeconds) : particleDuration(burstSeconds) {}

    void Awake() override;
    void Update() override;

    // Texture "Texture/" + `name` on the effect's picture.
    void ShowTexture(std::string_view name);
    // Moves there and starts the countdown from the burst's length.
    void Play(eng::Vec3 at);
    // The countdown is over.
    virtual void Finish() = 0;

  private:
    BoardVisual* visual_ = nullptr;
};

}  // namespace GameClient
