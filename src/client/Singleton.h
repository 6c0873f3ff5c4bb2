// Base of the scene objects of which one is current at a time (event manager, timers, sound, pools...).
// Whoever hosts the object calls Awake() once it exists, which makes it the current `Ins()` (replacing an
// earlier one), and Destroy() when it goes away, which clears `Ins()` only if it is still this object.
// `Ins()` never creates anything: it is null until some object has woken. Knows no engine type.
#pragma once

#include <memory>
#include <utility>

namespace GameClient {

template <class T>
class Singleton {
  public:
    static T* Ins() { return static_cast<T*>(ins_); }

    // Hosts call this right after creating the object.
    void Awake() {
        ins_ = this;
        OnAwake();
    }
    // Hosts call this when the object is destroyed; later calls do nothing.
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        OnDestroy();
        ClearIfCurrent();
    }
    bool IsDestroyed() const { return destroyed_; }

    // Creates an object and wakes it (for hosts without a wake step of their own, and tests).
    template <class... A>
    static std::unique_ptr<T> Create(A&&... args) {
        auto object = std::make_unique<T>(std::forward<A>(args)...);
        object->Awake();
        return object;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton() = default;
    // A forgotten Destroy() must not leave Ins() pointing at freed memory.
    virtual ~Singleton() { ClearIfCurrent(); }

    virtual void OnAwake() {}
    virtual void OnDestroy() {}

  private:
    // Compared as the base, so the check stays valid while the derived part is already gone.
    void ClearIfCurrent() {
        if (ins_ == this) ins_ = nullptr;
    }

    inline static Singleton* ins_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace GameClient
