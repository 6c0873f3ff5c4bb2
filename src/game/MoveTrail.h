// The trail behind a shot block: it climbs at the block's speed (also while paused, as the particles
// keep drifting) until the block lands and clears it.
#pragma once

#include "engine/scene/Behaviour.h"
#include "game/NodeCopy.h"

namespace GameClient {

struct BoardSkin;
class BoardVisual;

class MoveTrail : public eng::Behaviour, public CopyableBehaviour {
  public:
    float moveSpeed = 0;
    bool startMove = false;

    // Texture "Texture/" + the skin's trail picture.
    void AddImage(const BoardSkin& skin);
    void Init(float speed);
    // Clears the particles and stops; the block then returns the trail to its pool.
    void RemoveSelf();

    void CopyTo(eng::Node& target) const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    BoardVisual* visual_ = nullptr;
};

}  // namespace GameClient
