/*
 * Owns the scene's nodes, calls their behaviours and frees what was destroyed. Destroy only flags
 * and queues an object; Update and LateUpdate raise dispatchDepth_ while they run callbacks, and
 * FlushDestroyed does the real work once that depth is back to zero. A flush empties the queues,
 * performs a requested scene load and then closes the gaps left in behaviours_. That list holds
 * plain pointers, so a behaviour must be unregistered before it is freed. CollectDrawList walks
 * the same tree to build the sorted list for drawing.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"

namespace eng {
namespace {
// OnDestroy code that keeps destroying more is cut off after this many rounds per safe point; the rest
// waits for the next safe point, so a frame can never hang here.
constexpr int kMaxFlushRounds = 64;
}  // namespace

World::World(Clock& clock) : clock_(&clock) {}

World::~World() {
    // FlushDestroyed returns at once while either of these is set, so both are reset to let the
    // teardown run.
    dispatchDepth_ = 0;
    flushing_ = false;
    DestroyAll();
}

void World::DestroyAll() {
    if (InDispatch()) {
        Log::Error("World::DestroyAll called from inside a dispatch; ignored");
        return;
    }
    // Dropped so that the flush below does not build a scene in a world being emptied.
    pendingScene_.clear();
    // An OnDestroy may create new root nodes, so the roots are queued again each round until none
    // are left or the limit is reached.
    for (int round = 0; round < kMaxFlushRounds && (!sceneRoots_.empty() || !persistentRoots_.empty());
         ++round) {
        for (auto& root : sceneRoots_) Destroy(root.get());
        for (auto& root : persistentRoots_) Destroy(root.get());
        FlushDestroyed();
    }
}

Node& World::CreateNode(std::string_view name, Node* parent) {
    if (parent && parent->world_ != this) {
        Log::Error("Node \"" + std::string(name) +
                   "\" made at the root: its parent belongs to another world");
        parent = nullptr;
    }
    // Node's constructor is private and World is its friend, so std::make_unique could not reach
    // it.
    std::unique_ptr<Node> owned(new Node(*this, name));
    Node& node = *owned;
    if (parent) {
        node.parent_ = parent;
        node.activeInHierarchy_ = parent->activeInHierarchy_;
        // A node made under a dying parent is not queued itself; it is freed with the parent's
        // subtree.
        node.destroying_ = parent->destroying_;
        parent->children_.push_back(std::move(owned));
    } else {
        sceneRoots_.push_back(std::move(owned));
    }
    return node;
}

// Only `node` is queued. Its descendants are flagged as well, so a later Destroy on one of them
// returns at once and it goes with the subtree.
void World::Destroy(Node* node) {
    if (!node || node->destroying_) return;
    node->MarkDestroying();
    TreeChanged(*node);
    pendingNodes_.emplace_back(node);
}

void World::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->destroying_ || behaviour->destroyed_) return;
    behaviour->destroying_ = true;
    pendingBehaviours_.emplace_back(behaviour);
}

// Acts on the root of the tree, so passing a deep child keeps everything around it too.
// persistent_ is set after detaching because DetachFromParent reads it to pick the list and then
// clears it.
void World::DontDestroyOnLoad(Node& node) {
    Node& root = node.Root();
    if (root.persistent_) return;
    std::unique_ptr<Node> owned = root.DetachFromParent();
    if (!owned) return;
    root.persistent_ = true;
    persistentRoots_.push_back(std::move(owned));
}

void World::RegisterScene(std::string_view name, SceneSetup setup) {
    scenes_.insert_or_assign(std::string(name), std::move(setup));
}

// Only notes the name, and a second request before the safe point replaces the first.
bool World::LoadScene(std::string_view name) {
    if (scenes_.find(name) == scenes_.end()) {
        Log::Error("Scene \"" + std::string(name) + "\" is not registered");
        return false;
    }
    pendingScene_ = name;
    return true;
}

Node* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto* roots : {&sceneRoots_, &persistentRoots_}) {
        for (const auto& root : *roots) {
            if (root->name_ != first) continue;
            if (rest.empty()) return root.get();
            // A root with the right name but without the rest of the path does not end the search;
            // a later root of the same name is still tried.
            if (Node* found = root->Find(rest)) return found;
        }
    }
    return nullptr;
}

void World::Register(Behaviour& behaviour) {
    behaviour.worldIndex_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
}

void World::Update() {
    // While the depth is above zero nothing is freed, so the pointers read in these loops stay
    // valid whatever a callback destroys.
    ++dispatchDepth_;
    // Behaviours added during this pass start in it too; those added during Update start next frame.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->live_ && !b->IsDestroying()) {
            // Set before the call, so a Start that throws is not repeated on the next frame.
            b->started_ = true;
            b->Call(&Behaviour::Start, "Start");
        }
    }
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->updates_ && b->started_ && b->live_ && !b->IsDestroying())
            b->Call(&Behaviour::Update, "Update");
    }
    --dispatchDepth_;
    FlushDestroyed();
}

void World::LateUpdate() {
    ++dispatchDepth_;
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->lateUpdates_ && b->started_ && b->live_ && !b->IsDestroying())
            b->Call(&Behaviour::LateUpdate, "LateUpdate");
    }
    --dispatchDepth_;
    FlushDestroyed();
}

void World::FlushDestroyed() {
    // An OnDestroy or scene set-up that leads back here must not start a second flush over the
    // vectors being walked.
    if (dispatchDepth_ > 0 || flushing_) return;
    flushing_ = true;
    FlushPending();
    if (!pendingScene_.empty()) PerformSceneLoad();
    Compact();
    flushing_ = false;
}

void World::FlushPending() {
    // Each round takes the whole queue, and whatever callbacks destroy meanwhile lands in the
    // emptied one for the next round.
    for (int round = 0; round < kMaxFlushRounds && (!pendingNodes_.empty() || !pendingBehaviours_.empty());
         ++round) {
        // Swapping keeps both vectors' storage, so a steady frame does not allocate here.
        flushBehaviours_.swap(pendingBehaviours_);
        for (auto& handle : flushBehaviours_)
            if (Behaviour* b = handle.Get(); b && !b->destroyed_) DestroyNow(*b);
        flushBehaviours_.clear();
        flushNodes_.swap(pendingNodes_);
        for (auto& handle : flushNodes_)
            if (Node* node = handle.Get()) DestroyNow(*node);
        flushNodes_.clear();
    }
}

void World::PerformSceneLoad() {
    // Taken out first, so a LoadScene made by an OnDestroy or by the set-up is kept as a new
    // request.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    for (auto& root : sceneRoots_) Destroy(root.get());
    FlushPending();
    activeScene_ = name;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    SceneSetup setup = it->second;  // a copy: the set-up may register scenes
    // Holds back flushes during the set-up, so nodes it destroys stay valid until it returns.
    ++dispatchDepth_;
    try {
        setup(*this);
    } catch (const std::exception& e) {
        Log::Exception("Scene set-up of " + name, e);
    }
    --dispatchDepth_;
    // A load requested by the set-up itself waits for the next safe point.
    FlushPending();
}

// Visits a node's own behaviours before its children. It goes by index because `fn` runs callbacks
// that may append to either list and move its storage.
template <class Fn>
void World::VisitSubtree(Node& node, Fn&& fn) {
    for (size_t i = 0; i < node.behaviours_.size(); ++i) fn(*node.behaviours_[i]);
    for (size_t i = 0; i < node.children_.size(); ++i) VisitSubtree(*node.children_[i], fn);
}

void World::DestroyNow(Node& node) {
    // The subtree leaves the tree first but stays owned here until both walks are over, so
    // callbacks see its top node without a parent.
    std::unique_ptr<Node> owned = node.DetachFromParent();
    if (!owned) return;
    // First every enabled behaviour of the subtree hears OnDisable, then every one hears OnDestroy.
    VisitSubtree(node, [](Behaviour& b) {
        // With this set RefreshLive can only arrive at false, so OnDisable reaches just the
        // behaviours that were live and no OnEnable can follow.
        b.destroyed_ = true;
        b.RefreshLive();
    });
    VisitSubtree(node, [this](Behaviour& b) {
        b.Call(&Behaviour::OnDestroy, "OnDestroy");
        Unregister(b);
    });
    owned.reset();
}

// The former parent is passed in because node.parent_ already names the new one, and a watched
// kind on either side, or in the moved subtree, is affected.
void World::TreeChanged(const Node& node, const Node* formerParent) {
    if (!layoutKinds_) return;
    const auto watched = [this](const Node* n) { return n && (n->kinds_ & layoutKinds_); };
    if (watched(node.parent_) || watched(formerParent) || node.CarriesKinds(layoutKinds_))
        MarkLayoutChanged();
}

void World::DestroyNow(Behaviour& behaviour) {
    behaviour.destroyed_ = true;
    behaviour.RefreshLive();
    behaviour.Call(&Behaviour::OnDestroy, "OnDestroy");
    // Must precede the erase below, which frees the behaviour whose index is read here.
    Unregister(behaviour);
    Node& node = *behaviour.node_;
    auto& list = node.behaviours_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.get() == &behaviour; });
    if (it != list.end()) list.erase(it);
    const BehaviourKinds before = node.kinds_;
    node.RecountKinds();
    // Picks the bits that disappeared: 6 before and 4 after leaves 2, which is then tested against
    // layoutKinds_. A kind still carried by another behaviour does not count.
    if ((before & ~node.kinds_) & layoutKinds_) MarkLayoutChanged();
}

void World::Unregister(Behaviour& behaviour) {
    if (behaviour.worldIndex_ < behaviours_.size() && behaviours_[behaviour.worldIndex_] == &behaviour) {
        // Emptying the slot instead of erasing it keeps the other behaviours' worldIndex_ correct
        // until Compact runs.
        behaviours_[behaviour.worldIndex_] = nullptr;
        needsCompact_ = true;
    }
}

void World::Compact() {
    if (!needsCompact_ || dispatchDepth_ > 0) return;
    size_t kept = 0;
    // Slides entries down in place and in order: A, null, B becomes A, B, with B's index going
    // from 2 to 1. `kept` never passes the slot being read.
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        b->worldIndex_ = kept;
        behaviours_[kept++] = b;
    }
    behaviours_.resize(kept);
    needsCompact_ = false;
}

size_t World::BehaviourCount() const {
    // Destroyed behaviours leave null slots until the next Compact, so the vector's size could be
    // too high.
    return static_cast<size_t>(
        std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
}

// The span points into drawList_, which the next call clears and refills.
std::span<const DrawItem> World::CollectDrawList(BehaviourKinds carrying) {
    drawList_.clear();
    drawKinds_ = carrying;
    visited_ = 0;
    for (const auto* roots : {&sceneRoots_, &persistentRoots_})
        for (const auto& root : *roots) CollectFrom(*root, ColorF{}, 0, 0);
    const auto before = [](const DrawItem& p, const DrawItem& q) {
        if (p.layer != q.layer) return p.layer < q.layer;
        if (p.order != q.order) return p.order < q.order;
        // The unique tree index settles ties, so std::sort, which is not stable, still gives one
        // fixed order.
        return p.treeIndex < q.treeIndex;
    };
    // Tree order is draw order on most screens: checking costs less than sorting.
    if (!std::is_sorted(drawList_.begin(), drawList_.end(), before))
        std::sort(drawList_.begin(), drawList_.end(), before);
    return drawList_;
}

void World::CollectFrom(Node& node, ColorF parentColor, int layer, int order) {
    // Skips the whole subtree, so a destroyed node stops being drawn before it is freed.
    if (!node.activeSelf_ || node.destroying_) return;
    if (node.hasSorting_) {
        layer = node.sortLayer_;
        order = node.sortOrder_;
    }
    ColorF color = parentColor * ColorF{node.tint_.r, node.tint_.g, node.tint_.b, node.tint_.a * node.alpha_};
    // Counted for nodes the kind filter leaves out too, so the index always reflects the position
    // in the walk.
    const uint32_t treeIndex = visited_++;
    if (!drawKinds_ || (node.kinds_ & drawKinds_))
        drawList_.push_back({&node, node.WorldMatrix(), color, layer, order, treeIndex});
    for (const auto& child : node.children_) CollectFrom(*child, color, layer, order);
}

// A null service removes the entry, or does nothing for an unknown key. Null is thus never stored,
// and a null from ServiceRaw means that nothing is set.
void World::SetServiceRaw(const void* key, void* service) {
    auto it = std::find_if(services_.begin(), services_.end(), [&](const auto& s) { return s.first == key; });
    if (it != services_.end()) {
        if (service)
            it->second = service;
        else
            services_.erase(it);
    } else if (service) {
        services_.emplace_back(key, service);
    }
}

void* World::ServiceRaw(const void* key) const {
    for (const auto& [k, service] : services_)
        if (k == key) return service;
    return nullptr;
}

}  // namespace eng
