/*
 * Checks which object Ins() returns as objects wake and go away, for plain objects, for behaviours
 * on a node and for objects hosted on a node. Waking makes an object current, and only the current
 * object clears Ins() when it goes. The plain objects write their hooks to a global list, which
 * the test clears first because it outlives a single test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Singleton.h"
#include "client/SingletonHost.h"
#include "engine/scene/World.h"

namespace {
std::vector<std::string> hookCalls;

class Tracked : public GameClient::Singleton<Tracked> {
  public:
    explicit Tracked(std::string name) : name(std::move(name)) {}
    std::string name;

  protected:
    // The suffix shows whether Ins() already pointed at this object when the hook ran.
    void OnAwake() override { hookCalls.push_back("awake " + name + (Ins() == this ? " (current)" : "")); }
    void OnDestroy() override {
        hookCalls.push_back("destroy " + name + (Ins() == this ? " (current)" : ""));
    }
};
}  // namespace

TEST(Singleton, InsIsTheLastWokenObjectAndOnlyItClearsIt) {
    hookCalls.clear();
    EXPECT_EQ(Tracked::Ins(), nullptr);
    Tracked first("first");
    EXPECT_EQ(Tracked::Ins(), nullptr) << "construction alone does not wake";
    first.Awake();
    EXPECT_EQ(Tracked::Ins(), &first);

    auto second = Tracked::Create("second");
    EXPECT_EQ(Tracked::Ins(), second.get());
    // first is no longer current, so its destroy entry has no "(current)" suffix.
    first.Destroy();
    EXPECT_EQ(Tracked::Ins(), second.get()) << "an older object going away leaves the current one";
    second->Destroy();
    // The repeated call must do nothing: the list below holds a single destroy entry for second.
    second->Destroy();
    EXPECT_EQ(Tracked::Ins(), nullptr);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"awake first (current)", "awake second (current)",
                                                   "destroy first", "destroy second (current)"}));
}

// The object goes out of scope with no Destroy call, so its destructor has to clear Ins().
TEST(Singleton, DeletingWithoutDestroyStillClearsIns) {
    {
        auto object = Tracked::Create("scoped");
        EXPECT_EQ(Tracked::Ins()->name, "scoped");
    }
    EXPECT_EQ(Tracked::Ins(), nullptr);
}

namespace {
// A behaviour that is its own single instance, and a plain object hosted on a node.
class Fader : public GameClient::Singleton<Fader, eng::Behaviour> {
  public:
    bool woke = false;

  protected:
    void Awake() override {
        // The base call makes this object current; an override that left it out would find Ins()
        // not yet set on the next line.
        Singleton::Awake();
        woke = Ins() == this;
    }
};

class Ticker : public GameClient::Singleton<Ticker> {
  public:
    explicit Ticker(int step) : step(step) {}
    int step;
    int ticks = 0;
    void Update() { ticks += step; }
};
}  // namespace

TEST(Singleton, ABehaviourIsCurrentFromItsAwakeUntilItsNodeIsDestroyed) {
    eng::World world;
    eng::Node& first = world.CreateNode("First");
    Fader& older = first.AddBehaviour<Fader>();
    EXPECT_TRUE(older.woke) << "current already inside its own Awake override";
    eng::Node& second = world.CreateNode("Second");
    Fader& newer = second.AddBehaviour<Fader>();
    EXPECT_EQ(Fader::Ins(), &newer);

    world.Destroy(&first);
    world.FlushDestroyed();
    EXPECT_EQ(Fader::Ins(), &newer) << "an older behaviour going away leaves the current one";
    world.Destroy(&second);
    world.FlushDestroyed();
    EXPECT_EQ(Fader::Ins(), nullptr);
}

TEST(Singleton, TheHostMakesWakesUpdatesAndDestroysItsObjectWithTheNode) {
    eng::World world;
    eng::Node& node = world.CreateNode("Singletons");
    // The argument 3 is handed on to the Ticker constructor as its step, so two world updates give
    // 6 ticks.
    Ticker& ticker = node.AddBehaviour<GameClient::SingletonHost<Ticker>>(3).Get();
    EXPECT_EQ(Ticker::Ins(), &ticker);
    world.Update();
    world.Update();
    EXPECT_EQ(ticker.ticks, 6);

    world.Destroy(&node);
    world.FlushDestroyed();
    EXPECT_EQ(Ticker::Ins(), nullptr);
}
