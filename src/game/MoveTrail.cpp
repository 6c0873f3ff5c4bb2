/*
 * Scrolls its node upwards between Init() and RemoveSelf(), with startMove as the switch that
 * Update() reads each frame.
 */
#include "game/MoveTrail.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/BoardSkin.h"
#include "game/BoardVisual.h"

namespace GameClient {

void MoveTrail::Awake() {
    visual_ = GetNode().GetBehaviour<BoardVisual>();
}

void MoveTrail::CopyTo(eng::Node& target) const {
    // The copy starts with the default speed and startMove off, so it stands still until Init()
    // sets both.
    target.AddBehaviour<MoveTrail>();
}

void MoveTrail::AddImage(const BoardSkin& skin) {
    if (BoardVisual* visual = visual_) {
        visual->atlas.clear();
        visual->sprite = "Texture/" + skin.TrailName;
    }
}

void MoveTrail::Init(float speed) {
    moveSpeed = speed;
    if (BoardVisual* visual = visual_) visual->progress = 0;
    startMove = true;
}

void MoveTrail::RemoveSelf() {
    if (BoardVisual* visual = visual_) visual->progress = 1;
    startMove = false;
}

void MoveTrail::Update() {
    if (!startMove) return;
    eng::Node& node = GetNode();
    eng::Vec3 at = node.LocalPosition();
    // At moveSpeed 5, a frame of 0.02 s lifts the node by 0.1.
    at.y += GetWorld().GetClock().DeltaTime() * moveSpeed;
    node.SetLocalPosition(at);
}

}  // namespace GameClient
