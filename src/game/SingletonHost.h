// A behaviour that hosts one of the client's scene singletons (pool manager, sound manager): it makes
// the object when it wakes, handing it its node, and destroys it with the node, so Ins() follows the
// scene's life.
#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace GameClient {

template <class T>
class SingletonHost : public eng::Behaviour {
  public:
    T& Get() const { return *object_; }

  protected:
    void Awake() override { object_ = T::Create(GetNode()); }
    void OnDestroy() override {
        if (object_) object_->Destroy();
    }

  private:
    std::unique_ptr<T> object_;
};

}  // namespace GameClient
