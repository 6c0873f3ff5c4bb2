/*
 * Tracks whether a behaviour is live and turns each change of that state into one OnEnable or
 * OnDisable, run through Call so that a standard exception is logged by callback name.
 */
#include "engine/scene/Behaviour.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

World& Behaviour::GetWorld() const { return node_->GetWorld(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Behaviour::Destroy() { node_->GetWorld().Destroy(this); }

void Behaviour::RefreshLive() {
    bool now = awake_ && enabled_ && !destroyed_ && node_->ActiveInHierarchy();
    if (now == live_) return;
    // Stored before the callback, so an OnEnable that calls SetEnabled(false) gets its OnDisable
    // at once.
    live_ = now;
    Call(now ? &Behaviour::OnEnable : &Behaviour::OnDisable, now ? "OnEnable" : "OnDisable");
}

void Behaviour::Call(void (Behaviour::*callback)(), const char* what) {
    try {
        (this->*callback)();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + " of " + node_->Name(), e);
    }
}

}  // namespace eng
