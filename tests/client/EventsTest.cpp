/*
 * Tests two ways of notifying listeners and the helper that runs asynchronous steps one after
 * another. A ClientEvent is a numbered key: the EventBus keeps a listener chain for it, and the
 * event's own methods forward to the bus that busProvider returns at that moment. EventManager
 * instead offers slots with typed arguments on one current object. ForEachAsync starts a step only
 * when the step before it has called its `next`.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/AsyncExt.h"
#include "client/ClientEvent.h"
#include "client/EventBus.h"
#include "client/EventManager.h"
#include "engine/log/Log.h"

using namespace GameClient;

namespace {
// Made during start-up of the test program, before any other client event of this executable.
const ClientEvent kFirstEvent;

// Builds a listener that appends its name to `calls`, followed by the first argument if there is
// one: a trigger with {7} adds a(7), one without arguments adds a. The argument must be an int,
// otherwise any_cast throws. `calls` is held by reference and has to outlive the listener.
EventListener Recorder(std::string& calls, const std::string& name) {
    return EventListener([&calls, name](const ClientEvent&, const EventArgs& args) {
        calls += name;
        if (!args.empty()) calls += "(" + std::to_string(std::any_cast<int>(args[0])) + ")";
        calls += ",";
    });
}

// Being a global, it can be read by a provider lambda without captures, and a test can change the
// bus while the scope is active.
EventBus* currentBus = nullptr;
// Connects events to a bus for the length of a block. The destructor takes the provider away, so
// later tests start without a bus.
class BusProviderScope {
  public:
    explicit BusProviderScope(EventBus* bus) {
        currentBus = bus;
        ClientEvent::busProvider = [] { return currentBus; };
    }
    ~BusProviderScope() { ClientEvent::busProvider = nullptr; }
};
}  // namespace

TEST(ClientEvent, IdsCountUpFromOne) {
    EXPECT_EQ(kFirstEvent.ID(), 1);
    const ClientEvent a;
    const ClientEvent b;
    // Only the distance is compared, because the number of events made earlier in this executable
    // is not fixed.
    EXPECT_EQ(b.ID(), a.ID() + 1);
}

TEST(EventBus, RegistrationOrderDuplicatesAndRemoval) {
    EventBus bus;
    const ClientEvent evt;
    std::string calls;
    const EventListener a = Recorder(calls, "a");
    const EventListener b = Recorder(calls, "b");
    bus.Register(evt, a);
    bus.Register(evt, b);
    bus.Register(evt, a);
    bus.Trigger(evt, {7});
    EXPECT_EQ(calls, "a(7),b(7),a(7),");

    calls.clear();
    // Takes out the last a and leaves a,b; removing the first one would have left b,a.
    bus.Remove(evt, a);
    bus.Trigger(evt);
    EXPECT_EQ(calls, "a,b,");
    bus.Remove(evt, a);
    bus.Remove(evt, b);
    EXPECT_TRUE(bus.HasEntry(evt)) << "an emptied chain keeps its entry";
    calls.clear();
    bus.Trigger(evt);
    const ClientEvent neverRegistered;
    bus.Trigger(neverRegistered);
    bus.Remove(neverRegistered, a);
    EXPECT_EQ(calls, "");
    // Neither triggering nor removing may create an entry for an event that was never registered.
    EXPECT_FALSE(bus.HasEntry(neverRegistered));
}

TEST(EventBus, AListenerErrorIsLoggedAndSkipsTheRestOfThatTrigger) {
    eng::LogCapture log;
    EventBus bus;
    const ClientEvent evt;
    std::string calls;
    bus.Register(evt, Recorder(calls, "before"));
    bus.Register(
        evt, EventListener([](const ClientEvent&, const EventArgs&) { throw std::runtime_error("bad"); }));
    bus.Register(evt, Recorder(calls, "after"));
    // The bus catches what a listener throws, so whoever triggers an event needs no handler;
    // CallbackChain::Raise lets the exception through.
    EXPECT_NO_THROW(bus.Trigger(evt));
    EXPECT_EQ(calls, "before,");
    EXPECT_TRUE(log.Contains("bad"));
    EXPECT_TRUE(log.Contains("event " + std::to_string(evt.ID())));
}

TEST(EventBus, ListenersAddedOrRemovedDuringATriggerCountFromTheNextOne) {
    EventBus bus;
    const ClientEvent evt;
    const ClientEvent other;
    std::string calls;
    const EventListener late = Recorder(calls, "late");
    const EventListener second = Recorder(calls, "second");
    // Changes the chain it is being called from. The running trigger still goes through
    // first,second, while the stored chain becomes first,late for the next one.
    bus.Register(evt, EventListener([&](const ClientEvent&, const EventArgs&) {
                     calls += "first,";
                     bus.Register(evt, late);
                     bus.Remove(evt, second);
                     bus.RemoveAll(other);
                 }));
    bus.Register(evt, second);
    bus.Register(other, Recorder(calls, "other"));
    bus.Trigger(evt);
    EXPECT_EQ(calls, "first,second,");
    calls.clear();
    bus.Trigger(evt);
    bus.Trigger(other);
    EXPECT_EQ(calls, "first,late,") << "other's entry was deleted";
    // Without an event this empties the whole bus; with one, as in the listener above, it deletes
    // that event's entry.
    bus.RemoveAll();
    EXPECT_FALSE(bus.HasEntry(evt));
}

TEST(ClientEvent, ForwardsToTheCurrentBusAndDoesNothingWithoutOne) {
    const ClientEvent evt;
    std::string calls;
    const EventListener a = Recorder(calls, "a");
    // No provider is set yet, so these four calls must return without any effect.
    evt.Register(a);
    evt.Trigger({1});
    evt.Remove(a);
    evt.RemoveAll();
    EXPECT_EQ(calls, "");

    EventBus bus;
    {
        BusProviderScope scope(&bus);
        evt.Register(a);
        // Registered twice, the listener receives the 2 twice; after one Remove a single
        // registration is left and the 3 arrives once.
        evt.Register(a);
        evt.Trigger({2});
        evt.Remove(a);
        evt.Trigger({3});
        EXPECT_EQ(calls, "a(2),a(2),a(3),");
        evt.RemoveAll();
        EXPECT_FALSE(bus.HasEntry(evt));
        currentBus = nullptr;  // the client went away
        // The provider still exists but returns null, the second way to be without a bus. The
        // registration must not reach the old one.
        evt.Register(a);
    }
    EXPECT_FALSE(bus.HasEntry(evt));
}

TEST(EventManager, SlotsCarryTheirArgumentsAndDieWithTheObject) {
    auto manager = EventManager::Create();
    EXPECT_EQ(EventManager::Ins(), manager.get());
    manager->OnGainScore.Raise();  // empty slot
    // A made-up address: the pointer is only passed along and compared, never dereferenced, so no
    // Coin has to exist.
    auto* coin = reinterpret_cast<Coin*>(0x10);
    Coin* received = nullptr;
    int scores = 0;
    manager->OnReleaseCoin.Append(Listener<Coin*>([&](Coin* c) { received = c; }));
    const Listener<> onScore([&] { ++scores; });
    manager->OnGainScore.Append(onScore);
    manager->OnGainScore.Append(onScore);
    manager->OnReleaseCoin.Raise(coin);
    manager->OnGainScore.Raise();
    EXPECT_EQ(received, coin);
    EXPECT_EQ(scores, 2);
    manager->OnGainScore.Clear();
    EXPECT_TRUE(manager->OnGainScore.Empty());
    manager->Destroy();
    // Destroy empties the slots, yet the object's memory is still owned by `manager`, so the slot
    // can be asked afterwards.
    EXPECT_TRUE(manager->OnReleaseCoin.Empty());
    EXPECT_EQ(EventManager::Ins(), nullptr);
}

TEST(EventManager, ClearRunsTheWiredDataResetOrSaysThereIsNone) {
    EventManager manager;
    eng::LogCapture log;
    manager.Clear();
    EXPECT_TRUE(log.Contains("no data reset is wired"));
    int resets = 0;
    EventManager::SetFullReset([&] { ++resets; });
    manager.Clear();
    // The reset function is stored statically and refers to the local `resets`, so it has to be
    // unset before the test returns.
    EventManager::SetFullReset(nullptr);
    EXPECT_EQ(resets, 1);
}

TEST(ForEachAsync, EmptyListCompletesAtOnce) {
    bool done = false;
    // The step fails the test if it is called at all, and completion must have run by the time
    // ForEachAsync returns.
    AsyncExt::ForEachAsync(
        std::vector<int>{}, [](const int&, std::function<void()>) { FAIL(); }, [&] { done = true; });
    EXPECT_TRUE(done);
}

TEST(ForEachAsync, FourteenSynchronousStepsNestInOrder) {
    std::vector<int> modules(14);
    for (int i = 0; i < 14; ++i) modules[i] = i;
    std::vector<int> visited;
    int depth = 0;
    int deepest = 0;
    int doneCount = 0;
    AsyncExt::ForEachAsync(
        modules,
        [&](const int& module, std::function<void()> next) {
            visited.push_back(module);
            ++depth;
            deepest = std::max(deepest, depth);
            // Step 2 runs inside this call, step 3 inside step 2, and so on, so `depth` reaches 14
            // before the first decrement. The call stack therefore grows with the length of a
            // synchronous list.
            next();
            --depth;
        },
        [&] { ++doneCount; });
    EXPECT_EQ(visited, modules);
    EXPECT_EQ(deepest, 14) << "each next starts the following step from inside itself";
    EXPECT_EQ(doneCount, 1);
}

TEST(ForEachAsync, DeferredStepsWaitForTheirCallback) {
    std::function<void()> pending;
    std::vector<std::string> visited;
    bool done = false;
    {
        std::vector<std::string> names{"native", "event", "ads"};
        AsyncExt::ForEachAsync(
            names,
            [&](const std::string& name, std::function<void()> next) {
                visited.push_back(name);
                // Only the first step holds its continuation back; event and ads continue at once,
                // so one later call finishes the list.
                if (name == "native")
                    pending = next;  // answers later, like the plug-in
                else
                    next();
            },
            [&] { done = true; });
    }  // the caller's list is gone; the iteration kept its own copy
    EXPECT_EQ(visited, (std::vector<std::string>{"native"}));
    EXPECT_FALSE(done);

    eng::LogCapture log;
    auto next = pending;
    next();
    EXPECT_EQ(visited, (std::vector<std::string>{"native", "event", "ads"}));
    EXPECT_TRUE(done);
    // Acting on this repeated call would visit event and ads again and make five entries.
    next();
    EXPECT_EQ(visited.size(), 3u) << "a second call of the same next is ignored";
    EXPECT_TRUE(log.Contains("called next twice"));
}
