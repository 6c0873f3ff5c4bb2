// The one way to have a single current instance of a type, `T::Ins()`. Whatever woke last is current
// (replacing an earlier one); going away clears `Ins()` only if it is still the current one, and a
// destructor clears it too, so `Ins()` never points at freed memory. `Ins()` never creates anything: it
// is null until some object has woken. Two shapes of the same rule, one per kind of owner:
//
//   Singleton<T>        a plain object (event manager, timers, sound, pools). Whoever owns it calls
//                       Awake() once it exists and Destroy() when it goes away; on a scene node that owner
//                       is SingletonHost<T>, in tests Create() alone will do. Hooks: OnAwake, OnDestroy.
//   Singleton<T, Base>  a behaviour that is itself the single instance (tip, wait indicator, fade layer,
//                       screen fitting, UI modules). Base is the behaviour class it derives from; the
//                       behaviour's own Awake and OnDestroy make it current and clear it, so an override
//                       calls `Singleton::Awake()` / `Singleton::OnDestroy()`.
//
// Knows no engine type: Base is whatever behaviour class the user names.
#pragma once

#include <memory>
#include <utility>

namespace GameClient {

namespace detail {
// The current-instance slot both shapes share. Compared as this base, so the check stays valid while the
// derived part is already gone.
template <class T>
class CurrentSlot {
  public:
    CurrentSlot(const CurrentSlot&) = delete;
    CurrentSlot& operator=(const CurrentSlot&) = delete;

  protected:
    CurrentSlot() = default;
    ~CurrentSlot() { ClearIfCurrent(); }

    static T* Current() { return current_ ? current_->Self() : nullptr; }
    void MakeCurrent() { current_ = this; }
    void ClearIfCurrent() {
        if (current_ == this) current_ = nullptr;
    }

  private:
    T* Self() { return static_cast<T*>(this); }
    inline static CurrentSlot* current_ = nullptr;
};
}  // namespace detail

template <class T, class Base = void>
class Singleton : public Base, private detail::CurrentSlot<T> {
    using Slot = detail::CurrentSlot<T>;
    friend Slot;

  public:
    static T* Ins() { return Slot::Current(); }

  protected:
    using Base::Base;
    void Awake() override {
        Base::Awake();
        Slot::MakeCurrent();
    }
    void OnDestroy() override {
        Base::OnDestroy();
        Slot::ClearIfCurrent();
    }
};

template <class T>
class Singleton<T, void> : private detail::CurrentSlot<T> {
    using Slot = detail::CurrentSlot<T>;
    friend Slot;

  public:
    static T* Ins() { return Slot::Current(); }

    // Owners call this right after creating the object.
    void Awake() {
        Slot::MakeCurrent();
        OnAwake();
    }
    // Owners call this when the object goes away; later calls do nothing.
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        OnDestroy();
        Slot::ClearIfCurrent();
    }
    bool IsDestroyed() const { return destroyed_; }

    // Creates an object and wakes it (for owners without a wake step of their own, and tests).
    template <class... A>
    static std::unique_ptr<T> Create(A&&... args) {
        auto object = std::make_unique<T>(std::forward<A>(args)...);
        object->Awake();
        return object;
    }

  protected:
    Singleton() = default;
    virtual ~Singleton() = default;

    virtual void OnAwake() {}
    virtual void OnDestroy() {}

  private:
    bool destroyed_ = false;
};

}  // namespace GameClient
