/*
 * Checks that eng::Weak binds an object and one of its methods into a callable that forwards
 * arguments and results while the object lives, and does nothing once it is gone. The bound class
 * derives from eng::Tracked. One test calls the wrappers on a living owner; the other destroys the
 * owner first and calls them again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace {
class Owner : public eng::Tracked {
  public:
    std::vector<std::string> heard;
    int base = 10;

    void Hear(const std::string& what, int times) { heard.push_back(what + " x" + std::to_string(times)); }
    void Take(std::unique_ptr<int> value) { base += *value; }
    int Plus(int n) const { return base + n; }
    // Returns true, so a false after destruction can only come from the wrapper.
    bool IsReady() { return true; }
};

class Derived : public Owner {};
}  // namespace

TEST(Weak, CallsTheMethodWithTheArgumentsWhileTheOwnerLives) {
    auto owner = std::make_unique<Derived>();
    std::function<void(const std::string&, int)> hear = eng::Weak(owner.get(), &Owner::Hear);
    std::function<void(std::unique_ptr<int>)> take = eng::Weak(owner.get(), &Owner::Take);
    std::function<int(int)> plus = eng::Weak(static_cast<const Owner*>(owner.get()), &Owner::Plus);

    hear("tap", 2);
    take(std::make_unique<int>(5));
    EXPECT_EQ(owner->heard, std::vector<std::string>{"tap x2"});
    // Take moved 5 into base, so 10 + 5 + 1 = 16.
    EXPECT_EQ(plus(1), 16) << "a const method, its result passed back, a move-only argument moved in";
}

TEST(Weak, DoesNothingOnceTheOwnerIsDestroyed) {
    auto owner = std::make_unique<Owner>();
    auto hear = eng::Weak(owner.get(), &Owner::Hear);
    auto plus = eng::Weak(owner.get(), &Owner::Plus);
    std::function<bool()> ready = eng::Weak(owner.get(), &Owner::IsReady);
    auto copy = hear;
    ASSERT_TRUE(ready());

    owner.reset();
    hear("late", 1);  // would touch freed memory (caught under ASan) if it still called
    copy("late", 1);
    EXPECT_EQ(plus(1), 0) << "a gone owner yields the value-initialised result";
    EXPECT_FALSE(ready());
}
