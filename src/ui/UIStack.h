// The UI stack: screens shown in pages. Cover hides the current page and starts a new one with a new
// group of screen objects; Overlay lays a group over the current page (what lies below stays visible);
// Back removes the topmost group and reveals what lies beneath; BackTo goes back until a given group is on
// top. Every screen object's IUIStackBehaviour behaviours hear the stack messages, and each visible
// object of the top page gets its own draw order, CanvasSortOffset apart, on top of the stack's own.
//
// Changes made during a dispatch take effect after it: a Cover, Overlay, Back or BackTo asked for while
// the stack is running one of these (from inside a screen's OnUIShow, OnUIClose, OnUIPause, OnUIResume,
// OnUIShowArgs, OnUISpawned or OnUIDespawn) is queued and runs, in the order asked, as soon as the running
// operation has sent all its messages. So a board that opens a dialog from its OnUIShowArgs has every
// object of its own group shown first, and is then paused by the dialog. Cover and Overlay still return
// their group at once; a queued group is empty until its operation runs (IsPending() tells).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "ui/UIBehaviour.h"
#include "ui/UIComponents.h"
#include "ui/UIPool.h"

namespace KaloUI {

class UIStack;

// One screen object on the stack.
struct UIItem {
    std::string Template;
    eng::NodeRef Instance;
    // The node whose sorting orders the object's drawing (the object itself, which carries its own canvas).
    eng::NodeRef InstanceCanvas;
    // The object's own stack-aware behaviours, collected once when the item is made.
    std::vector<Receiver<IUIStackBehaviour>> UiStackBehaviours;
};

// Screen objects shown and removed together.
class UIGroup {
  public:
    std::vector<UIItem> Items;
    // The empty full-screen node "Group" the objects sit under, when the stack makes one.
    eng::NodeRef Container;
    eng::Handle<UIStack> Stack;
    // True while the operation that builds it waits in the stack's queue.
    bool IsPending() const { return pending_; }

  private:
    friend class UIStack;
    bool pending_ = false;
};

using UIGroupRef = std::shared_ptr<UIGroup>;

// Groups shown on one page, bottom first: the first one covered the page below, the later ones overlay it.
struct UIPage {
    std::vector<UIGroupRef> Groups;
};

class UIStack : public UIPool {
  public:
    static constexpr std::string_view kBackEmptyError = "没有任何界面可以回退";
    static constexpr std::string_view kBackToEmptyError = "fail";

    bool CreateGroupObject = true;
    bool CreateCanvasPerObject = true;
    int CanvasSortOffset = 20;
    // The node whose sorting (its canvas's, when it has one) is the base of the stack's draw orders; the
    // stack's own node by default.
    eng::NodeRef ThisCanvas;

    UIGroupRef Cover(std::span<const std::string> templates, UIArgs args = {});
    UIGroupRef Overlay(std::span<const std::string> templates, UIArgs args = {});
    void Back(bool destroy);
    void BackTo(const UIGroup* group, bool destroy);
    void BackTo(const UIGroupRef& group, bool destroy) { BackTo(group.get(), destroy); }
    void UpdateCanvasOrder();

    // The pages, bottom first (the top page is the last one).
    const std::vector<std::unique_ptr<UIPage>>& Pages() const { return pages_; }
    UIPage* TopPage() const { return pages_.empty() ? nullptr : pages_.back().get(); }
    bool IsDispatching() const { return dispatching_; }

  protected:
    void Awake() override;
    // Drops every page and pooled object without messages (the stack goes away).
    void TearDown();

  private:
    // Runs `op` now, or queues it when an operation is already running.
    void Run(std::function<void()> op);
    void DoCover(const UIGroupRef& group, const std::vector<std::string>& templates, const UIArgs& args);
    void DoOverlay(const UIGroupRef& group, const std::vector<std::string>& templates, const UIArgs& args);
    void DoBack(bool destroy);
    void DoBackTo(const UIGroup* group, bool destroy);

    UIGroupRef NewGroup(bool pending);
    void BuildGroup(UIGroup& group, const std::vector<std::string>& templates);
    // Takes the top page's last group off, sends it leave-stack and returns its objects to the pool.
    void RemoveLastGroup(UIPage& page, bool destroy);
    void SetPageActive(const UIPage& page, bool active);

    enum class Message { EnterStack, LeaveStack, BeenOverlaid, OverlayRemoved, BeenCovered, CoverRemoved };
    void Send(const UIGroup& group, Message message, const UIArgs* args = nullptr);
    void Send(const UIPage& page, Message message);

    std::vector<std::unique_ptr<UIPage>> pages_;
    std::deque<std::function<void()>> queued_;
    bool dispatching_ = false;
};

}  // namespace KaloUI
