// One cell of a row, and also a shot block in flight (the same component in two states). A cell is
// shown while its node is active; it carries the row kind's tint and pattern, reserves the explosion it
// plays when the row goes, and ends the run when it reaches the "Shoot" line while the board is running.
// A shot block climbs its column each frame and lands on the first shown cell its ray meets.
#pragma once

#include "engine/physics/Physics2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "game/LineItemType.h"
#include "game/NodeCopy.h"

namespace GameClient {

class BoardVisual;
struct BoardSkin;

class Item : public eng::Behaviour, public CopyableBehaviour, public eng::TriggerReceiver {
  public:
    int lineIndex = 0;
    int columnIndex = 0;
    ItemState itemType = ItemState::Stand;
    LineItemType lineItemType = LineItemType::Normal;
    eng::NodeRef explodeParticle;  // reserved cell explosion
    // Shot block only.
    float speed = 60;
    eng::NodeRef movePath;        // its trail
    eng::NodeRef bulletParticle;  // its impact effect

    bool IsShown() const { return GetNode().ActiveSelf(); }
    void SetShown(bool shown) { GetNode().SetActive(shown); }

    // ---- cell ----
    void ShowItemType(LineItemType type);
    void SetColor(eng::ColorF color);
    // Picture = the skin's cell sprite.
    void AddItemImg(const BoardSkin& skin);
    void AddExplodeParticle();
    void ReleaseExplodeParticle(bool isdestroy);

    // ---- shot block ----
    // Picture = the skin's block sprite.
    void SetImage(const BoardSkin& skin);
    void Init(int column);
    // The cell's trigger area (or the block's box).
    const eng::BoxCollider2D* Box() const { return box_; }
    // Height of the block's box, for stacking a burst below the launch point.
    float BoxHeight() const;

    void CopyTo(eng::Node& target) const override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(eng::BoxCollider2D& other) override;

  private:
    void Fly(float dt);
    void Land(Item& cell);
    // Back to the shot-block pool with its trail and impact effect (the block left the board).
    void Retire();

    BoardVisual* visual_ = nullptr;  // the cell's picture (curCpriteRenderer)
    eng::BoxCollider2D* box_ = nullptr;
};

}  // namespace GameClient
