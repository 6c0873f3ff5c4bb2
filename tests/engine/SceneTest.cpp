/*
 * Checks the scene tree and its behaviours on a live World: life cycle calls, deferred
 * destruction, scene loads, lookups by kind, transforms and the draw list. Recorder behaviours
 * write the calls they get to a shared journal, so a test can build a small tree, clear the
 * journal, act, and compare the exact order. Activation and moves in the tree take effect at once,
 * while destroyed nodes stay until a safe point at the end of Update or in FlushDestroyed. The
 * last test builds a whole SceneRuntime to see what still exists during teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/scene/World.h"
#include "support/SceneRecorder.h"

using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

// A looked-up kind, a subclass that keeps its base's kind, one that declares its own, and a plain type.
struct Marker : eng::Behaviour {
    // Gives Marker a kind that lookups and the draw list can ask for.
    ENG_BEHAVIOUR_KIND(Marker, eng::Behaviour)
};
struct BigMarker : Marker {};
struct Badge : Marker {
    // Naming Marker as the base kind is what lets a search for Marker find a Badge as well.
    ENG_BEHAVIOUR_KIND(Badge, Marker)
};
struct Plain : eng::Behaviour {};

class SceneTest : public testing::Test {
  protected:
    // One frame of 0.25 s. The clock moves first, so both steps see the new time. Destroyed nodes
    // are removed at the end of Update, so a test needs no flush after this.
    void Frame() {
        clock.Advance(0.25);
        world.Update();
        world.LateUpdate();
    }
    // The tag follows the node's name in the journal: tag "New" on node N gives entries such as
    // "N.New:Start".
    Recorder& Record(eng::Node& node, const std::string& tag = "R") {
        return node.AddBehaviour<Recorder>(journal, tag);
    }

    Journal journal;  // outlives the world: its teardown still reports OnDestroy
    // Declared before the world that is built on it; members go in reverse order, so the clock
    // outlives the world.
    eng::Clock clock;
    eng::World world{clock};
};

TEST_F(SceneTest, ActivationCascadesParentFirstAndOnlyWhereTheStateChanges) {
    eng::Node& a = world.CreateNode("A");
    eng::Node& b = world.CreateNode("B", &a);
    eng::Node& c = world.CreateNode("C", &b);
    Record(a);
    Record(b);
    Record(c);
    journal.clear();

    a.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("A.R:OnDisable", "B.R:OnDisable", "C.R:OnDisable"));
    // B's own flag is untouched; only the state it inherits from A has changed.
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());

    journal.clear();
    c.SetActive(false);  // already out of the hierarchy: nothing to tell
    EXPECT_TRUE(journal.empty());
    a.SetActive(true);
    // C gets no call: its own flag was switched off while A was inactive, so it stays out of the
    // hierarchy when A returns.
    EXPECT_THAT(journal, ElementsAre("A.R:OnEnable", "B.R:OnEnable"));
    EXPECT_FALSE(c.ActiveInHierarchy());

    journal.clear();
    b.SetParent(nullptr);  // moving out from under an active parent keeps B active
    c.SetParent(&a);
    // C now sits directly under the active A, so its own flag was the last thing holding it back.
    // The two moves before this wrote nothing.
    c.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("C.R:OnEnable"));
}

TEST_F(SceneTest, LifeCycleOrderAcrossFrames) {
    eng::Node& hidden = world.CreateNode("Hidden");
    hidden.SetActive(false);
    // Added to an inactive node: it gets Awake at once, but OnEnable only when the node is
    // activated at the end of the test.
    Recorder& late = Record(hidden);
    eng::Node& node = world.CreateNode("N");
    Recorder& r = Record(node);
    r.onUpdate = [&](Recorder&) {
        if (r.updates == 1) Record(node, "New");  // added during Update: starts next frame
    };
    EXPECT_THAT(journal, ElementsAre("Hidden.R:Awake", "N.R:Awake", "N.R:OnEnable"));

    journal.clear();
    Frame();
    // "New" gets Awake and OnEnable inside AddBehaviour, in the middle of Update, but no
    // LateUpdate in this frame, since it has not started yet.
    EXPECT_THAT(journal,
                ElementsAre("N.R:Start", "N.R:Update", "N.New:Awake", "N.New:OnEnable", "N.R:LateUpdate"));
    journal.clear();
    Frame();
    // The pending Start comes before the frame's first Update, even that of a behaviour added
    // earlier.
    EXPECT_THAT(journal, ElementsAre("N.New:Start", "N.R:Update", "N.New:Update", "N.R:LateUpdate",
                                     "N.New:LateUpdate"));

    journal.clear();
    r.SetEnabled(false);
    Frame();
    hidden.SetActive(true);
    // SetEnabled and SetActive report at once, outside the frame steps. Hidden was activated after
    // the frame, so it has OnEnable but no Start or Update yet.
    EXPECT_THAT(journal,
                ElementsAre("N.R:OnDisable", "N.New:Update", "N.New:LateUpdate", "Hidden.R:OnEnable"));
    EXPECT_EQ(late.updates, 0);
}

TEST_F(SceneTest, DestructionIsDeferredAndHandlesOutliveTheNode) {
    eng::Node& parent = world.CreateNode("P");
    eng::Node& child = world.CreateNode("C", &parent);
    // This recorder is added before those of P and C, so its Update runs first and dooms them
    // before their turn comes.
    Recorder& killer = Record(world.CreateNode("Killer"));
    Record(parent);
    Recorder& childRecorder = Record(child);
    // These references do not keep the node alive; they turn false once it has been removed.
    eng::NodeRef parentRef = parent;
    eng::NodeRef childRef = child;
    eng::Handle<Recorder> recorderRef = childRecorder;
    bool aliveDuringDispatch = false;
    killer.onUpdate = [&](Recorder&) {
        world.Destroy(&parent);
        world.Destroy(&parent);  // twice is harmless
        // Only the parent was passed to Destroy, yet the child is marked too. It can still be
        // reached here, because removal waits for the end of the step.
        aliveDuringDispatch = static_cast<bool>(childRef) && childRef->IsDestroying();
    };
    Frame();
    EXPECT_TRUE(aliveDuringDispatch);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    // Start ran (before any Update), Update did not once the node was doomed; then OnDisable, OnDestroy.
    EXPECT_THAT(journal, testing::IsSupersetOf({"P.R:Start", "C.R:Start"}));
    // The safe point is the end of the Update step, before LateUpdate.
    auto tail = std::vector<std::string>(journal.end() - 5, journal.end());
    // OnDisable goes through the whole tree before the first OnDestroy, parent before child in
    // both passes.
    EXPECT_THAT(tail, ElementsAre("P.R:OnDisable", "C.R:OnDisable", "P.R:OnDestroy", "C.R:OnDestroy",
                                  "Killer.R:LateUpdate"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "P.R:Update"), 0);
    EXPECT_EQ(world.SceneRoots().size(), 1u);
    EXPECT_EQ(world.BehaviourCount(), 1u);
}

TEST_F(SceneTest, BehavioursMayDestroyThemselvesAndCreateNodesDuringUpdate) {
    std::vector<eng::NodeRef> spawned;
    for (int i = 0; i < 5; ++i) {
        Recorder& r = Record(world.CreateNode("N" + std::to_string(i)));
        r.onUpdate = [&](Recorder& self) {
            // Each destroys itself and spawns two more, forcing the behaviour list to grow mid-dispatch.
            self.GetNode().Destroy();
            for (int k = 0; k < 2; ++k) spawned.push_back(Record(world.CreateNode("S")).GetNode());
        };
    }
    Frame();
    // Five behaviours spawn two nodes each. The five spawners are gone by the end of the frame,
    // which leaves ten roots; the new ones get their first Update in the next frame.
    EXPECT_EQ(spawned.size(), 10u);
    EXPECT_EQ(world.SceneRoots().size(), 10u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "S.R:Update"), 0);
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "S.R:Update"), 10);
    for (auto& ref : spawned) EXPECT_TRUE(ref);
}

TEST_F(SceneTest, PersistentRootsSurviveSceneLoads) {
    eng::Node& client = world.CreateNode("Client");
    eng::Node& inner = world.CreateNode("Inner", &client);
    world.DontDestroyOnLoad(inner);  // applies to its root
    int setups = 0;
    eng::NodeRef board;
    world.RegisterScene("Menu", [&](eng::World& w) {
        ++setups;
        board = w.CreateNode("Board");
        Record(*board);
    });
    ASSERT_TRUE(world.LoadScene("Menu"));
    world.FlushDestroyed();
    eng::NodeRef firstBoard = board;
    ASSERT_TRUE(firstBoard);
    EXPECT_EQ(world.ActiveScene(), "Menu");

    ASSERT_TRUE(world.LoadScene("Menu"));
    Frame();
    // Loading the scene that is already active is not skipped: the setup runs again and a new
    // Board replaces the first.
    EXPECT_EQ(setups, 2);
    EXPECT_FALSE(firstBoard);
    EXPECT_TRUE(board);
    // The same Inner, not a copy, and paths are also looked up among the persistent roots.
    EXPECT_EQ(world.Find("Client/Inner"), &inner);
    EXPECT_EQ(world.PersistentRoots().size(), 1u);
    EXPECT_EQ(world.SceneRoots().size(), 1u);

    eng::LogCapture log;
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    // The flush would remove Board if the failed load had marked the old scene for destruction, so
    // a live Board shows that nothing was touched.
    world.FlushDestroyed();
    EXPECT_TRUE(board);
    EXPECT_TRUE(log.Contains("Scene \"Nowhere\" is not registered"));
}

TEST_F(SceneTest, ExceptionsFromBehavioursAreLoggedAndTheFrameGoesOn) {
    eng::LogCapture log;
    // Added before Good, so its exception is thrown while Good's Update is still to come.
    Recorder& bad = Record(world.CreateNode("Bad"));
    Recorder& good = Record(world.CreateNode("Good"));
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Frame();
    EXPECT_EQ(good.updates, 1);
    EXPECT_TRUE(log.Contains("Update of Bad: boom"));
}

TEST_F(SceneTest, KindedLookupsFindSubclassesSkipTheDestroyingAndForgetRemovedBehaviours) {
    eng::Node& node = world.CreateNode("N");
    node.AddBehaviour<Plain>();
    EXPECT_EQ(node.GetBehaviour<Marker>(), nullptr);
    Badge& badge = node.AddBehaviour<Badge>();
    BigMarker& big = node.AddBehaviour<BigMarker>();
    // A badge is a marker; a big marker is one too but no badge, and is found only by casting.
    EXPECT_EQ(node.GetBehaviour<Marker>(), &badge);
    EXPECT_EQ(node.GetBehaviour<Badge>(), &badge);
    EXPECT_EQ(node.GetBehaviour<BigMarker>(), &big);
    // A search for the base type matches any behaviour and gives the first one on the node, here
    // the Plain.
    EXPECT_EQ(node.GetBehaviour<eng::Behaviour>(), node.BehaviourAt(0));

    badge.Destroy();
    EXPECT_EQ(node.GetBehaviour<Badge>(), nullptr) << "being destroyed";
    // The badge stays attached until the next safe point, but lookups pass over it and go on to
    // the next marker.
    EXPECT_EQ(node.GetBehaviour<Marker>(), &big);
    Frame();
    EXPECT_FALSE(node.HasKind<Badge>()) << "removed behaviours leave the node's kinds";
    // The big marker counts under the kind of its base, so the node keeps that kind until this one
    // is removed as well.
    EXPECT_TRUE(node.HasKind<Marker>());
    big.Destroy();
    Frame();
    EXPECT_FALSE(node.HasKind<Marker>());
    EXPECT_EQ(node.GetBehaviour<Marker>(), nullptr);
    EXPECT_NE(node.GetBehaviour<Plain>(), nullptr);
}

TEST_F(SceneTest, TreeOrderAndPaths) {
    eng::Node& root = world.CreateNode("UI");
    eng::Node& a = world.CreateNode("A", &root);
    eng::Node& b = world.CreateNode("B", &root);
    eng::Node& c = world.CreateNode("C", &root);
    world.CreateNode("Title", &b);
    // The order becomes C, A, B.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), &c);
    EXPECT_EQ(root.Child(1), &a);
    // An index past the end means the last place: the order becomes C, B, A, so A is at 2.
    a.SetSiblingIndex(99);
    EXPECT_EQ(a.SiblingIndex(), 2u);
    // A node's Find starts below the node itself, while the world's path begins with the name of
    // the root.
    EXPECT_EQ(root.Find("B/Title"), world.Find("UI/B/Title"));
    // Needed beside the comparison above, which two null results would pass as well.
    EXPECT_NE(root.Find("B/Title"), nullptr);
    EXPECT_EQ(root.Find("B/Missing"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);

    eng::LogCapture log;
    root.SetParent(&a);  // a cycle is refused
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot be put under"));
}

// One parent transform, the child's position under it, and the world position the two must give.
struct TransformCase {
    const char* name;
    eng::Vec3 parentPosition;
    float parentTurnY;
    float parentRotationZ;
    eng::Vec3 parentScale;
    eng::Vec3 childLocal;
    eng::Vec3 expectedWorld;
};

TEST_F(SceneTest, WorldPositionComposesScaleRotationAndTheMirroringTurn) {
    // The parent's scale is applied first, then its z rotation, then its y turn, then its
    // position. In the second case 1 * 2 + 10 = 12, 1 * 3 + 20 = 23 and 1 * 2 + 1 = 3. The last
    // case pins the order of the turns: z first takes (1, 0, 0) to (0, 1, 0), which the y turn
    // leaves alone, while y first would end at (0, -1, 0).
    const TransformCase cases[] = {
        {"identity", {0, 0, 0}, 0, 0, {1, 1, 1}, {3, 4, 5}, {3, 4, 5}},
        {"translate and scale", {10, 20, 1}, 0, 0, {2, 3, 2}, {1, 1, 1}, {12, 23, 3}},
        {"board turned about y mirrors x", {100, 0, 0}, 180, 0, {1, 1, 1}, {30, 7, 0}, {70, 7, 0}},
        {"quarter turn about z", {0, 0, 0}, 0, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"turn and rotation together", {0, 0, 0}, 180, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node& parent = world.CreateNode("P");
        parent.SetLocalPosition(c.parentPosition);
        parent.SetRotationY(c.parentTurnY);
        parent.SetRotationZ(c.parentRotationZ);
        parent.SetLocalScale(c.parentScale);
        eng::Node& child = world.CreateNode("C", &parent);
        child.SetLocalPosition(c.childLocal);
        eng::Vec3 w = child.WorldPosition();
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-4);
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-4);
        EXPECT_NEAR(w.z, c.expectedWorld.z, 1e-4);

        // Round trip through the world position, and re-parenting that keeps it.
        child.SetWorldPosition({5, 6, 7});
        eng::Vec3 back = child.WorldPosition();
        EXPECT_NEAR(back.x, 5, 1e-4);
        EXPECT_NEAR(back.y, 6, 1e-4);
        EXPECT_NEAR(back.z, 7, 1e-4);
        // With true the world position is kept; a root has no parent transform, so its local
        // position then reads the same numbers.
        child.SetParent(nullptr, true);
        EXPECT_NEAR(child.LocalPosition().x, 5, 1e-4);
        EXPECT_NEAR(child.LocalPosition().y, 6, 1e-4);
        child.SetParent(&parent, true);
        EXPECT_NEAR(child.WorldPosition().x, 5, 1e-4);
        EXPECT_NEAR(child.WorldPosition().y, 6, 1e-4);
        // Leaving the parent and coming back must not add a turn of the child's own, even where
        // the parent is turned by 180.
        EXPECT_FLOAT_EQ(child.RotationY(), 0);
        // The child is under the parent again, so its own Destroy below only repeats the mark. The
        // flush empties the world for the next case.
        parent.Destroy();
        child.Destroy();
        world.FlushDestroyed();
    }
}

TEST_F(SceneTest, CachedWorldTransformsFollowEveryAncestorMove) {
    eng::Node& top = world.CreateNode("Top");
    eng::Node& middle = world.CreateNode("Middle", &top);
    eng::Node& leaf = world.CreateNode("Leaf", &middle);
    leaf.SetLocalPosition({1, 0, 0});
    // This read also fills the cache, so the moves below have something to invalidate.
    EXPECT_EQ(leaf.WorldPosition(), (eng::Vec3{1, 0, 0}));
    uint64_t version = leaf.WorldVersion();
    EXPECT_EQ(leaf.WorldVersion(), version);  // nothing moved: the cache stands

    middle.SetLocalPosition({0, 5, 0});  // dirties Middle and Leaf
    top.SetLocalScale({2, 2, 1});        // Middle is already dirty; Leaf must still follow
    // Middle's offset takes (1, 0, 0) to (1, 5, 0), and Top's scale of 2 makes that (2, 10, 0).
    EXPECT_EQ(leaf.WorldPosition(), (eng::Vec3{2, 10, 0}));
    EXPECT_NE(leaf.WorldVersion(), version);

    eng::Node& other = world.CreateNode("Other");
    other.SetLocalPosition({100, 0, 0});
    (void)other.WorldMatrix();
    // With false the local (1, 0, 0) is kept rather than the world position, so Leaf lands at 100
    // + 1 = 101.
    leaf.SetParent(&other, false);  // clean leaf under a new parent
    EXPECT_EQ(leaf.WorldPosition(), (eng::Vec3{101, 0, 0}));
    other.SetRotationY(180);
    // Turned by 180 about y, the local x of 1 points the other way: 100 - 1 = 99.
    EXPECT_EQ(leaf.WorldPosition(), (eng::Vec3{99, 0, 0}));
}

TEST_F(SceneTest, DrawListSortsByInheritedKeyThenTreeOrderWithInheritedColour) {
    eng::Node& back = world.CreateNode("Back");
    eng::Node& ui = world.CreateNode("UI");
    ui.SetSorting(1, 0);
    ui.SetAlpha(0.5f);
    eng::Node& dialog = world.CreateNode("Dialog", &ui);
    dialog.SetTint({1, 0.5f, 0.5f, 1});
    eng::Node& label = world.CreateNode("Label", &dialog);
    label.SetAlpha(0.5f);
    eng::Node& tip = world.CreateNode("Tip", &ui);
    tip.SetSorting(1, 20);
    eng::Node& hidden = world.CreateNode("Hidden", &ui);
    world.CreateNode("UnderHidden", &hidden);
    hidden.SetActive(false);
    eng::Node& front = world.CreateNode("Front");
    front.SetSorting(0, 5);
    eng::Node& doomed = world.CreateNode("Doomed");
    doomed.Destroy();

    std::vector<std::string> names;
    for (const auto& item : world.CollectDrawList()) names.push_back(item.node->Name());
    // The first sorting number decides, then the second, then tree order. Front (0, 5) comes
    // before UI (1, 0) though it was created later. Dialog and Label take UI's key and follow it
    // in tree order, and Tip (1, 20) comes last. Inactive and doomed nodes are left out.
    EXPECT_THAT(names, ElementsAre("Back", "Front", "UI", "Dialog", "Label", "Tip"));
    auto items = world.CollectDrawList();
    const eng::DrawItem& labelItem = items[4];
    // Alpha multiplies down the tree, 0.5 from UI times 0.5 from Label giving 0.25, and the tint
    // comes from Dialog.
    EXPECT_EQ(labelItem.color, (eng::ColorF{1, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(labelItem.color, label.WorldColor());

    // Asked for the nodes of one kind only: the same order and inherited keys, the others left out.
    back.AddBehaviour<Marker>();
    label.AddBehaviour<BigMarker>();
    tip.AddBehaviour<Badge>();
    front.AddBehaviour<Plain>();
    names.clear();
    // UI and Dialog carry no marker and are not listed, yet Label still takes its key and colour
    // from them. Front has only a Plain, which is not of this kind.
    for (const auto& item : world.CollectDrawList(Marker::Kind())) names.push_back(item.node->Name());
    EXPECT_THAT(names, ElementsAre("Back", "Label", "Tip"));
    EXPECT_EQ(world.CollectDrawList(Marker::Kind())[1].color, label.WorldColor());
}

// Behaviours that update in one step, the other, both, or (through a base that does) the same as it.
struct Counts {
    int updates = 0, lateUpdates = 0;
};
struct UpdatesOnly : eng::Behaviour {
    // Set by the test after AddBehaviour and used without a check, so it must be filled in before
    // the first frame.
    Counts* counts = nullptr;
    void Update() override { ++counts->updates; }
};
struct LateOnly : eng::Behaviour {
    Counts* counts = nullptr;
    void LateUpdate() override { ++counts->lateUpdates; }
};
// Has its own LateUpdate but inherits Update, so the world must also count an override that sits
// in a base class.
struct Both : UpdatesOnly {
    void LateUpdate() override { ++counts->lateUpdates; }
};
// Sits between the others on the node, so leaving it out must not cost a neighbour its calls.
struct Neither : eng::Behaviour {};

TEST_F(SceneTest, EveryOverriddenUpdateRunsEveryFrameWhileTheBaseOnesAreLeftOut) {
    eng::Node& node = world.CreateNode("N");
    Counts updatesOnly, lateOnly, both;
    node.AddBehaviour<UpdatesOnly>().counts = &updatesOnly;
    node.AddBehaviour<LateOnly>().counts = &lateOnly;
    node.AddBehaviour<Both>().counts = &both;
    node.AddBehaviour<Neither>();
    Record(node);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(updatesOnly.updates, 3);
    EXPECT_EQ(lateOnly.lateUpdates, 3);
    EXPECT_EQ(both.updates, 3);
    EXPECT_EQ(both.lateUpdates, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "N.R:LateUpdate"), 3);
}

}  // namespace

namespace {

// Kills its tween when it goes, as screens do with their pop-in animations.
class TweenOwner : public eng::Behaviour {
  public:
    // Written during teardown, so it must point to something that outlives the runtime.
    bool* sawManager = nullptr;
    eng::Tween tween;
    void Start() override {
        // Five seconds is far longer than the test runs, so the fade is still active when the
        // runtime goes.
        if (auto* tweens = eng::TweenManager::Of(GetWorld())) tween = tweens->Fade(GetNode(), 0.f, 5.f);
    }
    // Runs inside the runtime's destruction. Finding the manager through the world and killing the
    // tween both need the manager to be there still.
    void OnDestroy() override {
        *sawManager = eng::TweenManager::Of(GetWorld()) != nullptr;
        tween.Kill();
    }
};

}  // namespace

TEST(SceneRuntimeTeardown, BehavioursAreDestroyedWhileTheWorldsServicesStillLive) {
    eng::Clock clock;
    // Declared outside the inner block, because the runtime writes it while being destroyed at the
    // block's end.
    bool sawManager = false;
    {
        eng::SceneRuntime runtime(clock);
        auto& owner = runtime.world.CreateNode("Owner").AddBehaviour<TweenOwner>();
        owner.sawManager = &sawManager;
        clock.Advance(0.016f);
        // Runs the frame in which Start makes the tween; without it the handle would be empty and
        // the teardown would have nothing to kill.
        runtime.BeforeRender();
        ASSERT_TRUE(owner.tween.IsActive());
    }
    EXPECT_TRUE(sawManager);
}
