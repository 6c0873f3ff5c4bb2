/*
 * Tests a chain of listeners that are called in the order they were appended. A listener is
 * recognised by its handle and not by what it does, which decides what RemoveLast finds. A raise
 * works on the chain as it stood at the start, and an exception ends it and goes to the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/Listener.h"

using GameClient::Callback;
using GameClient::CallbackChain;

TEST(ListenerChain, DuplicatesCallTwiceAndRemoveTakesTheLastOccurrence) {
    std::string calls;
    Callback a([&] { calls += "a"; });
    Callback b([&] { calls += "b"; });
    CallbackChain chain;
    chain.Append(a);
    chain.Append(b);
    chain.Append(a);
    chain.Raise();
    EXPECT_EQ(calls, "aba");

    calls.clear();
    EXPECT_TRUE(chain.RemoveLast(a));
    chain.Raise();
    EXPECT_EQ(calls, "ab") << "the last a went, the first stayed";

    const Callback lookalike([&] { calls += "a"; });
    EXPECT_FALSE(chain.RemoveLast(lookalike)) << "a separately made listener is another listener";
    const Callback copyOfA = a;
    // The chain was a,b at this point, so only b remains.
    EXPECT_TRUE(chain.RemoveLast(copyOfA)) << "a copy of the handle is the same listener";
    EXPECT_EQ(chain.Size(), 1u);
    chain.Append(Callback());
    EXPECT_EQ(chain.Size(), 1u) << "an empty listener adds nothing";
}

TEST(ListenerChain, ChangesDuringARaiseApplyToLaterRaises) {
    CallbackChain chain;
    std::string calls;
    Callback late([&] { calls += "late"; });
    Callback second([&] { calls += "second,"; });
    Callback first([&] {
        calls += "first,";
        // Both changes affect the stored chain, which becomes first,late, while the raise in
        // progress still calls second.
        chain.RemoveLast(second);
        chain.Append(late);
    });
    chain.Append(first);
    chain.Append(second);
    chain.Raise();
    EXPECT_EQ(calls, "first,second,");
    calls.clear();
    // Otherwise the next raise would run first again and append late once more.
    chain.RemoveLast(first);
    chain.Raise();
    EXPECT_EQ(calls, "late");
}

TEST(ListenerChain, AnErrorStopsTheChainAndReachesTheRaiser) {
    CallbackChain chain;
    bool laterCalled = false;
    chain.Append(Callback([] { throw std::runtime_error("boom"); }));
    chain.Append(Callback([&] { laterCalled = true; }));
    EXPECT_THROW(chain.Raise(), std::runtime_error);
    EXPECT_FALSE(laterCalled);
}
