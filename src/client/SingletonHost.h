// A behaviour that owns one plain Singleton<T> object (timers, event manager, pools, sound) on a scene
// node: the object is made with the behaviour (from the arguments given to AddBehaviour), woken with it,
// gets the frame when it has an Update(), and is destroyed with the node, so `T::Ins()` follows the
// node's life.
#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Behaviour.h"

namespace GameClient {

template <class T>
class SingletonHost : public eng::Behaviour {
  public:
    template <class... Args>
    explicit SingletonHost(Args&&... args) : object_(std::make_unique<T>(std::forward<Args>(args)...)) {}
    T& Get() const { return *object_; }

  protected:
    void Awake() override { object_->Awake(); }
    void Update() override {
        if constexpr (requires(T & t) { t.Update(); }) object_->Update();
    }
    void OnDestroy() override { object_->Destroy(); }

  private:
    std::unique_ptr<T> object_;
};

}  // namespace GameClient
