/*
 * Ties a dot's visibility to one NotifyMark through a listener. SetData registers it and OnDisable
 * removes it and forgets the mark, while hasAdd_ records whether it is registered. The client is
 * remembered beside the mark, so a mark from an earlier client is dropped without being touched.
 */
#include "ui/daily/CommonRedPoint.h"

#include "client/Client.h"
#include "progress/redpoint/NotifyMark.h"
#include "ui/NodeSearch.h"

namespace GameClient {

void CommonRedPoint::Awake() {
    goRedPoint = KaloUI::FindDescendant(GetNode(), "RedPoint");
    listener_ = Listener<bool>(eng::Weak(this, &CommonRedPoint::SetRedPoint));
}

void CommonRedPoint::Bind(const eng::ComponentData& data) {
    if (data.Has("goRedPoint")) goRedPoint = data.FindNode("goRedPoint");
}

void CommonRedPoint::SetData(NotifyMark* mark) {
    if (!mark) {
        SetRedPoint(false);
        return;
    }
    // The old mark has to be released while mark_ and markClient_ still refer to it.
    if (hasAdd_) Unregister();
    mark_ = mark;
    markClient_ = Client::Ins();
    Register();
}

void CommonRedPoint::SetRedPoint(bool isShow) {
    if (goRedPoint) goRedPoint->SetActive(isShow);
}

void CommonRedPoint::OnEnable() {
    if (mark_ && !hasAdd_ && MarkAlive())
        Register();
    else if (!mark_)
        SetRedPoint(false);
}

void CommonRedPoint::OnDisable() {
    if (hasAdd_) Unregister();
    mark_ = nullptr;
    markClient_ = nullptr;
}

void CommonRedPoint::Register() {
    mark_->AddOnChange(listener_);  // sets the dot at once
    hasAdd_ = true;
}

void CommonRedPoint::Unregister() {
    if (mark_ && MarkAlive()) mark_->RemoveOnChange(listener_);
    // Cleared even when the mark is gone, so the next SetData does not try to release it again.
    hasAdd_ = false;
}

bool CommonRedPoint::MarkAlive() const {
    // A mark set while there was no client has nothing to compare with and counts as alive.
    return markClient_ == nullptr || markClient_ == Client::Ins();
}

}  // namespace GameClient
