// Callback handles and the chains of them that events and timers call.
//
// A Listener is a shared function object: copies of one Listener are the same listener, so a caller
// that wants to remove its callback later keeps the Listener it registered (usually as a member) and
// passes that same handle to the remove call. Two Listeners made from the same lambda separately are
// different listeners.
//
// A ListenerChain is a value: appending or removing makes a new list, so a chain that is being raised
// keeps calling the listeners it had when the raise began, whatever its listeners change meanwhile.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameClient {

template <class... Args>
class Listener {
  public:
    using Function = std::function<void(Args...)>;

    Listener() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Listener> &&
             std::is_invocable_v<F&, Args...>) explicit Listener(F&& function)
        : function_(std::make_shared<const Function>(std::forward<F>(function))) {}

    explicit operator bool() const { return function_ && *function_; }
    void operator()(Args... args) const {
        if (*this) (*function_)(std::forward<Args>(args)...);
    }
    friend bool operator==(const Listener& a, const Listener& b) { return a.function_ == b.function_; }

  private:
    std::shared_ptr<const Function> function_;
};

template <class... Args>
class ListenerChain {
  public:
    using Item = Listener<Args...>;

    bool Empty() const { return Size() == 0; }
    size_t Size() const { return items_ ? items_->size() : 0; }

    // An empty listener adds nothing.
    void Append(const Item& listener) {
        if (!listener) return;
        auto next =
            items_ ? std::make_shared<std::vector<Item>>(*items_) : std::make_shared<std::vector<Item>>();
        next->push_back(listener);
        items_ = std::move(next);
    }

    // Removes the last occurrence of `listener`; false when it is not in the chain.
    bool RemoveLast(const Item& listener) {
        if (!items_) return false;
        const auto found = std::find(items_->rbegin(), items_->rend(), listener);
        if (found == items_->rend()) return false;
        auto next = std::make_shared<std::vector<Item>>(*items_);
        next->erase(next->begin() + (std::distance(found, items_->rend()) - 1));
        items_ = std::move(next);
        return true;
    }

    void Clear() { items_.reset(); }

    // Calls every listener in order. An exception stops the chain and reaches the caller.
    void Raise(Args... args) const {
        const auto snapshot = items_;
        if (!snapshot) return;
        for (const Item& listener : *snapshot) listener(args...);
    }

  private:
    std::shared_ptr<const std::vector<Item>> items_;
};

// The plain callback of timers and delays.
using Callback = Listener<>;
using CallbackChain = ListenerChain<>;

}  // namespace GameClient
