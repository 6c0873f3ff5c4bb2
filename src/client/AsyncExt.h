// Sequential asynchronous iteration: one element at a time, each step continued by a callback.
//
// ForEachAsync(list, block, done) calls block(first, next); when the block calls `next` (at once or
// later, from another callback), block runs for the following element from inside that call; after
// the last element's `next` (or at once for an empty list) `done` runs. A step whose block never calls
// `next` stops the iteration there. Each `next` acts once: a second call is logged and ignored.
// The list is copied, so the caller's container may go away while steps are pending.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace GameClient::AsyncExt {

template <class T>
using AsyncBlock = std::function<void(const T& element, std::function<void()> next)>;

namespace detail {
template <class T>
struct ForEachState {
    std::vector<T> items;
    AsyncBlock<T> block;
    std::function<void()> done;
};

template <class T>
void Step(const std::shared_ptr<ForEachState<T>>& state, size_t index) {
    if (index >= state->items.size()) {
        if (state->done) state->done();
        return;
    }
    auto called = std::make_shared<bool>(false);
    state->block(state->items[index], [state, index, called] {
        if (*called) {
            eng::Log::Warning("[AsyncExt] ForEachAsync: a step called next twice; ignored");
            return;
        }
        *called = true;
        Step(state, index + 1);
    });
}
}  // namespace detail

template <class T, class Block>
void ForEachAsync(std::vector<T> list, Block&& block, std::function<void()> done) {
    auto state = std::make_shared<detail::ForEachState<T>>(
        detail::ForEachState<T>{std::move(list), AsyncBlock<T>(std::forward<Block>(block)), std::move(done)});
    detail::Step(state, 0);
}

}  // namespace GameClient::AsyncExt
