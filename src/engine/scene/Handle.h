// Weak handles to engine objects (nodes, behaviours) that may be destroyed while others still point at
// them. A handle tests false once its object is gone, so pools, widgets, tweens and routines can keep one
// past the object's life and simply check it. Objects derive from Tracked; the shared liveness record is
// made on the first handle and recycled from a free list, so handles cost no allocation in steady state.
#pragma once

#include <cstdint>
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

}  // namespace eng
