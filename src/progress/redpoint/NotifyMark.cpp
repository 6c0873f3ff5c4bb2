#include "progress/redpoint/NotifyMark.h"

#include <algorithm>

namespace GameClient {

NotifyMark::~NotifyMark() {
    // Parents only lose the link: their counts describe lit children, and a mark that goes away while lit
    // would otherwise keep its parent lit for ever.
    for (NotifyMark* parent : parentMarks_) {
        if (isNotify_) {
            parent->subNotifyCount_ -= 1;
            parent->ChangeNotify(parent->subNotifyCount_ > 0);
        }
        std::erase(parent->childMarks_, this);
    }
    for (NotifyMark* child : childMarks_) std::erase(child->parentMarks_, this);
}

void NotifyMark::ChangeNotify(bool isNotify) {
    if (isNotify == isNotify_) return;
    isNotify_ = isNotify;
    const auto parents = parentMarks_;  // a listener further up may relink the tree
    for (NotifyMark* parent : parents) {
        parent->subNotifyCount_ += isNotify ? 1 : -1;
        parent->ChangeNotify(parent->subNotifyCount_ > 0);
    }
    onChange_.Raise(isNotify_);
}

void NotifyMark::AddOnChange(const ChangeListener& listener) {
    if (!listener) return;
    onChange_.Append(listener);
    listener(isNotify_);
}

void NotifyMark::RemoveOnChange(const ChangeListener& listener) { onChange_.RemoveLast(listener); }

void NotifyMark::SetParentNotify(NotifyMark& parent) {
    if (&parent == this || std::ranges::find(parentMarks_, &parent) != parentMarks_.end()) return;
    parentMarks_.push_back(&parent);
    parent.childMarks_.push_back(this);
    if (isNotify_) {
        parent.subNotifyCount_ += 1;
        parent.ChangeNotify(true);
    }
}

void NotifyMark::OnSubNotifyChange(bool notify) {
    subNotifyCount_ += notify ? 1 : -1;
    ChangeNotify(subNotifyCount_ > 0);
}

void NotifyMark::Reset() {
    subNotifyCount_ = 0;
    ChangeNotify(false);
    for (NotifyMark* parent : parentMarks_) std::erase(parent->childMarks_, this);
    parentMarks_.clear();
    onChange_.Clear();
}

void NotifyMark::CleanSub() {
    subNotifyCount_ = 0;
    ChangeNotify(false);
}

}  // namespace GameClient
