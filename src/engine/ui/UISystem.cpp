/*
 * Runs the UI of a world each frame: layout first, then pointer, wheel and navigation, so that hit
 * tests see current rectangles. A hit test finds the topmost graphic, and a walk up from its node
 * finds the behaviour that handles the press, drag or wheel. What a touch started is kept in
 * press_ from its first frame to its last, with handles beside the raw handler pointers because an
 * owner can go away in between. Keyboard focus and the text localizer are held here as well.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIScrollRect.h"

namespace eng {
namespace {

// The handler pointer cannot tell whether its object still lives, so the owner's handle travels
// with it and is checked before later use.
struct Found {
    Handle<Behaviour> owner;
    PointerHandler* handler = nullptr;
};

// The nearest live behaviour at or above `node` that takes presses (or drags).
Found FindHandler(Node* node, bool (PointerHandler::*handles)() const) {
    // A disabled behaviour is passed over and the walk goes on upwards, so a handler further up
    // can take the event. A control that is merely not interactable still takes it, as
    // UISelectable answers HandlesPress with true regardless. A null node gives an empty result.
    for (Node* n = node; n; n = n->Parent()) {
        for (size_t i = 0; i < n->BehaviourCount(); ++i) {
            Behaviour* b = n->BehaviourAt(i);
            auto* handler = dynamic_cast<PointerHandler*>(b);
            if (!handler || !b->IsActiveAndEnabled()) continue;
            if ((handler->*handles)()) return {Handle<Behaviour>(b), handler};
        }
    }
    return {};
}

Found FindHandler(Node* node, bool drag) {
    return FindHandler(node, drag ? &PointerHandler::HandlesDrag : &PointerHandler::HandlesPress);
}

bool Alive(const Handle<Behaviour>& owner) {
    return owner && owner->IsActiveAndEnabled();
}

}  // namespace

UISystem::UISystem(World& world, Input& input, Screen& screen)
    : world_(world), input_(input), screen_(screen) {
    world_.WatchLayoutKinds(RectTransform::Kind() | UIGridLayout::Kind() | Canvas::Kind());
    world_.SetService<UISystem>(this);
    world_.SetService<DrawPreparer>(this);
}

UISystem::~UISystem() {
    // Clears the entry only while it still points here, so a system registered later for the same
    // world keeps its place.
    if (world_.Service<UISystem>() == this) world_.SetService<UISystem>(nullptr);
    if (world_.Service<DrawPreparer>() == this) world_.SetService<DrawPreparer>(nullptr);
}

UISystem* UISystem::Of(const World& world) {
    return world.Service<UISystem>();
}

void UISystem::AddCanvas(Canvas& canvas) {
    Handle<Canvas> handle(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), handle) == canvases_.end()) canvases_.push_back(handle);
    world_.MarkLayoutChanged();
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    Handle<Canvas> handle(canvas);
    std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return !c || c == handle; });
}

void UISystem::Update() {
    RefreshLayout();
    ProcessPointer();
    ProcessWheel();
    navigation_.Update();
}

void UISystem::RefreshLayout() {
    const std::pair<int, int> screen{screen_.Width(), screen_.Height()};
    // Both must match to skip the pass: a resize alone leaves the layout generation as it was.
    if (world_.LayoutGeneration() == laidOutGeneration_ && screen == laidOutScreen_) return;
    // Taken before the pass: a change the pass itself makes brings another pass.
    laidOutGeneration_ = world_.LayoutGeneration();
    laidOutScreen_ = screen;
    std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
    // Goes by index and rereads the size, so a canvas added during the pass, which may reallocate
    // the vector, does not break the loop.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i].Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        canvas->Fit(screen.first, screen.second);
        ApplyLayoutTree(canvas->GetNode());
    }
}

Node* UISystem::Raycast(Vec2 windowPoint) {
    auto items = world_.CollectDrawList();
    // The draw list runs from back to front, so walking it in reverse meets the topmost graphic
    // first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Node& node = *it->node;
        if (!node.HasKind<UIGraphic>()) continue;
        for (size_t i = 0; i < node.BehaviourCount(); ++i) {
            Behaviour* b = node.BehaviourAt(i);
            // This kind check is what makes the static_cast below valid, as a node can carry
            // behaviours that are not graphics.
            if (!(b->Kinds() & UIGraphic::Kind())) continue;
            auto* graphic = static_cast<UIGraphic*>(b);
            if (!graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) continue;
            // The test is against the whole rectangle, so transparent parts of a picture count as
            // hit. A graphic that fails this or the next test does not block, and the search goes
            // on to what lies behind.
            if (!graphic->Rect().ContainsWorldPoint(windowPoint)) continue;
            if (!UIRectMask::PointVisible(node, windowPoint) || !UICanvasGroup::BlocksRaycastsAt(node))
                continue;
            return &node;
        }
    }
    return nullptr;
}

bool UISystem::IsOver(Vec2 windowPoint, const Node& node) {
    Node* hit = Raycast(windowPoint);
    return hit && (hit == &node || hit->IsChildOf(node));
}

Behaviour* UISystem::ControlAt(Vec2 windowPoint) {
    return FindHandler(Raycast(windowPoint), false).owner.Get();
}

void UISystem::SetLocalizer(Localizer localizer) {
    localizer_ = std::move(localizer);
    // Raises the generation number, by which a holder of localized text can tell that its copy is
    // out of date.
    Relocalize();
}

std::string UISystem::Localize(std::string_view key) const {
    if (!localizer_) return std::string(key);
    try {
        // A localizer that throws a std::exception costs one text, which shows its key, and not
        // the frame.
        return localizer_(key);
    } catch (const std::exception& e) {
        Log::Exception("localizing " + std::string(key), e);
        return std::string(key);
    }
}

UIInputField* UISystem::Focused() const {
    UIInputField* field = focus_.Get();
    // A field that was disabled keeps its place in focus_ but is not reported, so it counts as
    // focused again once enabled.
    return field && field->IsActiveAndEnabled() ? field : nullptr;
}

void UISystem::SetFocus(UIInputField* field) {
    UIInputField* old = focus_.Get();
    if (old == field) return;
    // Set before the two notifications, so a callback that asks for the focus already sees the new
    // field.
    focus_ = Handle<UIInputField>(field);
    if (old) old->FocusChanged(false);
    if (field) field->FocusChanged(true);
}

void UISystem::CancelPress() {
    PointerEvent event{press_.lastPosition, press_.pressPosition, {}, {}};
    if (press_.dragging && Alive(press_.dragOwner)) press_.drag->OnEndDrag(event);
    if (Alive(press_.pressOwner)) press_.press->OnPointerUp(event);
    press_ = {};
}

void UISystem::ProcessWheel() {
    const Vec2 notches = input_.Wheel();
    if (notches.x == 0 && notches.y == 0) return;
    // The nearest handler takes the whole turn. An inner scroll area at its end does not pass the
    // wheel on to an outer one.
    if (Found wheel = FindHandler(Raycast(input_.WheelAt()), &PointerHandler::HandlesWheel); wheel.handler)
        wheel.handler->OnWheel(notches);
}

void UISystem::ProcessPointer() {
    const Touch& touch = input_.FirstTouch();
    if (touch.phase == TouchPhase::Began) {
        if (press_.active) CancelPress();
        Node* hit = Raycast(touch.window);
        // Press and drag are looked up separately from the same hit: for a button in a scroll area
        // the press goes to the button and the drag to the area.
        Found press = FindHandler(hit, false);
        Found drag = FindHandler(hit, true);
        if (UIInputField* focused = Focused(); focused && press.owner.Get() != focused) SetFocus(nullptr);
        navigation_.PointerPressed(press.owner ? &press.owner->GetNode() : nullptr);
        press_ = {press.owner, press.handler, drag.owner,   drag.handler, false,
                  true,        touch.window,  touch.window, true};
        if (press.handler) press.handler->OnPointerDown({touch.window, touch.window, {}, NodeRef(hit)});
        return;
    }
    if (!press_.active) return;
    // A touch that is simply gone counts as ended too, so a press cannot stay open when no Ended
    // phase was seen.
    bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::None;
    PointerEvent event{touch.window, press_.pressPosition, touch.window - press_.lastPosition, {}};
    // An owner destroyed or disabled since the last frame gets no more events. Clearing the
    // pointer here lets the code below test just the pointer.
    if (!Alive(press_.dragOwner)) press_.drag = nullptr;
    if (!Alive(press_.pressOwner)) press_.press = nullptr;

    // Distance is measured from where the press began, so slow movement adds up. At the default
    // threshold of 10, an offset of (6, 8) starts a drag and (6, 7) does not.
    if (press_.drag && !press_.dragging && (touch.window - press_.pressPosition).Length() >= dragThreshold) {
        press_.dragging = true;
        press_.drag->OnBeginDrag(event);
        // The scroll area takes the pointer from a control inside it: that press ends without a click.
        if (press_.press && press_.pressOwner.Get() != press_.dragOwner.Get()) {
            press_.press->OnPointerUp(event);
            press_.press = nullptr;
        }
        // Applies also when one behaviour handles both press and drag: it keeps its press but gets
        // no click.
        press_.eligibleForClick = false;
    }
    // The frame that begins the drag also delivers its movement. A finger at rest sends nothing.
    if (press_.dragging && press_.drag && (event.delta.x != 0 || event.delta.y != 0))
        press_.drag->OnDrag(event);
    press_.lastPosition = touch.window;
    if (!ended) return;

    if (press_.dragging && press_.drag) press_.drag->OnEndDrag(event);
    if (press_.press) {
        // Hit-tested before OnPointerUp, so changes made by the release do not affect what the
        // finger was over.
        Node* hit = Raycast(touch.window);
        event.hit = NodeRef(hit);
        PointerHandler* handler = press_.press;
        Handle<Behaviour> owner = press_.pressOwner;
        handler->OnPointerUp(event);
        Found release = FindHandler(hit, false);
        // Owners are compared, not nodes, so pressing a button's label and releasing on its
        // background is a click. The owner is checked again because OnPointerUp may have disabled
        // or destroyed it.
        if (press_.eligibleForClick && release.owner.Get() == owner.Get() && Alive(owner))
            handler->OnPointerClick(event);
    }
    press_ = {};
}

}  // namespace eng
