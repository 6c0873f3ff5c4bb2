/*
 * Keeps a pair of nodes in step with a toggle. Bind and Start both try to attach a listener, the
 * listener calls Sync on a change, and LateUpdate compares the toggle with the state shown last to
 * catch changes that no listener heard of.
 */
#include "ui/settings/ToggleSetting.h"

#include "engine/ui/ComponentData.h"

namespace GameClient {

void ToggleSetting::Bind(const eng::ComponentData& data) {
    onNode = data.FindNode("onNode");
    offNode = data.FindNode("offNode");
    if (data.Has("toggle")) toggle = data.Find<eng::UIToggle>("toggle");
    Listen();
}

void ToggleSetting::Start() {
    Listen();
    Sync();
}

void ToggleSetting::Listen() {
    // Falls back to a toggle on this object's own node when the template data gave none.
    if (!toggle) toggle = GetNode().GetBehaviour<eng::UIToggle>();
    // Listen runs from both Bind and Start; the flag keeps the listener from being added twice.
    if (!toggle || listening_) return;
    listening_ = true;
    eng::Handle<ToggleSetting> self = this;
    toggle->onValueChanged.Add([self](bool) {
        if (self) self->Sync();
    });
}

void ToggleSetting::LateUpdate() {
    // hasShown_ forces the first Sync even when the toggle is off, which would otherwise look
    // equal to the initial shown_ of false.
    if (toggle && (!hasShown_ || toggle->IsOn() != shown_)) Sync();
}

void ToggleSetting::Sync() {
    if (!toggle) return;
    shown_ = toggle->IsOn();
    hasShown_ = true;
    if (onNode) onNode->SetActive(shown_);
    if (offNode) offNode->SetActive(!shown_);
}

}  // namespace GameClient
