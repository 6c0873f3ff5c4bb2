// The board's 2D physics: axis-aligned box colliders, a ray cast that returns the nearest hit along a
// segment, and trigger contacts. A collider is a behaviour with a size and offset in its node's local
// units; its world box is the bounding box of that rectangle under the node's world transform (scale,
// the y turn's mirror and translation are exact; a z rotation other than a multiple of 90 degrees grows
// the box to the rotated rectangle's bounds). Nothing moves bodies: there is no collision response.
//
// Contacts: once per frame Step() finds every overlapping pair (overlap with positive area; touching
// edges do not count) in which at least one collider is a trigger and at least one has a body, on
// different nodes, and each one's layer is in the other's contact mask. A new pair calls OnTriggerEnter2D
// on every enabled TriggerReceiver behaviour of both nodes; a pair that separates calls OnTriggerExit2D,
// so coming back fires Enter again. A collider that is disabled, deactivated or destroyed leaves its
// contacts silently (no Exit); being re-enabled while overlapping fires Enter again.
//
// Queries and contacts see colliders that are enabled on active nodes and not being destroyed, in
// registration order, so results are exact and repeatable. Ray casts hit triggers (queriesHitTriggers)
// and ignore colliders that contain the ray's origin (queriesStartInColliders is off), so a moving block
// casting from its own centre does not find itself.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class Physics2D;
class World;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct Bounds2D {
    Vec2 min, max;
    bool Overlaps(const Bounds2D& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class BoxCollider2D : public Behaviour {
  public:
    explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {}) : size_(size), offset_(offset) {}

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = size;
        boundsVersion_ = 0;
    }
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) {
        offset_ = offset;
        boundsVersion_ = 0;
    }
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger) { trigger_ = trigger; }
    // A body (the kinematic rigid body of a moving object): a trigger contact needs at least one.
    bool HasBody() const { return body_; }
    void SetBody(bool body) { body_ = body; }
    // Physics layer 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    uint32_t ContactMask() const { return contactMask_; }
    void SetContactMask(uint32_t mask) { contactMask_ = mask; }

    // Recomputed only when the node (or an ancestor) moved or the box changed.
    const Bounds2D& WorldBounds() const;
    // Enabled on an active node and not being destroyed.
    bool Participates() const { return IsActiveAndEnabled() && !IsDestroying(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class Physics2D;
    Physics2D* physics_ = nullptr;
    uint64_t serial_ = 0;
    Vec2 size_;
    Vec2 offset_;
    bool trigger_ = false;
    bool body_ = false;
    int layer_ = 0;
    uint32_t contactMask_ = kAllLayers;
    mutable Bounds2D bounds_;
    mutable uint64_t boundsVersion_ = 0;  // the node's world version the bounds were made from
};

// Mix into a behaviour to hear trigger contacts of its node's colliders.
class TriggerReceiver {
  public:
    virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}

  protected:
    ~TriggerReceiver() = default;
};

struct RaycastHit {
    BoxCollider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    // distance / the cast's length (0 for an endless cast).
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
  public:
    explicit Physics2D(World& world);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    static Physics2D* Of(const World& world);

    bool queriesHitTriggers = true;
    bool queriesStartInColliders = false;

    // The nearest collider whose layer is in layerMask met by the segment from origin along direction
    // (any length; normalised here) over `distance`. Ties go to the collider registered first.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                       uint32_t layerMask = kAllLayers) const;
    // Finds contacts and sends trigger enter/exit; ends at a world safe point.
    void Step();

    size_t ColliderCount() const { return colliders_.size(); }
    size_t ContactCount() const { return contacts_.size(); }

  private:
    friend class BoxCollider2D;
    struct Candidate {
        BoxCollider2D* collider;
        Bounds2D bounds;
    };
    struct Pair {
        uint64_t a, b;  // serials, a < b
        friend bool operator<(const Pair& p, const Pair& q) { return p.a != q.a ? p.a < q.a : p.b < q.b; }
        friend bool operator==(const Pair& p, const Pair& q) = default;
    };

    void Register(BoxCollider2D& collider);
    void Unregister(BoxCollider2D& collider);
    BoxCollider2D* BySerial(uint64_t serial) const;
    static bool Interacts(const BoxCollider2D& a, const BoxCollider2D& b);
    // 0 to sweep along x, 1 along y.
    static int SweepAxis(const std::vector<Candidate>& candidates);
    void Dispatch(const Pair& pair, bool enter);

    World* world_;
    std::vector<BoxCollider2D*> colliders_;  // by serial
    uint64_t nextSerial_ = 1;
    std::vector<Candidate> candidates_;
    std::vector<Pair> contacts_;
    std::vector<Pair> found_;
    std::vector<Pair> entered_;
    std::vector<Pair> exited_;
};

}  // namespace eng
