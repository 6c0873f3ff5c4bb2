// The screen base: the two message interfaces a screen object's behaviours implement to hear the UI stack
// (shown, closed, paused, resumed) and the pool (spawned, returned), the screen behaviour that implements
// both with do-nothing defaults, and the single-instance screen whose Ins is set while it is on the stack.
#pragma once

#include <any>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace KaloUI {

// The arguments a screen is shown with, in the order the caller gave them.
using UIArgs = std::vector<std::any>;

class IUIStackBehaviour {
  public:
    virtual ~IUIStackBehaviour() = default;
    virtual void OnUIShow(const UIArgs& args) = 0;
    virtual void OnUIClose() = 0;
    // cover: true when a full screen covered this one, false when a dialog was laid over it.
    virtual void OnUIPause(bool cover) = 0;
    // fromCover: true when the covering screen went away, false when the dialog above it did.
    virtual void OnUIResume(bool fromCover) = 0;
    // Called right after OnUIShow with the same arguments; screens that take typed arguments read them
    // here (for instance `std::any_cast<bool>(args.at(0))`).
    virtual void OnUIShowArgs(const UIArgs&) {}
};

class IUIPoolBehaviour {
  public:
    virtual ~IUIPoolBehaviour() = default;
    virtual void OnUISpawned() = 0;
    virtual void OnUIDespawn() = 0;
};

class UIBehaviour : public eng::Behaviour, public IUIStackBehaviour, public IUIPoolBehaviour {
  public:
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIShow(const UIArgs&) override {}
    void OnUIClose() override {}
    void OnUIPause(bool) override {}
    void OnUIResume(bool) override {}
};

// A screen of which at most one is on the stack: Ins is the screen from its OnUIShow to its OnUIClose
// (or until it is destroyed while still shown), and null otherwise.
template <class T>
class SingleUiBehaviour : public UIBehaviour {
  public:
    static T* Ins() { return ins_; }

    void OnUIShow(const UIArgs& args) override {
        ins_ = static_cast<T*>(this);
        UIBehaviour::OnUIShow(args);
    }
    void OnUIClose() override {
        UIBehaviour::OnUIClose();
        ClearIfCurrent();
    }

  protected:
    // A screen destroyed while on the stack (scene change) must not leave Ins pointing at it.
    void OnDestroy() override { ClearIfCurrent(); }

  private:
    void ClearIfCurrent() {
        if (ins_ == static_cast<T*>(this)) ins_ = nullptr;
    }
    inline static T* ins_ = nullptr;
};

}  // namespace KaloUI
