// Buttons and toggles: controls that take presses. A press shows the pressed look (the node scaled by
// pressedScale and the target graphic tinted), a release restores it, and a press followed by a release
// over the same control is a click. Nothing happens while the control is not interactable (or a canvas
// group above says so); it then shows the disabled tint. A drag that starts on a scroll area around the
// control takes the press away, so no click follows. OK on the remote presses the focused control (Submit).
#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class UIGraphic;

class UISelectable : public Behaviour, public PointerHandler {
  public:
    ENG_BEHAVIOUR_KIND(UISelectable, Behaviour)

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // What OK on the remote does to the focused control: a button clicks, a toggle flips. True when it
    // acted (interactable and enabled).
    bool Submit();

    // Scale of the node while pressed (1 turns the feedback off).
    float pressedScale = 0.94f;
    ColorF pressedTint{0.85f, 0.85f, 0.85f, 1};
    ColorF disabledTint{0.6f, 0.6f, 0.6f, 0.75f};
    // The graphic tinted by press and disabled states: by default the graphic on the control's node.
    void SetTargetGraphic(UIGraphic* graphic);

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Clicked() = 0;
    void RefreshLook();

  private:
    void Release();
    UIGraphic* Target() const;

    bool interactable_ = true;
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
    Handle<UIGraphic> target_;
    bool targetSet_ = false;
};

class UIButton : public UISelectable {
  public:
    Listeners<> onClick;
    // Clicks the button as a tap would (interactable only); true when it did.
    bool Click();

  protected:
    void Clicked() override { onClick.Invoke(); }
};

class UIToggle : public UISelectable {
  public:
    bool IsOn() const { return isOn_; }
    // Changes the state and, unless silent, tells onValueChanged (only when it changed).
    void SetIsOn(bool on, bool silent = false);
    // The node shown while on (a check mark); hidden while off.
    void SetGraphic(Node* graphic);
    Node* Graphic() const { return graphic_.Get(); }
    Listeners<bool> onValueChanged;

  protected:
    void Awake() override;
    void Clicked() override { SetIsOn(!isOn_); }

  private:
    void ShowGraphic();
    bool isOn_ = true;
    NodeRef graphic_;
};

}  // namespace eng
