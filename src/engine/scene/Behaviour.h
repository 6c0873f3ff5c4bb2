// A behaviour is a piece of game logic attached to a node. The world calls it at fixed points of its life:
// Awake when it is added, OnEnable/OnDisable whenever it starts or stops being enabled on an active node,
// Start just before its first Update, Update and LateUpdate once per frame while enabled on an active node,
// and OnDestroy when it (or its node) is destroyed at the end-of-dispatch safe point. An exception thrown
// from any of these is logged and does not stop the frame.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "engine/scene/Handle.h"

namespace eng {

class Node;
class World;

// Kinds: a behaviour type that is looked up on nodes every frame (a layout rectangle, a canvas, a mask)
// declares one with ENG_BEHAVIOUR_KIND, so finding it tests a bit of the node and of each behaviour
// instead of casting every behaviour of every node on the way. One bit per declaring type, at most 64.
using BehaviourKinds = uint64_t;
BehaviourKinds NewBehaviourKind(const char* typeName);

// In the public part of a class `Self` derived from `Base` (Behaviour or another behaviour type).
#define ENG_BEHAVIOUR_KIND(Self, Base)                                           \
    using KindOwner = Self;                                                      \
    static ::eng::BehaviourKinds Kind() {                                        \
        static const ::eng::BehaviourKinds bit = ::eng::NewBehaviourKind(#Self); \
        return bit;                                                              \
    }                                                                            \
    ::eng::BehaviourKinds Kinds() const override {                               \
        return Base::Kinds() | Kind();                                           \
    }

// Whether T itself declares a kind (a subclass of a kinded type that does not is looked up by casting).
template <class T>
concept DeclaresBehaviourKind = requires {
    { T::Kind() } -> std::same_as<BehaviourKinds>;
    requires std::same_as<typename T::KindOwner, T>;
};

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
    // The kinds this behaviour is (its type's and its bases'), 0 for a type that declares none.
    virtual BehaviourKinds Kinds() const { return 0; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnDestroy() {}

  private:
    // Behaviour's own Update and LateUpdate do nothing, and say so: the world stops calling a behaviour
    // whose Update (or LateUpdate) is this one, which is most of them (every image and text of a screen),
    // so a frame visits only the behaviours with work in it. Private, so no override calls them.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }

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
    bool updates_ = true;      // false once its Update turned out to be Behaviour's own
    bool lateUpdates_ = true;  // the same for LateUpdate
};

template <class T>
requires std::is_base_of_v<Behaviour, T>
using BehaviourRef = Handle<T>;

}  // namespace eng
