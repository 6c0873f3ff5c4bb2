/*
 * Keeps the scene tree linked and works out what a node inherits. Each node is owned by one list,
 * its parent's children_ or one of the world's root lists, and a move takes it out of one and puts
 * it in another. Active state is pushed down the tree when it changes and cached, the world matrix
 * is cached and recomputed on demand, and scale, angles and colour are gathered by walking up at
 * each call. Changes to the tree are reported to the world through TreeChanged, and destruction is
 * only requested here, then carried out by the world.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace eng {

Node::Node(World& world, std::string_view name) : world_(&world), name_(name) {}

Node::~Node() = default;

Node& Node::Root() {
    Node* node = this;
    while (node->parent_) node = node->parent_;
    return *node;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* node = this; node; node = node->parent_)
        if (node == &ancestor) return true;
    return false;
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
    return parent_ ? parent_->children_ : world_->RootList(persistent_);
}

// The returned pointer owns the whole subtree, so dropping it frees the nodes. The list is looked
// up before the fields are cleared because parent_ and persistent_ decide which list that is. A
// node already taken out of its list yields nullptr.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& n) { return n.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    persistent_ = false;
    return owned;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (destroying_) {
        Log::Warning("Node \"" + name_ + "\" is being destroyed and cannot be moved");
        return;
    }
    // The IsChildOf test also catches parent == this, since a node counts as its own child there.
    // Without it the subtree would own itself and be cut off from the roots.
    if (parent && (parent->IsChildOf(*this) || parent->world_ != world_)) {
        Log::Error("Node \"" + name_ + "\" cannot be put under \"" + parent->name_ + "\"");
        return;
    }
    // Read while the old parent is still linked, because all four values depend on the ancestors.
    Vec3 worldPosition = WorldPosition();
    float worldTurnZ = WorldRotationZ(), worldTurnY = WorldRotationY();
    Vec3 worldScale = LossyScale();
    Node* formerParent = parent_;

    std::unique_ptr<Node> owned = DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
        // A dying parent takes its children with it, so the newcomer and its subtree are flagged
        // too and refuse further moves.
        if (parent->destroying_) MarkDestroying();
    } else {
        world_->sceneRoots_.push_back(std::move(owned));
    }
    MarkTransformDirty();

    if (keepWorld) {
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        auto divide = [](float value, float by) { return by != 0 ? value / by : value; };
        // Turns the saved world values into local ones: a world angle of 90 under a parent at 30
        // becomes 60, and a world scale of 2 under a parent scale of 4 becomes 0.5. A parent scale
        // of 0 leaves the value undivided.
        rotationZ_ = worldTurnZ - (parent ? parent->WorldRotationZ() : 0);
        rotationY_ = worldTurnY - (parent ? parent->WorldRotationY() : 0);
        scale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                  divide(worldScale.z, parentScale.z)};
        SetWorldPosition(worldPosition);
    }
    // Callbacks run only now, when links and transform are final, so OnEnable and OnDisable see
    // the node in its new place.
    RefreshActive();
    world_->TreeChanged(*this, formerParent);
}

size_t Node::SiblingIndex() const {
    auto& list = const_cast<Node*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(size_t index) {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& n) { return n.get() == this; });
    if (it == list.end()) return;
    size_t from = static_cast<size_t>(it - list.begin());
    // Clamps an index past the end to the last slot, which SetAsLastSibling relies on when it
    // passes the list size.
    size_t to = std::min(index, list.size() - 1);
    // Rotating shifts only the nodes between the two slots and keeps their order: in A B C D,
    // moving A to 2 gives B C A D, and moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else if (to < from)
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    if (from != to) world_->TreeChanged(*this);
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(SiblingList().size());
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

// Follows the first child matching each segment and does not go back to try a later one of the
// same name. An empty path or an empty segment, as in "A//B", gives nullptr, while "A/" still
// finds A.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        node = segment.empty() ? nullptr : node->FindChild(segment);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<Node*>(node);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
    world_->TreeChanged(*this);
}

void Node::RefreshActive() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Children depend on this flag and their own, so an unchanged value means the subtree is
    // already right and the walk can stop.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!now) ++deactivations_;
    // Index loops: callbacks may add behaviours or children while we walk.
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->RefreshLive();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void Node::Destroy() {
    world_->Destroy(this);
}

void Node::MarkDestroying() {
    destroying_ = true;
    for (auto& child : children_) child->MarkDestroying();
}

// Registration comes before Awake, so the world already knows the behaviour when its own code
// first runs. The closing RefreshLive sends OnEnable only if the behaviour is still enabled, so
// one that disables itself in Awake never hears it here.
void Node::Attach(std::unique_ptr<Behaviour> owned) {
    Behaviour& behaviour = *owned;
    behaviour.node_ = this;
    behaviours_.push_back(std::move(owned));
    kinds_ |= behaviour.Kinds();
    if (behaviour.Kinds() & world_->layoutKinds_) world_->MarkLayoutChanged();
    world_->Register(behaviour);
    behaviour.awake_ = true;
    behaviour.Call(&Behaviour::Awake, "Awake");
    behaviour.RefreshLive();
}

bool Node::CarriesKinds(BehaviourKinds kinds) const {
    if (kinds_ & kinds) return true;
    for (const auto& child : children_)
        if (child->CarriesKinds(kinds)) return true;
    return false;
}

// Rebuilt from scratch because another attached behaviour may share the removed one's bits.
void Node::RecountKinds() {
    kinds_ = 0;
    for (const auto& b : behaviours_) kinds_ |= b->Kinds();
}

Affine2D Node::LocalMatrix() const {
    return Affine2D::Compose(position_.XY(), rotationZ_, rotationY_, scale_.XY());
}

const Affine2D& Node::WorldMatrix() const {
    if (worldDirty_) {
        // The recursion cleans the ancestors first, so a clean node never sits under a dirty one.
        // MarkTransformDirty needs that to stop early.
        worldMatrix_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty_ = false;
        ++worldVersion_;
    }
    return worldMatrix_;
}

Vec3 Node::WorldPosition() const {
    if (!parent_) return position_;
    Vec2 xy = parent_->WorldMatrix().Apply(position_.XY());
    float z = parent_->WorldPosition().z + position_.z * parent_->LossyScale().z;
    return {xy.x, xy.y, z};
}

void Node::SetWorldPosition(Vec3 position) {
    if (!parent_) {
        SetLocalPosition(position);
        return;
    }
    Vec2 xy = parent_->WorldMatrix().Inverse().Apply(position.XY());
    float parentScaleZ = parent_->LossyScale().z;
    // Inverts the z rule of WorldPosition: with the parent at z 10 and z scale 2, a world z of 16
    // is stored as 3.
    float z = position.z - parent_->WorldPosition().z;
    SetLocalPosition({xy.x, xy.y, parentScaleZ != 0 ? z / parentScaleZ : z});
}

Vec3 Node::LossyScale() const {
    Vec3 s = scale_;
    for (const Node* node = parent_; node; node = node->parent_)
        s = {s.x * node->scale_.x, s.y * node->scale_.y, s.z * node->scale_.z};
    return s;
}

float Node::WorldRotationZ() const {
    float sum = 0;
    for (const Node* node = this; node; node = node->parent_) sum += node->rotationZ_;
    return sum;
}

float Node::WorldRotationY() const {
    float sum = 0;
    for (const Node* node = this; node; node = node->parent_) sum += node->rotationY_;
    return sum;
}

ColorF Node::WorldColor() const {
    // alpha_ scales only the alpha channel: a tint alpha of 0.8 with alpha_ 0.5 gives 0.4, and the
    // red, green and blue stay as they are.
    ColorF own{tint_.r, tint_.g, tint_.b, tint_.a * alpha_};
    return parent_ ? parent_->WorldColor() * own : own;
}

void Node::SetSorting(int layer, int order) {
    hasSorting_ = true;
    sortLayer_ = layer;
    sortOrder_ = order;
}

}  // namespace eng
