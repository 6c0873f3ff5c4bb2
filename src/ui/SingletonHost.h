// Hosts one of the client's scene singletons (Utility, EventManager ...) on a scene node: the object is
// made and woken with the behaviour, gets the frame when it has an Update, and is destroyed with it.
#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Behaviour.h"

namespace KaloUI {

template <class T>
class SingletonHost : public eng::Behaviour {
  public:
    template <class... Args>
    explicit SingletonHost(Args&&... args) : object_(std::make_unique<T>(std::forward<Args>(args)...)) {}
    T& Object() const { return *object_; }

  protected:
    void Awake() override { object_->Awake(); }
    void Update() override {
        if constexpr (requires(T & t) { t.Update(); }) object_->Update();
    }
    void OnDestroy() override { object_->Destroy(); }

  private:
    std::unique_ptr<T> object_;
};

}  // namespace KaloUI
