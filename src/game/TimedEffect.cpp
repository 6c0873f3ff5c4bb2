/*
 * Runs a countdown that Play() starts and Update() advances, drawing its progress on the node's
 * BoardVisual and calling Finish() once at the end.
 */
#include "game/TimedEffect.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/BoardVisual.h"

namespace GameClient {

void TimedEffect::Awake() {
    visual_ = GetNode().GetBehaviour<BoardVisual>();
}

void TimedEffect::ShowTexture(std::string_view name) {
    if (BoardVisual* visual = visual_) {
        visual->atlas.clear();
        visual->sprite = "Texture/" + std::string(name);
    }
}

void TimedEffect::Play(eng::Vec3 at) {
    GetNode().SetWorldPosition(at);
    duration = particleDuration;
    if (BoardVisual* visual = visual_) visual->progress = 0;
    isDestroy = true;
}

void TimedEffect::Update() {
    if (!isDestroy) return;
    duration -= GetWorld().GetClock().DeltaTime();
    if (BoardVisual* visual = visual_)
        visual->progress = particleDuration > 0 ? 1 - duration / particleDuration : 1;
    if (duration > 0.01f) return;
    // Cleared before Finish(), which may hand the node back for another use.
    isDestroy = false;
    Finish();
}

}  // namespace GameClient
