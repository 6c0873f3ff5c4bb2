/*
 * Answers two questions from the cached world bounds of registered boxes: which box a ray meets
 * first, and which pairs began or stopped overlapping since the previous step. Boxes join the list
 * in Awake and leave it in OnDestroy. Contacts are kept as pairs of serial numbers rather than
 * pointers, so a box destroyed by a callback is simply no longer found. Step compares this frame's
 * sorted pairs with the last frame's and hands the differences to Dispatch, exits before enters.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

// ---- collider ----

const Bounds2D& BoxCollider2D::WorldBounds() const {
    // The cached box is good while the node's version stands still. SetSize and SetOffset write 0
    // to boundsVersion_ to force a new computation, which relies on a node's version not being 0.
    const uint64_t version = GetNode().WorldVersion();
    if (version == boundsVersion_) return bounds_;
    boundsVersion_ = version;
    const Affine2D& m = GetNode().WorldMatrix();
    const Vec2 half{size_.x * 0.5f, size_.y * 0.5f};
    const Vec2 corners[] = {{offset_.x - half.x, offset_.y - half.y},
                            {offset_.x + half.x, offset_.y - half.y},
                            {offset_.x - half.x, offset_.y + half.y},
                            {offset_.x + half.x, offset_.y + half.y}};
    // Starts from a real corner, since starting from zero would pull the world origin into the
    // box. All four corners are needed because a turn or mirror can make a different one the
    // extreme: a 2 x 1 box turned by 90 degrees comes out 1 wide and 2 high.
    Bounds2D b{m.Apply(corners[0]), m.Apply(corners[0])};
    for (const Vec2& corner : corners) {
        Vec2 p = m.Apply(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    bounds_ = b;
    return bounds_;
}

// Without the service the collider stays unregistered and physics_ stays null: neither rays nor
// contacts meet it, and OnDestroy has nothing to undo.
void BoxCollider2D::Awake() {
    if (Physics2D* physics = Physics2D::Of(GetWorld()))
        physics->Register(*this);
    else
        Log::Error("Collider on \"" + GetNode().Name() + "\" has no physics in its world");
}

void BoxCollider2D::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

// ---- world ----

Physics2D::Physics2D(World& world) : world_(&world) {
    world.SetService<Physics2D>(this);
}

// Colliders may outlive the physics, so their back pointers are cleared to keep OnDestroy from
// calling into a dead object. The service slot is cleared only while it still names this instance,
// which leaves a successor in place.
Physics2D::~Physics2D() {
    for (BoxCollider2D* collider : colliders_) collider->physics_ = nullptr;
    if (world_->Service<Physics2D>() == this) world_->SetService<Physics2D>(nullptr);
}

Physics2D* Physics2D::Of(const World& world) {
    return world.Service<Physics2D>();
}

// Serials only grow and boxes are appended, so colliders_ is sorted by serial without any sorting;
// the binary search in BySerial needs that order. Serials are not reused, so an old contact cannot
// match a newer box.
void Physics2D::Register(BoxCollider2D& collider) {
    collider.physics_ = this;
    collider.serial_ = nextSerial_++;
    colliders_.push_back(&collider);
}

// Can run in the middle of a dispatch: Step then walks exited_ and entered_, not contacts_, so
// this erase does not disturb its loops. With the pairs gone, the next Step finds nothing to end
// for this box.
void Physics2D::Unregister(BoxCollider2D& collider) {
    std::erase(colliders_, &collider);
    const uint64_t serial = collider.serial_;
    std::erase_if(contacts_, [serial](const Pair& p) { return p.a == serial || p.b == serial; });
    collider.physics_ = nullptr;
}

BoxCollider2D* Physics2D::BySerial(uint64_t serial) const {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                               [](const BoxCollider2D* c, uint64_t s) { return c->serial_ < s; });
    return it != colliders_.end() && (*it)->serial_ == serial ? *it : nullptr;
}

// On each axis the ray lies between the box's two edges over an interval of distances, and it hits
// where both intervals overlap. From (0,0) along (1,0), a box with x 2..4 and y -1..1 gives enter
// 2, exit 4 and normal (-1,0).
RaycastHit Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
    RaycastHit best;
    const double length = std::hypot(static_cast<double>(direction.x), static_cast<double>(direction.y));
    // The negated comparison also turns away a NaN distance.
    if (length == 0 || !(distance >= 0)) return best;
    const double dir[2] = {direction.x / length, direction.y / length};
    const double from[2] = {origin.x, origin.y};
    const double inverse[2] = {dir[0] != 0 ? 1 / dir[0] : 0, dir[1] != 0 ? 1 / dir[1] : 0};
    double bestT = std::numeric_limits<double>::infinity();
    for (BoxCollider2D* collider : colliders_) {
        if (!collider->Participates() || !((layerMask >> collider->layer_) & 1u)) continue;
        if (collider->trigger_ && !queriesHitTriggers) continue;
        const Bounds2D& b = collider->WorldBounds();
        const double lo[2] = {b.min.x, b.min.y}, hi[2] = {b.max.x, b.max.y};
        double enter = -std::numeric_limits<double>::infinity(),
               exit = std::numeric_limits<double>::infinity();
        int enterAxis = -1;
        bool miss = false;
        for (int axis = 0; axis < 2 && !miss; ++axis) {
            // A ray parallel to these edges never crosses them, so it must already start between
            // them, edges included. The 0 stored in inverse for this axis is never used.
            if (dir[axis] == 0) {
                miss = from[axis] < lo[axis] || from[axis] > hi[axis];
                continue;
            }
            double t0 = (lo[axis] - from[axis]) * inverse[axis], t1 = (hi[axis] - from[axis]) * inverse[axis];
            if (t0 > t1) std::swap(t0, t1);
            // Strict, so a ray that enters both axes at once through a corner keeps the x axis for
            // its normal.
            if (t0 > enter) {
                enter = t0;
                enterAxis = axis;
            }
            exit = std::min(exit, t1);
        }
        // enter > exit means the ray leaves one axis' interval before reaching the other's; exit <
        // 0 means the whole box is behind the origin.
        if (miss || enter > exit || exit < 0) continue;
        if (enter < 0) {  // the origin is inside this box
            if (!queriesStartInColliders) continue;
            enter = 0;
            // No face was crossed, so axis -1 selects the reversed ray direction as the normal.
            enterAxis = -1;
        }
        if (enter > distance || enter >= bestT) continue;
        bestT = enter;
        best.collider = collider;
        best.distance = static_cast<float>(enter);
        best.point = {static_cast<float>(from[0] + dir[0] * enter),
                      static_cast<float>(from[1] + dir[1] * enter)};
        if (enterAxis == 0)
            best.normal = {dir[0] > 0 ? -1.0f : 1.0f, 0};
        else if (enterAxis == 1)
            best.normal = {0, dir[1] > 0 ? -1.0f : 1.0f};
        else
            best.normal = {static_cast<float>(-dir[0]), static_cast<float>(-dir[1])};
    }
    if (best.collider && std::isfinite(distance) && distance > 0) best.fraction = best.distance / distance;
    return best;
}

// Compares how far the low edges, the sort keys of the sweep, are spread on each axis. For 96 unit
// boxes in 4 columns and 24 rows at unit spacing, x gives 3/96 and y gives 23/96, so the sweep
// runs along y. Equal spreads, or boxes without length, fall back to x.
int Physics2D::SweepAxis(const std::vector<Candidate>& candidates) {
    if (candidates.size() < 2) return 0;
    Vec2 low = candidates.front().bounds.min, high = low, size{0, 0};
    for (const Candidate& c : candidates) {
        low = {std::min(low.x, c.bounds.min.x), std::min(low.y, c.bounds.min.y)};
        high = {std::max(high.x, c.bounds.min.x), std::max(high.y, c.bounds.min.y)};
        size = {size.x + c.bounds.max.x - c.bounds.min.x, size.y + c.bounds.max.y - c.bounds.min.y};
    }
    // Spread along each axis in box lengths (the sum of lengths stands for their mean: same count).
    const float spreadX = size.x > 0 ? (high.x - low.x) / size.x : 0;
    const float spreadY = size.y > 0 ? (high.y - low.y) / size.y : 0;
    return spreadY > spreadX ? 1 : 0;
}

// Symmetric in a and b, so the sweep may pass them in either order. One collider may supply both
// the trigger and the body.
bool Physics2D::Interacts(const BoxCollider2D& a, const BoxCollider2D& b) {
    if (!(a.trigger_ || b.trigger_) || !(a.body_ || b.body_)) return false;
    if (&a.GetNode() == &b.GetNode()) return false;
    return ((a.contactMask_ >> b.layer_) & 1u) && ((b.contactMask_ >> a.layer_) & 1u);
}

// No callback runs until the pairs are complete, so game code cannot disturb the sweep. A callback
// must not call Step itself, as that would rewrite exited_ and entered_ while they are being
// walked.
void Physics2D::Step() {
    candidates_.clear();
    // Both masks must take the other's layer (Interacts), so a box with an empty mask meets nothing.
    for (BoxCollider2D* collider : colliders_)
        if (collider->contactMask_ != 0 && collider->Participates())
            candidates_.push_back({collider, collider->WorldBounds()});
    // Sweep and prune along the axis the boxes are spread out on (in boxes' lengths): a board's cells
    // stand in four columns but in dozens of rows, so sweeping along x would pair every cell with its
    // whole column. After sorting by the low edge, only boxes starting before one's high edge can
    // overlap it. The pairs found do not depend on the axis.
    const int axis = SweepAxis(candidates_);
    auto lo = [axis](const Bounds2D& b) { return axis == 0 ? b.min.x : b.min.y; };
    auto hi = [axis](const Bounds2D& b) { return axis == 0 ? b.max.x : b.max.y; };
    std::sort(candidates_.begin(), candidates_.end(), [&lo](const Candidate& p, const Candidate& q) {
        if (lo(p.bounds) != lo(q.bounds)) return lo(p.bounds) < lo(q.bounds);
        // std::sort is not stable; the serial settles equal edges, so the order is the same on
        // every run.
        return p.collider->serial_ < q.collider->serial_;
    });
    found_.clear();
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& p = candidates_[i];
        const float end = hi(p.bounds);
        for (size_t j = i + 1; j < candidates_.size() && lo(candidates_[j].bounds) < end; ++j) {
            const Candidate& q = candidates_[j];
            if (!p.bounds.Overlaps(q.bounds) || !Interacts(*p.collider, *q.collider)) continue;
            uint64_t a = p.collider->serial_, b = q.collider->serial_;
            // Smaller serial first, so two boxes give the same Pair whichever the sweep met first;
            // otherwise a lasting contact could look new.
            found_.push_back(a < b ? Pair{a, b} : Pair{b, a});
        }
    }
    // set_difference needs both lists sorted alike; contacts_ is, being an earlier found_ with at
    // most some pairs erased. With contacts (1,2),(1,5) and found (1,5),(3,4), the pair (3,4)
    // enters and (1,2) exits.
    std::sort(found_.begin(), found_.end());
    entered_.clear();
    exited_.clear();
    std::set_difference(found_.begin(), found_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(entered_));
    std::set_difference(contacts_.begin(), contacts_.end(), found_.begin(), found_.end(),
                        std::back_inserter(exited_));
    // Swapped before any callback runs, so a box destroyed by one has its pairs erased from the
    // current set.
    contacts_.swap(found_);
    for (const Pair& pair : exited_) Dispatch(pair, false);
    for (const Pair& pair : entered_) Dispatch(pair, true);
    world_->FlushDestroyed();
}

// Looks both boxes up afresh, because a callback for an earlier pair may have destroyed or
// disabled either of them.
void Physics2D::Dispatch(const Pair& pair, bool enter) {
    BoxCollider2D* a = BySerial(pair.a);
    BoxCollider2D* b = BySerial(pair.b);
    // A contact left by deactivating or disabling a collider ends without a word.
    if (!a || !b || !a->Participates() || !b->Participates()) return;
    // The first node's receivers may destroy either box, so the second call tests these handles
    // instead of relying on a and b.
    Handle<BoxCollider2D> aRef = a, bRef = b;
    auto tell = [enter](Node& node, BoxCollider2D& other) {
        // The count is taken beforehand so that behaviours added by a callback are not told; the
        // second test in the loop covers a list that has shrunk.
        const size_t count = node.BehaviourCount();
        for (size_t i = 0; i < count && i < node.BehaviourCount(); ++i) {
            Behaviour* behaviour = node.BehaviourAt(i);
            auto* receiver = dynamic_cast<TriggerReceiver*>(behaviour);
            if (!receiver || !behaviour->IsActiveAndEnabled()) continue;
            // A receiver that throws a std::exception is logged and the remaining ones are still
            // told.
            try {
                if (enter)
                    receiver->OnTriggerEnter2D(other);
                else
                    receiver->OnTriggerExit2D(other);
            } catch (const std::exception& e) {
                Log::Exception(
                    std::string(enter ? "OnTriggerEnter2D" : "OnTriggerExit2D") + " of " + node.Name(), e);
            }
        }
    };
    tell(a->GetNode(), *b);
    if (aRef && bRef) tell(bRef->GetNode(), *aRef);
}

}  // namespace eng
