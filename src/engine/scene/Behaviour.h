// A behaviour is a piece of game logic attached to a node. The world calls it at fixed points of its life:
// Awake when it is added, OnEnable/OnDisable whenever it starts or stops being enabled on an active node,
// Start just before its first Update, Update and LateUpdate once per frame while enabled on an active node,
// and OnDestroy when it (or its node) is destroyed at the end-of-dispatch safe point. An exception thrown
// from any of these is logged and does not stop the frame.
#pragma once

#include <cstddef>

#include "engine/scene/Handle.h"

namespace eng {

class Node;
class World;

class Behaviour : public Tracked {
public:
    virtual ~Behaviour() = default;

    Node& GetNode() const { return *node_; }
    World& GetWorld() const;

    bool IsEnabled() const { return enabled_; }
    // Enabling or disabling calls OnEnable/OnDisable at once when the node is active.
    void SetEnabled(bool enabled);
    // Enabled, on a node that is active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const { return live_; }
    // Destroy() was called on it or its node; it gets no further Update and is freed at the safe point.
    bool IsDestroying() const;
    void Destroy();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class World;
    // Recomputes live_ and sends OnEnable/OnDisable when it changed.
    void RefreshLive();
    // Runs one of the callbacks above; an exception is logged with the callback's name.
    void Call(void (Behaviour::*callback)(), const char* what);

    Node* node_ = nullptr;
    std::size_t worldIndex_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
};

template <class T>
    requires std::is_base_of_v<Behaviour, T>
using BehaviourRef = Handle<T>;

}  // namespace eng
