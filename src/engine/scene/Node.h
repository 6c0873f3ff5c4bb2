// A node of the scene tree: a name, an active flag, a local transform (position, scale, rotation about z
// and a turn about the vertical y axis, which shows as an x mirror scaled by its cosine), a tint and an
// alpha multiplier that children inherit, draw sorting (layer, order) that children inherit unless they set
// their own, children in sibling order, and behaviours. Nodes are made and destroyed through their World;
// a NodeRef outlives them and tests false once the node is freed. World z is carried along for depth only:
// it is the parent's z plus the local z times the parent's z scale (turns never mix x into z).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace eng {

class World;
class Node;
using NodeRef = Handle<Node>;

class Node : public Tracked {
  public:
    ~Node();

    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    // --- tree ---
    Node* Parent() const { return parent_; }
    Node& Root();
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Moves the node under `parent` (nullptr: a scene root) as its last child. With keepWorld the world
    // position, turn, rotation and (approximately, as a per-axis product) scale stay where they were.
    // Refused (logged) when `parent` is this node or one of its descendants.
    void SetParent(Node* parent, bool keepWorld = true);
    bool IsChildOf(const Node& ancestor) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name (first match), or nullptr.
    Node* FindChild(std::string_view name) const;
    // Descendant by a relative path such as "Content/BG/Title", or nullptr.
    Node* Find(std::string_view path) const;

    // --- activation ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Cascades OnEnable/OnDisable (this node first, then its children in order) when the state changes.
    void SetActive(bool active);
    // Grows every time the node leaves the active hierarchy (routines owned by it end then).
    uint32_t DeactivationCount() const { return deactivations_; }
    bool IsDestroying() const { return destroying_; }
    // Same as World::Destroy(*this): freed at the next safe point.
    void Destroy();

    // --- transform ---
    Vec3 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec3 position) {
        position_ = position;
        MarkTransformDirty();
    }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 scale) {
        scale_ = scale;
        MarkTransformDirty();
    }
    float RotationZ() const { return rotationZ_; }
    void SetRotationZ(float degrees) {
        rotationZ_ = degrees;
        MarkTransformDirty();
    }
    float RotationY() const { return rotationY_; }
    void SetRotationY(float degrees) {
        rotationY_ = degrees;
        MarkTransformDirty();
    }
    Affine2D LocalMatrix() const;
    // Cached until this node or an ancestor moves.
    const Affine2D& WorldMatrix() const;
    // Changes whenever WorldMatrix() is recomputed (for caches of things derived from it).
    uint64_t WorldVersion() const {
        WorldMatrix();
        return worldVersion_;
    }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    // Product of the scales up the tree, per axis (the mirror of a turn is not included).
    Vec3 LossyScale() const;
    // Sums of the angles up the tree.
    float WorldRotationZ() const;
    float WorldRotationY() const;

    // --- colour and sorting ---
    ColorF Tint() const { return tint_; }
    void SetTint(ColorF tint) { tint_ = tint; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    // Product of tints up the tree, with alpha also multiplied by every alpha multiplier.
    ColorF WorldColor() const;
    void SetSorting(int layer, int order);
    void ClearSorting() { hasSorting_ = false; }
    bool HasSorting() const { return hasSorting_; }
    int SortLayer() const { return sortLayer_; }
    int SortOrder() const { return sortOrder_; }

    // --- behaviours ---
    // Constructs T(args...), attaches it, calls Awake, then OnEnable when the node is active.
    template <class T, class... Args>
    requires std::is_base_of_v<Behaviour, T> T& AddBehaviour(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& behaviour = *owned;
        Attach(std::move(owned));
        return behaviour;
    }
    // First attached behaviour of type T (not being destroyed), or nullptr.
    template <class T>
    T* GetBehaviour() const {
        if constexpr (DeclaresBehaviourKind<T>) {
            const BehaviourKinds kind = T::Kind();
            if (!(kinds_ & kind)) return nullptr;
            for (const auto& b : behaviours_)
                if ((b->Kinds() & kind) && !b->destroying_) return static_cast<T*>(b.get());
        } else {
            for (const auto& b : behaviours_)
                if (auto* typed = dynamic_cast<T*>(b.get()); typed && !b->destroying_) return typed;
        }
        return nullptr;
    }
    // Whether a behaviour of kind T is attached (being destroyed or not).
    template <DeclaresBehaviourKind T>
    bool HasKind() const {
        return (kinds_ & T::Kind()) != 0;
    }
    // First behaviour of type T on this node or a descendant (depth first), or nullptr.
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = GetBehaviour<T>()) return found;
        for (const auto& child : children_)
            if (T* found = child->GetBehaviourInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    size_t BehaviourCount() const { return behaviours_.size(); }
    Behaviour* BehaviourAt(size_t index) const {
        return index < behaviours_.size() ? behaviours_[index].get() : nullptr;
    }

  private:
    friend class World;
    friend class Behaviour;
    Node(World& world, std::string_view name);

    void Attach(std::unique_ptr<Behaviour> behaviour);
    // The kinds of the attached behaviours, again after one is removed.
    void RecountKinds();
    // Whether this node or a descendant carries a behaviour of one of `kinds`.
    bool CarriesKinds(BehaviourKinds kinds) const;
    // A dirty node's descendants are all dirty, so marking stops at the first one already dirty.
    void MarkTransformDirty() {
        if (worldDirty_) return;
        worldDirty_ = true;
        for (auto& child : children_) child->MarkTransformDirty();
    }
    void RefreshActive();
    void MarkDestroying();
    std::unique_ptr<Node> DetachFromParent();
    std::vector<std::unique_ptr<Node>>& SiblingList();

    World* world_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    BehaviourKinds kinds_ = 0;  // every attached behaviour's kinds, or-ed
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;  // meaningful on roots only
    uint32_t deactivations_ = 0;
    Vec3 position_;
    Vec3 scale_{1, 1, 1};
    float rotationZ_ = 0;
    float rotationY_ = 0;
    mutable Affine2D worldMatrix_;
    mutable bool worldDirty_ = true;
    mutable uint64_t worldVersion_ = 0;
    ColorF tint_;
    float alpha_ = 1;
    bool hasSorting_ = false;
    int sortLayer_ = 0;
    int sortOrder_ = 0;
};

inline bool Behaviour::IsDestroying() const {
    return destroying_ || destroyed_ || node_->IsDestroying();
}

}  // namespace eng
