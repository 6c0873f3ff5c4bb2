/*
 * Checks which object Ins returns as objects of one class come and go. Waking an object makes it
 * current, and its end clears the pointer only if it is still the current one. The hooks record
 * whether their object was current at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Singleton.h"

namespace {
std::vector<std::string> hookCalls;

class Tracked : public GameClient::Singleton<Tracked> {
  public:
    explicit Tracked(std::string name) : name(std::move(name)) {}
    std::string name;

  protected:
    // Ins has to be set before OnAwake runs and cleared only after OnDestroy; the suffix makes
    // both visible.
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

    // Create also wakes the object, unlike the constructor.
    auto second = Tracked::Create("second");
    EXPECT_EQ(Tracked::Ins(), second.get());
    first.Destroy();
    EXPECT_EQ(Tracked::Ins(), second.get()) << "an older object going away leaves the current one";
    second->Destroy();
    // A repeated Destroy must not run the hook again: the list below has "destroy second" once.
    second->Destroy();
    EXPECT_EQ(Tracked::Ins(), nullptr);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"awake first (current)", "awake second (current)",
                                                   "destroy first", "destroy second (current)"}));
}

TEST(Singleton, DeletingWithoutDestroyStillClearsIns) {
    {
        auto object = Tracked::Create("scoped");
        EXPECT_EQ(Tracked::Ins()->name, "scoped");
    }
    EXPECT_EQ(Tracked::Ins(), nullptr);
}
