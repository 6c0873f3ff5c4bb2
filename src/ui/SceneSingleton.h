// Base of the screen helpers of which one lives in the scene at a time (tip, wait indicator, fade layer,
// screen fitting): Ins is the object that woke last, and null once that object is destroyed.
#pragma once

#include "engine/scene/Behaviour.h"

namespace KaloUI {

template <class T, class Base = eng::Behaviour>
class SceneSingleton : public Base {
  public:
    static T* Ins() { return ins_; }

  protected:
    void Awake() override { ins_ = static_cast<T*>(this); }
    void OnDestroy() override {
        if (ins_ == static_cast<T*>(this)) ins_ = nullptr;
    }

  private:
    inline static T* ins_ = nullptr;
};

}  // namespace KaloUI
