/*
 * Turns presses into a look and a click. Pointer down saves the node's scale and shrinks it;
 * Release, shared by pointer up, disabling and SetInteractable(false), is the one place that
 * restores it. RefreshLook derives the tint from the current state, so it must run after that
 * state changes.
 */
#include "engine/ui/UISelectable.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

void UISelectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) Release();
    RefreshLook();
}

bool UISelectable::IsInteractable() const {
    return interactable_ && UICanvasGroup::InteractableAt(GetNode());
}

void UISelectable::SetTargetGraphic(UIGraphic* graphic) {
    // Clears the old graphic's tint first, since RefreshLook reaches only the current target.
    if (UIGraphic* old = Target()) old->SetStateTint({});
    target_ = Handle<UIGraphic>(graphic);
    targetSet_ = true;
    RefreshLook();
}

UIGraphic* UISelectable::Target() const {
    // Once a target was set, even nullptr, the node's own graphic is no longer the fallback.
    if (targetSet_) return target_.Get();
    return GetNode().GetBehaviour<UIGraphic>();
}

void UISelectable::RefreshLook() {
    UIGraphic* target = Target();
    if (!target) return;
    if (!IsInteractable())
        target->SetStateTint(disabledTint);
    else
        target->SetStateTint(pressed_ ? pressedTint : ColorF{});
}

void UISelectable::OnEnable() {
    RefreshLook();
}

void UISelectable::OnDisable() {
    Release();
}

void UISelectable::OnPointerDown(const PointerEvent&) {
    // A second down would save the shrunk scale as the rest scale, and Release would then restore
    // 0.94 instead of 1.
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
    restScale_ = GetNode().LocalScale();
    if (pressedScale != 1) GetNode().SetLocalScale(restScale_ * pressedScale);
    RefreshLook();
}

void UISelectable::OnPointerUp(const PointerEvent&) {
    Release();
}

void UISelectable::Release() {
    if (!pressed_) return;
    pressed_ = false;
    if (pressedScale != 1) GetNode().SetLocalScale(restScale_);
    RefreshLook();
}

void UISelectable::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Clicked();
}

bool UISelectable::Submit() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return false;
    Clicked();
    return true;
}

bool UIButton::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return false;
    Clicked();
    return true;
}

void UIToggle::Awake() {
    ShowGraphic();
}

void UIToggle::SetIsOn(bool on, bool silent) {
    if (isOn_ == on) return;
    // Stored before the listeners run, so they read the new state, and one that sets the same
    // value again returns at once.
    isOn_ = on;
    ShowGraphic();
    if (!silent) onValueChanged.Invoke(on);
}

void UIToggle::SetGraphic(Node* graphic) {
    graphic_ = NodeRef(graphic);
    ShowGraphic();
}

void UIToggle::ShowGraphic() {
    if (Node* graphic = graphic_.Get()) graphic->SetActive(isOn_);
}

}  // namespace eng
