// Weak handles to engine objects (nodes, behaviours) that may be destroyed while others still point at
// them. A handle tests false once its object is gone, so pools, widgets, tweens and routines can keep one
// past the object's life and simply check it. Objects derive from Tracked; the shared liveness record is
// made on the first handle and recycled from a free list, so handles cost no allocation in steady state.
// Weak(this, &T::Method) is the callback form of a handle: it calls the method while the owner exists.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

class Tracked;

namespace detail {
struct TrackBlock {
    Tracked* target = nullptr;
    uint32_t weakCount = 0;
    TrackBlock* nextFree = nullptr;
};
TrackBlock* AcquireTrackBlock();
void ReleaseTrackBlock(TrackBlock* block);
}  // namespace detail

// Base of every object a Handle can point at. Destroying the object clears every handle to it.
class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

  protected:
    ~Tracked();

  private:
    template <class T>
    friend class Handle;
    detail::TrackBlock* Block() const;
    mutable detail::TrackBlock* block_ = nullptr;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* object) {  // NOLINT: implicit, a handle is made wherever a pointer is given
        if (object) Attach(static_cast<const Tracked*>(object)->Block());
    }
    Handle(T& object) : Handle(&object) {}
    Handle(const Handle& other) { Attach(other.block_); }
    Handle(Handle&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}
    Handle& operator=(const Handle& other) {
        if (block_ != other.block_) {
            detail::TrackBlock* previous = block_;
            Attach(other.block_);
            Detach(previous);
        }
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Detach(block_);
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    ~Handle() { Detach(block_); }

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        Detach(block_);
        block_ = nullptr;
    }
    // Same object (or both empty / both dead-and-same record).
    friend bool operator==(const Handle& p, const Handle& q) { return p.block_ == q.block_; }

  private:
    template <class U>
    friend class Handle;
    void Attach(detail::TrackBlock* block) {
        block_ = block;
        if (block_) ++block_->weakCount;
    }
    static void Detach(detail::TrackBlock* block) {
        if (block && --block->weakCount == 0 && !block->target) detail::ReleaseTrackBlock(block);
    }
    detail::TrackBlock* block_ = nullptr;
};

namespace detail {
template <class Owner, class Method, class R, class... A>
auto WeakCall(Owner* owner, Method method) {
    return [handle = Handle<Owner>(owner), method](A... args) -> R {
        if (Owner* alive = handle.Get()) return std::invoke(method, *alive, std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    };
}
}  // namespace detail

// A callback for buttons, tweens, timers and answers that may come after their owner is gone: it calls
// `method` on `owner` with its arguments while the owner exists and does nothing once it has been
// destroyed (a method with a result then yields a value-initialised one: false, 0, empty). It takes
// exactly the method's parameters, so it fits any std::function of that signature.
template <class Owner, class C, class R, class... A>
requires std::is_base_of_v<C, Owner>
auto Weak(Owner* owner, R (C::*method)(A...)) {
    return detail::WeakCall<Owner, decltype(method), R, A...>(owner, method);
}
template <class Owner, class C, class R, class... A>
requires std::is_base_of_v<C, Owner>
auto Weak(const Owner* owner, R (C::*method)(A...) const) {
    return detail::WeakCall<const Owner, decltype(method), R, A...>(owner, method);
}

}  // namespace eng
