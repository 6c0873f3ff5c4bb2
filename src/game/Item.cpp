#include "game/Item.h"

#include "engine/scene/World.h"
#include "game/BoardSkin.h"
#include "game/BoardVisual.h"
#include "game/BulletExplode.h"
#include "game/ExplodeParticle.h"
#include "game/MoveBoardController.h"
#include "game/MoveTrail.h"
#include "game/ObjectPoolManager.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {
namespace {

eng::ColorF KindColor(LineItemType type) {
    switch (type) {
        case LineItemType::Orange:
            return {1, 0.92f, 0.016f, 1};
        case LineItemType::Blue:
            return {0, 0, 1, 1};
        case LineItemType::Red:
            return {1, 0, 0, 1};
        case LineItemType::Green:
            return {0, 1, 0, 1};
        case LineItemType::Normal:
            break;
    }
    // Normal leaves the switch and ends here, as would a value outside the listed kinds.
    return {1, 1, 1, 1};
}

BoardPattern KindPattern(LineItemType type) {
    switch (type) {
        case LineItemType::Red:
            return BoardPattern::Stripes;
        case LineItemType::Green:
            return BoardPattern::Waves;
        case LineItemType::Blue:
            return BoardPattern::Dots;
        case LineItemType::Orange:
            return BoardPattern::Chevrons;
        case LineItemType::Normal:
            break;
    }
    return BoardPattern::None;
}

ObjectPoolManager* Pools() {
    return ObjectPoolManager::Ins();
}

}  // namespace

void Item::Awake() {
    visual_ = GetNode().GetBehaviour<BoardVisual>();
    box_ = GetNode().GetBehaviour<eng::BoxCollider2D>();
}

void Item::CopyTo(eng::Node& target) const {
    auto& copy = target.AddBehaviour<Item>();
    copy.columnIndex = columnIndex;
    copy.itemType = itemType;
    copy.lineItemType = lineItemType;
    copy.speed = speed;
    // Looked up on the target, because the source's pointers name the source node's own
    // components. The effect references are not copied, so two items never share one effect.
    copy.visual_ = target.GetBehaviour<BoardVisual>();
    copy.box_ = target.GetBehaviour<eng::BoxCollider2D>();
}

void Item::ShowItemType(LineItemType type) {
    lineItemType = type;
    if (!visual_) return;
    visual_->tint = KindColor(type);
    visual_->pattern = KindPattern(type);
}

void Item::SetColor(eng::ColorF color) {
    if (visual_) visual_->tint = color;
}

void Item::AddItemImg(const BoardSkin& skin) {
    if (visual_) {
        visual_->atlas = "UI";
        visual_->sprite = skin.BlockBgName;
    }
}

void Item::SetImage(const BoardSkin& skin) {
    if (visual_) {
        visual_->atlas = "UI";
        visual_->sprite = skin.ImageName;
    }
}

void Item::AddExplodeParticle() {
    // A cell keeps the explosion it already holds (a row set up twice must not strand one).
    if (explodeParticle) return;
    ObjectPoolManager* pools = Pools();
    MoveBoardController* board = MoveBoardController::instance;
    if (!pools || !board) return;
    eng::Node* effect = pools->GetPooled(PoolType::ExplodeParticlePool);
    if (!effect) return;
    if (eng::Node* parent = board->particleParent.Get()) effect->SetParent(parent, false);
    // Kept inactive while reserved; ReleaseExplodeParticle switches it on.
    effect->SetActive(false);
    explodeParticle = effect;
}

void Item::ReleaseExplodeParticle(bool isdestroy) {
    eng::Node* effect = explodeParticle.Get();
    // Dropped before the effect plays, so a second release does nothing and the next
    // AddExplodeParticle can reserve a new one.
    explodeParticle.Reset();
    if (!effect) return;
    effect->SetActive(true);
    if (auto* particle = effect->GetBehaviour<ExplodeParticle>())
        particle->Init(GetNode().WorldPosition(), isdestroy);
}

// Moby is what lets Update move the node. The pooled effects are optional: without them the block
// still flies and lands.
void Item::Init(int column) {
    itemType = ItemState::Moby;
    columnIndex = column;
    ObjectPoolManager* pools = Pools();
    if (!pools) return;
    eng::Node* parent = GetNode().Parent();
    if (eng::Node* trail = pools->GetPooled(PoolType::MoveTrailPool)) {
        trail->SetParent(parent, false);
        trail->SetLocalScale({1, 1, 1});
        eng::Vec3 at = GetNode().WorldPosition();
        const MoveBoardController* board = MoveBoardController::instance;
        at.y -= board ? board->values.trailBelowBlock : 1;
        trail->SetWorldPosition(at);
        trail->SetActive(true);
        // The trail gets the same speed product that Fly uses, so it keeps pace with the block.
        if (auto* moveTrail = trail->GetBehaviour<MoveTrail>())
            moveTrail->Init(speed * CommonDefine::ShootSpeed);
        movePath = trail;
    }
    if (eng::Node* impact = pools->GetPooled(PoolType::BulletExplodePool)) {
        impact->SetParent(parent, false);
        impact->SetLocalScale({1, 1, 1});
        impact->SetActive(false);  // shown when it plays
        bulletParticle = impact;
    }
}

float Item::BoxHeight() const {
    // Only the node's own scale counts, not its parents': a box 2 high at scale 0.5 gives 1.
    return box_ ? box_->Size().y * GetNode().LocalScale().y : 0;
}

void Item::Update() {
    if (itemType != ItemState::Moby) return;
    const MoveBoardController* board = MoveBoardController::instance;
    if (board && board->curGameState == GameState::Pause) return;
    Fly(GetWorld().GetClock().DeltaTime());
}

