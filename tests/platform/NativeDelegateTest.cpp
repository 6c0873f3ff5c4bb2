/*
 * Checks how answers and events that arrive as text are parsed and routed to C++ handlers.
 * WrapCallback stores a handler under an integer id, and OnCallback looks that id up and runs the
 * handler at most once. Events go by name instead, to listeners that stay registered until they
 * are removed. Every test builds its own delegate, so ids start again at 1 each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/native/NativeDelegate.h"

namespace {

using GameClient::JObjectPtr;
using GameClient::NativeDelegate;
using GameClient::NativeListener;

TEST(NativeDelegate, IdsStartAtOneGrowAndAreNeverReusedAnEmptyCallbackIsMinusOne) {
    NativeDelegate delegate;
    EXPECT_EQ(delegate.WrapCallback([](const JObjectPtr&) {}), 1);
    // An empty handler uses up no id, which is why the next real one gets 2 and not 3.
    EXPECT_EQ(delegate.WrapCallback({}), NativeDelegate::kNoCallback);
    EXPECT_EQ(delegate.WrapCallback([](const JObjectPtr&) {}), 2);
    delegate.OnCallback(1, "{}");
    delegate.OnCallback(2, "{}");
    // Ids 1 and 2 are answered, so nothing is pending, yet the next id is 3. Handing out 1 again
    // would let a late second answer to the old 1 run the wrong handler.
    EXPECT_EQ(delegate.WrapCallback([](const JObjectPtr&) {}), 3) << "answered ids are not handed out again";
    EXPECT_EQ(delegate.PendingCallbackCount(), 1u);
}

TEST(NativeDelegate, ACallbackRunsOnceWithItsAnswerAndUnknownIdsAreLoggedAndIgnored) {
    eng::LogCapture log;
    NativeDelegate delegate;
    std::vector<int> seen;
    int id =
        delegate.WrapCallback([&](const JObjectPtr& answer) { seen.push_back(answer["n"]->OptInt(-1)); });
    delegate.OnCallback(id, R"({"n":7})");
    delegate.OnCallback(id, R"({"n":8})");
    delegate.OnCallback(42, R"({"n":9})");
    // An id of -1 is what an empty handler yields; an answer to it is treated like one to any
    // unknown id.
    delegate.OnCallback(-1, R"({"n":10})");
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_TRUE(log.Contains("[Native] callback 1 is not pending; answer ignored"));
    EXPECT_TRUE(log.Contains("[Native] callback 42 is not pending; answer ignored"));
    EXPECT_TRUE(log.Contains("[Native] callback -1 is not pending; answer ignored"));
}

TEST(NativeDelegate, ACallbackAnsweredAgainFromInsideItselfStillRunsOnce) {
    NativeDelegate delegate;
    int runs = 0;
    int id = 0;
    // The lambda holds id by reference, so it sees the value assigned after wrapping. The entry
    // has to leave the pending set before the handler runs; otherwise the nested answer would find
    // it again and recurse without end.
    id = delegate.WrapCallback([&](const JObjectPtr&) {
        ++runs;
        delegate.OnCallback(id, "{}");
    });
    delegate.OnCallback(id, "{}");
    EXPECT_EQ(runs, 1);
}

TEST(NativeDelegate, AnswersThatAreNotObjectsReachTheHandlerAsAnEmptyObject) {
    // Well-formed JSON, but an array nested 5000 levels deep: it must end as an empty object like
    // the short cases.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    for (std::string content :
         {std::string(), std::string("null"), std::string("[1,2]"), std::string("3"), std::string("\"text\""),
          std::string("{\"broken\":"), std::string("true"), deep}) {
        SCOPED_TRACE(content.substr(0, 20));
        eng::LogCapture log;
        NativeDelegate delegate;
        JObjectPtr got;
        delegate.OnCallback(delegate.WrapCallback([&](const JObjectPtr& answer) { got = answer; }), content);
        // The pointer starts out null, so this also proves that the handler ran; the lines below
        // dereference it.
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->IsObject());
        EXPECT_EQ(got->Count(), 0);
        EXPECT_TRUE(log.Contains("answer is not a JSON object"));
    }
}

TEST(NativeDelegate, EventsReachEveryListenerInOrderAndRemovedOnesNoLonger) {
    NativeDelegate delegate;
    std::vector<std::string> heard;
    NativeListener first([&](const JObjectPtr& c) { heard.push_back("first " + c["who"]->OptString("?")); });
    NativeListener second(
        [&](const JObjectPtr& c) { heard.push_back("second " + c["who"]->OptString("?")); });
    delegate.RegisterEvent("User.Logout", first);
    delegate.RegisterEvent("User.Logout", second);
    delegate.OnEvent("User.Logout", R"({"who":"a"})");
    delegate.OnEvent("Other", R"({"who":"b"})");
    delegate.RemoveEvent("User.Logout", first);
    delegate.RemoveEvent("Never.Registered", first);
    // Only the second listener is left. Text that does not parse reaches it as an empty object, so
    // "who" falls back to "?".
    delegate.OnEvent("User.Logout", "not json");
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a", "second ?"}));
    delegate.RemoveEvent("User.Logout", second);
    EXPECT_EQ(delegate.ListenerCount("User.Logout"), 0u);
    delegate.OnEvent("User.Logout", "{}");
    EXPECT_EQ(heard.size(), 3u);
}

TEST(NativeDelegate, AListenerAddedDuringAnEventHearsOnlyTheNextOne) {
    NativeDelegate delegate;
    int late = 0;
    NativeListener lateListener([&](const JObjectPtr&) { ++late; });
    // The adder runs on both events and registers lateListener each time. The count still ends at
    // 1, because a registration made while an event is being delivered takes no part in that
    // delivery.
    NativeListener adder([&](const JObjectPtr&) { delegate.RegisterEvent("E", lateListener); });
    delegate.RegisterEvent("E", adder);
    delegate.OnEvent("E", "{}");
    EXPECT_EQ(late, 0);
    delegate.OnEvent("E", "{}");
    EXPECT_EQ(late, 1);
}

}  // namespace
