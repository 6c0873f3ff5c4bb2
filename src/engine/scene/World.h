// The world holds the scene: its scene roots, the persistent roots that survive scene loads, every
// behaviour in the order it was added, and named scene set-up functions. The frame loop calls Update()
// (Start for new behaviours, then Update) and LateUpdate(); each step ends at a safe point where nodes
// and behaviours destroyed during it are freed and a requested scene load happens. Destruction is
// deferred: between Destroy() and the safe point the object still exists (handles stay valid) but takes
// no further part in updates, drawing or physics. Other engine pieces (routines, tweens, physics)
// register themselves as services so that behaviours can reach them through their world.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"

namespace eng {

// One active node to draw, with its world transform, inherited colour and inherited sorting key.
struct DrawItem {
    Node* node;
    Affine2D world;
    ColorF color;
    int layer;
    int order;
    uint32_t treeIndex;  // depth-first visiting order, breaks ties between equal sorting keys
};

class World {
  public:
    explicit World(Clock& clock = Clock::Main());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& GetClock() const { return *clock_; }

    // A new active node: a child of `parent` (last sibling), or a scene root when parent is nullptr.
    Node& CreateNode(std::string_view name, Node* parent = nullptr);
    // Deferred: the node and its subtree (or the behaviour) are freed at the next safe point, after
    // OnDisable (where enabled) and OnDestroy. Calling it again, or on nullptr, does nothing.
    void Destroy(Node* node);
    void Destroy(Behaviour* behaviour);
    // Destroys every scene and persistent root now, running OnDisable and OnDestroy. The owner of the
    // world's services calls it before they go, so behaviours can still use them while they are torn down.
    void DestroyAll();
    // The node's root becomes persistent: it survives LoadScene.
    void DontDestroyOnLoad(Node& node);

    using SceneSetup = std::function<void(World&)>;
    void RegisterScene(std::string_view name, SceneSetup setup);
    // Requests a load: at the next safe point every scene root is destroyed and the scene's set-up
    // function runs. An unknown name is logged and changes nothing. Returns whether the name is known.
    bool LoadScene(std::string_view name);
    const std::string& ActiveScene() const { return activeScene_; }

    std::span<const std::unique_ptr<Node>> SceneRoots() const { return sceneRoots_; }
    std::span<const std::unique_ptr<Node>> PersistentRoots() const { return persistentRoots_; }
    // A node by absolute path "Root/Child/...", scene roots first, then persistent roots.
    Node* Find(std::string_view path) const;

    // Frame steps.
    void Update();
    void LateUpdate();
    // Frees what was destroyed and performs a requested scene load. Does nothing while a dispatch runs
    // (the dispatch's own end is the safe point then).
    void FlushDestroyed();
    bool InDispatch() const { return dispatchDepth_ > 0; }

    // Active nodes in draw order: by (layer, order), ties in depth-first tree order; only those carrying a
    // behaviour of one of `carrying` when given (the renderer asks for drawables alone: most nodes of a
    // screen only place or group others). The span is valid until the next call; its storage is reused,
    // so steady-state frames allocate nothing.
    std::span<const DrawItem> CollectDrawList(BehaviourKinds carrying = 0);

    // Typed services (one per type): the engine pieces register here so behaviours can find them.
    template <class T>
    void SetService(T* service) {
        SetServiceRaw(TypeKey<T>(), service);
    }
    template <class T>
    T* Service() const {
        return static_cast<T*>(ServiceRaw(TypeKey<T>()));
    }

    // Number of live behaviours (tests, diagnostics).
    size_t BehaviourCount() const;

    // Layout: whoever lays out rectangles names the behaviour kinds it places (rectangles, groups,
    // canvases). A change of the tree that touches them (such a behaviour added or removed, a node with
    // them in its subtree or under its parent activated, deactivated, moved, reordered or destroyed)
    // advances the generation, so the layout pass runs again only when the generation has moved.
    void WatchLayoutKinds(BehaviourKinds kinds) { layoutKinds_ |= kinds; }
    uint64_t LayoutGeneration() const { return layoutGeneration_; }
    void MarkLayoutChanged() { ++layoutGeneration_; }

  private:
    friend class Node;
    friend class Behaviour;

    // Advances the layout generation when `node`'s subtree, its parent or `formerParent` carries a
    // watched kind.
    void TreeChanged(const Node& node, const Node* formerParent = nullptr);

    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void SetServiceRaw(const void* key, void* service);
    void* ServiceRaw(const void* key) const;

    void Register(Behaviour& behaviour);
    void DestroyNow(Node& node);
    void DestroyNow(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void FlushPending();
    // Calls fn on every behaviour of the subtree, node by node in depth-first order.
    template <class Fn>
    void VisitSubtree(Node& node, Fn&& fn);
    void Compact();
    void PerformSceneLoad();
    void CollectFrom(Node& node, ColorF parentColor, int layer, int order);
    std::vector<std::unique_ptr<Node>>& RootList(bool persistent) {
        return persistent ? persistentRoots_ : sceneRoots_;
    }

    Clock* clock_;
    std::vector<std::unique_ptr<Node>> sceneRoots_;
    std::vector<std::unique_ptr<Node>> persistentRoots_;
    std::vector<Behaviour*> behaviours_;  // in order of adding; nullptr where one was freed
    bool needsCompact_ = false;
    std::vector<NodeRef> pendingNodes_;
    std::vector<Handle<Behaviour>> pendingBehaviours_;
    std::vector<NodeRef> flushNodes_;
    std::vector<Handle<Behaviour>> flushBehaviours_;
    std::map<std::string, SceneSetup, std::less<>> scenes_;
    std::string pendingScene_;
    std::string activeScene_;
    int dispatchDepth_ = 0;
    BehaviourKinds layoutKinds_ = 0;
    uint64_t layoutGeneration_ = 1;
    bool flushing_ = false;
    std::vector<DrawItem> drawList_;
    BehaviourKinds drawKinds_ = 0;  // of the list being collected, 0 for every node
    uint32_t visited_ = 0;          // nodes visited so far while collecting
    std::vector<std::pair<const void*, void*>> services_;
};

}  // namespace eng