void Item::Fly(float dt) {
    eng::Node& node = GetNode();
    const eng::Vec3 p0 = node.WorldPosition();
    eng::Vec3 local = node.LocalPosition();
    // The move is made in local space but measured in world space below, so the ray's length
    // includes any parent scale. With dt 0.02, speed 60 and ShootSpeed 1 the local move is 1.2.
    local.y += dt * speed * CommonDefine::ShootSpeed;
    node.SetLocalPosition(local);
    const eng::Vec3 p1 = node.WorldPosition();
    const eng::Vec2 d = (p1 - p0).XY();
    const float step = d.Length();
    // With no movement, as when dt is 0, the ray would have no direction.
    if (step <= 0) return;
    eng::Physics2D* physics = eng::Physics2D::Of(GetWorld());
    MoveBoardController* board = MoveBoardController::instance;
    if (!physics) return;
    // The look-ahead from the new position over one more step, cast from the old position so the
    // stretch just flown is covered as well; only row cells stop a block, and a cell that appeared
    // around the block (a burst behind a freshly filled or inserted row) counts as met at once.
    // A block far below the lowest shown cell of its column cannot meet anything this frame: the ray
    // is cast only once that cell is within reach.
    if (board && !board->CellWithinReach(columnIndex, p0.y + step * 2)) {
        // This path returns early, so it needs its own ceiling check; otherwise a block in a
        // column with nothing in reach would climb without end.
        if (p1.y > board->BlockCeilingY()) Retire();
        return;
    }
    // A mask with one bit set: layer 3 would give 8. Without a board all layers are tested and the
    // checks on the hit do the sorting.
    const uint32_t cells = board ? (1u << board->values.cellLayer) : eng::kAllLayers;
    // The flag belongs to the physics object that other queries use too, so its old value is saved
    // here and put back right after the cast.
    const bool startInside = physics->queriesStartInColliders;
    physics->queriesStartInColliders = true;
    // A block that moved from y 10 to 11 tests 10 to 12: the stretch just flown plus one more
    // step.
    const eng::RaycastHit hit = physics->Raycast(p0.XY(), d, step * 2, cells);
    physics->queriesStartInColliders = startInside;
    if (hit) {
        Item* cell = hit.collider->GetNode().GetBehaviour<Item>();
        // The ray starts inside the block itself, and other shots may be in the way; blocks in
        // flight are Moby, so only a standing cell can be landed on.
        if (cell && cell != this && cell->itemType == ItemState::Stand) {
            Land(*cell);
            return;
        }
    }
    // Nothing above any more (a column without a cell, or the board is gone): leave the screen.
    if (!board || p1.y > board->BlockCeilingY()) Retire();
}

void Item::Land(Item& cell) {
    // The row comes from the cell that was hit, the column from the block's own flight.
    if (MoveBoardController* board = MoveBoardController::instance)
        board->DetectIsFilled(cell.lineIndex, columnIndex);
    ObjectPoolManager* pools = Pools();
    if (eng::Node* trail = movePath.Get()) {
        if (auto* moveTrail = trail->GetBehaviour<MoveTrail>()) moveTrail->RemoveSelf();
        if (pools) pools->ReturnPooled(PoolType::MoveTrailPool, trail);
    }
    // Cleared before the block is pooled, so that neither its next flight nor OnDestroy touches a
    // trail the pool may have handed to another block.
    movePath.Reset();
    if (eng::Node* impact = bulletParticle.Get()) {
        impact->SetActive(true);
        if (auto* explode = impact->GetBehaviour<BulletExplode>()) explode->Init(GetNode().WorldPosition());
    }
    // The impact effect is now playing, so the block lets go of it without returning it to the
    // pool.
    bulletParticle.Reset();
    itemType = ItemState::Stand;
    if (pools) pools->ReturnPooled(PoolType::ItemPool, &GetNode());
}

// Ends a flight that hit nothing. Unlike Land it tells the board nothing, and the impact effect
// goes back to its pool unplayed.
void Item::Retire() {
    ObjectPoolManager* pools = Pools();
    if (eng::Node* trail = movePath.Get()) {
        if (auto* moveTrail = trail->GetBehaviour<MoveTrail>()) moveTrail->RemoveSelf();
        if (pools) pools->ReturnPooled(PoolType::MoveTrailPool, trail);
    }
    movePath.Reset();
    if (eng::Node* impact = bulletParticle.Get()) {
        if (pools) pools->ReturnPooled(PoolType::BulletExplodePool, impact);
    }
    bulletParticle.Reset();
    // Stops Update from moving the node once it has been given up.
    itemType = ItemState::Stand;
    if (pools)
        pools->ReturnPooled(PoolType::ItemPool, &GetNode());
    else
        GetNode().Destroy();
}

void Item::OnDestroy() {
    // Effects held for this cell or block would otherwise wait forever, inactive, under their parents.
    for (eng::NodeRef* held : {&explodeParticle, &movePath, &bulletParticle})
        if (eng::Node* effect = held->Get()) effect->Destroy();
}

void Item::OnTriggerEnter2D(eng::BoxCollider2D& other) {
    if (itemType != ItemState::Stand) return;
    MoveBoardController* board = MoveBoardController::instance;
    if (!board || board->curGameState != GameState::Running) return;
    if (other.GetNode().Name() != "Shoot") return;
    // This first shake is cut short by the game over's own; it stays because its random draws are part
    // of every seeded run's sequence (the same seed plays the same second life).
    board->Shake({});
    board->GameOver();
}

}  // namespace GameClient
