/*
 * Hands out one bit per behaviour kind and turns a behaviour's flags into callbacks. RefreshLive
 * caches the combined state in live_ and sends OnEnable or OnDisable only when it changes.
 * Callbacks go through Call, which logs a std::exception and returns, so the caller's loop carries
 * on.
 */
#include "engine/scene/Behaviour.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

BehaviourKinds NewBehaviourKind(const char* typeName) {
    static std::atomic<int> next{0};
    const int bit = next++;
    if (bit >= 64) {
        // A programming error, met the first time the 65th declaring type is looked up.
        Log::Error(std::string("behaviour kinds: no bit left for ") + typeName);
        std::abort();
    }
    return BehaviourKinds{1} << bit;
}

World& Behaviour::GetWorld() const {
    return node_->GetWorld();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Behaviour::Destroy() {
    node_->GetWorld().Destroy(this);
}

void Behaviour::RefreshLive() {
    bool now = awake_ && enabled_ && !destroyed_ && node_->ActiveInHierarchy();
    if (now == live_) return;
    // Stored before the callback, so a SetEnabled made inside OnEnable is compared with the new
    // state and still sends its OnDisable.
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
