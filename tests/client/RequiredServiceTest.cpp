/*
 * Checks services that are declared by name and given their function later. Constructing one puts
 * its name on a list shared by all services, calling it without a function throws an error that
 * holds the name, and destroying it takes the name off the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/RequiredService.h"

namespace {

using GameClient::RequiredService;
using GameClient::RequiredServiceBase;
using GameClient::ServiceNotProvided;

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(RequiredService, CallingOneNeverProvidedThrowsWithItsNameAndItIsListedUntilProvided) {
    RequiredService<int(int)> twice{"Test::twice"};
    EXPECT_TRUE(Listed(RequiredServiceBase::All(), "Test::twice"));
    EXPECT_TRUE(Listed(RequiredServiceBase::Unprovided(), "Test::twice"));
    try {
        twice(2);
        FAIL() << "an unprovided service answered";
    } catch (const ServiceNotProvided& e) {
        EXPECT_NE(std::string(e.what()).find("Test::twice"), std::string::npos) << e.what();
    }

    twice = [](int n) { return 2 * n; };
    EXPECT_EQ(twice(21), 42);
    EXPECT_FALSE(Listed(RequiredServiceBase::Unprovided(), "Test::twice"));

    // Withdrawing takes the function away again, so the next call throws as it did before one was
    // provided.
    twice.Withdraw();
    EXPECT_THROW(twice(1), ServiceNotProvided);
}

TEST(RequiredService, AnEmptyFunctionIsRefusedAndAServiceLeavesTheListWithItsOwner) {
    {
        RequiredService<void()> act{"Test::act"};
        // The refusal comes at the assignment and not at a later call, and the service stays
        // unprovided.
        EXPECT_THROW(act = std::function<void()>(), std::invalid_argument);
        EXPECT_FALSE(act.Provided());
    }
    EXPECT_FALSE(Listed(RequiredServiceBase::All(), "Test::act"));
}

TEST(RequiredService, ArgumentsReachTheProvidedFunctionUncopiedWhenTheyAreReferences) {
    RequiredService<void(std::string&)> fill{"Test::fill"};
    fill = [](std::string& out) { out = "filled"; };
    std::string text;
    fill(text);
    EXPECT_EQ(text, "filled");
}

}  // namespace
