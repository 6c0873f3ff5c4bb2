// A lit-or-unlit flag that says something is waiting for the player (today's sign-in reward, spins left
// on the wheel); red dots on buttons follow one. Marks can be linked into a tree: a parent is lit while
// any of its children is (it counts its lit children).
//
// Links are kept on both sides, so a mark that goes away unhooks itself from its parents and children;
// no mark ever points at one that is gone. Listeners are told of every change, in the order they were
// added; one that is added is called at once with the current state.
#pragma once

#include <vector>

#include "client/Listener.h"

namespace GameClient {

class NotifyMark {
  public:
    using ChangeListener = Listener<bool>;

    NotifyMark() = default;
    ~NotifyMark();
    NotifyMark(const NotifyMark&) = delete;
    NotifyMark& operator=(const NotifyMark&) = delete;

    bool IsNotify() const { return isNotify_; }
    // Sets the flag without telling anyone.
    void SetIsNotify(bool value) { isNotify_ = value; }
    explicit operator bool() const { return isNotify_; }
    // True when the mark exists and is lit.
    static bool IsLit(const NotifyMark* mark) { return mark && mark->isNotify_; }

    // Sets the flag; on a change the parents recount and the listeners hear the new state.
    void ChangeNotify(bool isNotify);

    // Adds a listener and calls it at once with the current state; removing does not call it.
    void AddOnChange(const ChangeListener& listener);
    void RemoveOnChange(const ChangeListener& listener);
    size_t ListenerCount() const { return onChange_.Size(); }

    // Links this mark under `parent` (once); a lit mark lights its new parent.
    void SetParentNotify(NotifyMark& parent);
    // A child changed: count it and follow the count.
    void OnSubNotifyChange(bool notify);
    // Goes out, leaves every parent and drops every listener.
    void Reset();
    // Forgets the lit children and goes out.
    void CleanSub();

    int SubNotifyCount() const { return subNotifyCount_; }
    const std::vector<NotifyMark*>& ParentMarks() const { return parentMarks_; }

  private:
    bool isNotify_ = false;
    int subNotifyCount_ = 0;
    ListenerChain<bool> onChange_;
    std::vector<NotifyMark*> parentMarks_;
    std::vector<NotifyMark*> childMarks_;
};

}  // namespace GameClient
