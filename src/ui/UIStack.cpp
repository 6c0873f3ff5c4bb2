/*
 * Keeps the pages of screen groups and turns each public change into an operation that Run
 * executes at once or queues. An operation spawns or returns pooled objects, changes page
 * visibility, renumbers the top page's canvases and tells the affected behaviours. Code called
 * during an operation can therefore ask for another one without changing the pages under the
 * running one. A closing group hears its message before its objects go back to the pool, and a new
 * group hears OnUIShow once it is in place and sorted.
 */
#include "ui/UIStack.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "ui/WidgetGlue.h"

namespace KaloUI {

void UIStack::Awake() {
    if (!ThisCanvas) ThisCanvas = &GetNode();
}

void UIStack::Run(std::function<void()> op) {
    if (dispatching_) {
        queued_.push_back(std::move(op));
        return;
    }
    dispatching_ = true;
    // Clears the flag on every way out, an exception included; otherwise later calls would only
    // queue.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{dispatching_};
    op();
    while (!queued_.empty()) {
        // Moved out and popped before it runs, because the operation may append to the queue;
        // those additions run in this same loop.
        auto next = std::move(queued_.front());
        queued_.pop_front();
        next();
    }
}

UIGroupRef UIStack::NewGroup(bool pending) {
    auto group = std::make_shared<UIGroup>();
    group->Stack = this;
    group->pending_ = pending;
    return group;
}

UIGroupRef UIStack::Cover(std::span<const std::string> templates, UIArgs args) {
    UIGroupRef group = NewGroup(dispatching_);
    // Copied because the span may refer to names that are gone by the time a queued operation
    // runs.
    std::vector<std::string> names(templates.begin(), templates.end());
    Run([this, group, names = std::move(names), args = std::move(args)] { DoCover(group, names, args); });
    return group;
}

UIGroupRef UIStack::Overlay(std::span<const std::string> templates, UIArgs args) {
    UIGroupRef group = NewGroup(dispatching_);
    std::vector<std::string> names(templates.begin(), templates.end());
    Run([this, group, names = std::move(names), args = std::move(args)] { DoOverlay(group, names, args); });
    return group;
}

void UIStack::Back(bool destroy) {
    Run([this, destroy] { DoBack(destroy); });
}

void UIStack::BackTo(const UIGroup* group, bool destroy) {
    Run([this, group, destroy] { DoBackTo(group, destroy); });
}

void UIStack::DoCover(const UIGroupRef& group, const std::vector<std::string>& templates,
                      const UIArgs& args) {
    group->pending_ = false;
    if (UIPage* top = TopPage()) {
        // Sent while the page is still active; its objects are hidden only afterwards.
        Send(*top, Message::BeenCovered);
        SetPageActive(*top, false);
    }
    pages_.push_back(std::make_unique<UIPage>());
    BuildGroup(*group, templates);
    pages_.back()->Groups.push_back(group);
    // Must follow the push, since only groups already in the top page are numbered.
    UpdateCanvasOrder();
    Send(*group, Message::EnterStack, &args);
}

void UIStack::DoOverlay(const UIGroupRef& group, const std::vector<std::string>& templates,
                        const UIArgs& args) {
    group->pending_ = false;
    // On an empty stack the overlay becomes the first group of a new page, so there is nothing
    // below to pause.
    if (pages_.empty()) pages_.push_back(std::make_unique<UIPage>());
    UIPage& top = *pages_.back();
    if (!top.Groups.empty()) Send(*top.Groups.back(), Message::BeenOverlaid);
    BuildGroup(*group, templates);
    top.Groups.push_back(group);
    UpdateCanvasOrder();
    Send(*group, Message::EnterStack, &args);
}

void UIStack::DoBack(bool destroy) {
    if (pages_.empty()) {
        eng::Log::Error(kBackEmptyError);
        return;
    }
    UIPage& page = *pages_.back();
    RemoveLastGroup(page, destroy);
    // With pages [A] and [B, C], one Back removes C and resumes B with false; the next removes B,
    // drops its page, shows A again and resumes it with true.
    if (page.Groups.empty()) {
        pages_.pop_back();
        if (pages_.empty()) return;
        SetPageActive(*pages_.back(), true);
        Send(*pages_.back(), Message::CoverRemoved);
    } else {
        Send(*page.Groups.back(), Message::OverlayRemoved);
    }
    UpdateCanvasOrder();
}

// Unwinds group by group, sending each removed group only its close message, and resumes what is
// left once at the end. With pages [A], [B, C] and [D], going back to B removes D and C; B then
// hears OnUIResume(true) for the lost cover and OnUIResume(false) for the lost overlay. Going back
// to A ends by dropping a page, so only the cover resume is sent. A group already on top gets no
// message, and one found in no page leaves the stack empty.
void UIStack::DoBackTo(const UIGroup* group, bool destroy) {
    if (pages_.empty()) {
        eng::Log::Error(kBackToEmptyError);
        return;
    }
    bool uncovered = false;
    bool removedAny = false;
    bool lastPopped = false;
    while (pages_.back()->Groups.empty() || pages_.back()->Groups.back().get() != group) {
        UIPage& page = *pages_.back();
        RemoveLastGroup(page, destroy);
        removedAny = true;
        lastPopped = false;
        if (page.Groups.empty()) {
            pages_.pop_back();
            lastPopped = true;
            if (pages_.empty()) return;
            uncovered = true;
        }
    }
    if (uncovered) {
        SetPageActive(*pages_.back(), true);
        Send(*pages_.back(), Message::CoverRemoved);
    }
    if (removedAny && !lastPopped) Send(*pages_.back()->Groups.back(), Message::OverlayRemoved);
    UpdateCanvasOrder();
}

void UIStack::BuildGroup(UIGroup& group, const std::vector<std::string>& templates) {
    eng::Node* container = nullptr;
    if (CreateGroupObject) {
        container = &GetWorld().CreateNode("Group", &GetNode());
        StretchOverParent(*container);
        group.Container = container;
    }
    for (const std::string& name : templates) {
        eng::Node* object = Spawn(name);
        if (!object) continue;  // logged by the pool; the rest of the group still shows
        if (container) object->SetParent(container, false);
        if (CreateCanvasPerObject) EnsureOwnCanvas(*object);
        group.Items.push_back(UIItem{name, object, object, CollectReceivers<IUIStackBehaviour>(*object)});
    }
}

void UIStack::RemoveLastGroup(UIPage& page, bool destroy) {
    if (page.Groups.empty()) return;
    UIGroupRef group = page.Groups.back();
    page.Groups.pop_back();
    // The local reference keeps the group alive after the pop, and the objects are still in place
    // when they hear OnUIClose.
    Send(*group, Message::LeaveStack);
    for (UIItem& item : group->Items) Despawn(item.Instance.Get(), destroy);
    // Destroyed after the objects have been despawned, so those kept for reuse have already moved
    // out to the pool's node.
    if (group->Container) group->Container->Destroy();
}

void UIStack::SetPageActive(const UIPage& page, bool active) {
    for (const UIGroupRef& group : page.Groups)
        for (const UIItem& item : group->Items)
            if (item.Instance) item.Instance->SetActive(active);
}

// Numbers the visible objects from the bottom group up: with a base order of 100 and an offset of
// 20 they get 100, 120, 140. Skipped objects use up no number.
void UIStack::UpdateCanvasOrder() {
    if (!CreateCanvasPerObject) return;
    UIPage* top = TopPage();
    if (!top) return;
    const auto [layer, order] = SortingOf(ThisCanvas ? *ThisCanvas : GetNode());
    int k = 0;
    for (const UIGroupRef& group : top->Groups) {
        for (const UIItem& item : group->Items) {
            if (!item.Instance || !item.Instance->ActiveSelf() || !item.InstanceCanvas) continue;
            SetSortingOf(*item.InstanceCanvas, layer, order + CanvasSortOffset * k);
            ++k;
        }
    }
}

void UIStack::Send(const UIGroup& group, Message message, const UIArgs* args) {
    static const UIArgs kNoArgs;
    const UIArgs& a = args ? *args : kNoArgs;
    for (const UIItem& item : group.Items) {
        const auto& receivers = item.UiStackBehaviours;
        switch (message) {
            case Message::EnterStack:
                Deliver(receivers, "OnUIShow", [&](IUIStackBehaviour& b) {
                    b.OnUIShow(a);
                    b.OnUIShowArgs(a);
                });
                break;
            case Message::LeaveStack:
                Deliver(receivers, "OnUIClose", [](IUIStackBehaviour& b) { b.OnUIClose(); });
                break;
            case Message::BeenOverlaid:
                Deliver(receivers, "OnUIPause", [](IUIStackBehaviour& b) { b.OnUIPause(false); });
                break;
            case Message::OverlayRemoved:
                Deliver(receivers, "OnUIResume", [](IUIStackBehaviour& b) { b.OnUIResume(false); });
                break;
            case Message::BeenCovered:
                Deliver(receivers, "OnUIPause", [](IUIStackBehaviour& b) { b.OnUIPause(true); });
                break;
            case Message::CoverRemoved:
                Deliver(receivers, "OnUIResume", [](IUIStackBehaviour& b) { b.OnUIResume(true); });
                break;
        }
    }
}

void UIStack::Send(const UIPage& page, Message message) {
    const std::vector<UIGroupRef> groups = page.Groups;  // bottom group first
    for (const UIGroupRef& group : groups) Send(*group, message);
}

void UIStack::TearDown() {
    // Dropped first so that no waiting operation can run on the emptied stack.
    queued_.clear();
    for (auto& page : pages_)
        for (auto& group : page->Groups)
            if (group->Container) group->Container->Destroy();
    pages_.clear();
    Clean(true);
}

}  // namespace KaloUI
