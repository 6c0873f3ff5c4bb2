/*
 * Turns arrow, OK and Back key presses into focus moves, control presses and calls to Back
 * handlers. Update builds the scope (the topmost active layer, or the source's roots, narrowed by
 * their focus areas), lets Refresh bring the focus in line with it, and then reads the keys.
 * Controls, Focus, Move and Press build a scope of their own and refresh in the same order, since
 * the candidate list depends on which scroll area holds the focus. The focus and the layers are
 * kept as NodeRefs between frames and tested again before use.
 */
#include "engine/ui/UINavigation.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

constexpr SDL_Keycode kBack = SDLK_ESCAPE;
constexpr SDL_Keycode kOkKeys[] = {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SELECT};
constexpr std::pair<SDL_Keycode, NavDirection> kArrows[] = {{SDLK_LEFT, NavDirection::Left},
                                                            {SDLK_RIGHT, NavDirection::Right},
                                                            {SDLK_UP, NavDirection::Up},
                                                            {SDLK_DOWN, NavDirection::Down}};
// Below this the control counts as faded out.
constexpr float kVisibleAlpha = 0.05f;

// The first live behaviour of type T on the node (a kinded type is found by its bit, not by casting).
template <class T>
T* Live(const Node& node) {
    // A node without T's kind bit is turned away before the loop; types that declare no kind, such
    // as the interface IFocusArea, take the dynamic_cast on each behaviour instead.
    if constexpr (DeclaresBehaviourKind<T>)
        if (!node.HasKind<T>()) return nullptr;
    for (size_t i = 0; i < node.BehaviourCount(); ++i) {
        Behaviour* b = node.BehaviourAt(i);
        T* typed = nullptr;
        if constexpr (DeclaresBehaviourKind<T>)
            typed = (b->Kinds() & T::Kind()) ? static_cast<T*>(b) : nullptr;
        else
            typed = dynamic_cast<T*>(b);
        if (typed && b->IsActiveAndEnabled()) return typed;
    }
    return nullptr;
}

bool IsInside(const Node& node, const Node& root) {
    return &node == &root || node.IsChildOf(root);
}

// A control the keys can act on: an interactable button, toggle or input field that can be seen.
bool IsControl(const Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return false;
    bool control = false;
    if (auto* selectable = Live<UISelectable>(node)) control = selectable->IsInteractable();
    // On a node with both a selectable and a field, the field's answer replaces the selectable's.
    if (auto* field = Live<UIInputField>(node))
        control = field->Interactable() && UICanvasGroup::InteractableAt(node);
    if (!control || !UICanvasGroup::BlocksRaycastsAt(node)) return false;
    const RectTransform* rect = RectTransform::Of(node);
    if (!rect) return false;
    const IntRect bounds = rect->PixelBounds();
    // Both sides must exceed one pixel: a 1 by 40 rectangle, such as a collapsed panel leaves, is
    // no target for the arrows, while 2 by 2 is.
    return bounds.w > 1 && bounds.h > 1 && node.WorldColor().a > kVisibleAlpha;
}

NavRect ToNav(const IntRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

NavRect RectOf(const Node& node) {
    const RectTransform* rect = RectTransform::Of(node);
    return rect ? ToNav(rect->PixelBounds()) : NavRect{};
}

// The nearest in the direction among those `first` accepts, else among all.
template <class Accept>
std::optional<size_t> NavigateWithin(size_t at, const std::vector<NavRect>& rects, NavDirection direction,
                                     Accept first) {
    std::vector<NavRect> preferred;
    std::vector<size_t> index;
    // The start goes to the front of both lists, even when `first` rejects it, so that it has the
    // known position 0. With at = 2 and 1 and 3 accepted, index becomes {2, 1, 3}.
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i != at && !first(i)) continue;
        if (i == at)
            index.insert(index.begin(), i), preferred.insert(preferred.begin(), rects[i]);
        else
            index.push_back(i), preferred.push_back(rects[i]);
    }
    // The answer is a position in the shortened list and must be mapped back: with index {2, 1,
    // 3}, a result of 2 means rects[3].
    if (auto inside = Navigate(0, preferred, direction)) return index[*inside];
    return Navigate(at, rects, direction);
}

bool Overlaps(const NavRect& a, const NavRect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap, so a cell starting
    // exactly where the view ends counts as out of view.
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}

UIScrollRect* ScrollAreaOf(const Node& node) {
    // Starts at the parent, so a node that is itself a scroll area belongs to the area around it,
    // if there is one. With nested areas the innermost live one wins.
    for (const Node* n = node.Parent(); n; n = n->Parent())
        if (auto* scroll = Live<UIScrollRect>(*n)) return scroll;
    return nullptr;
}

NavRect ViewOf(const UIScrollRect& scroll) {
    const RectTransform* view = scroll.Viewport();
    return view ? ToNav(view->PixelBounds()) : RectOf(scroll.GetNode());
}

void CollectControls(Node& node, std::vector<Node*>& out) {
    // An inactive or dying node cuts off its whole branch. A node that is no control does not: its
    // children are still searched, parents listed before children.
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return;
    if (IsControl(node)) out.push_back(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectControls(*node.Child(i), out);
}

IBackHandler* BackHandlerIn(Node& node, Handle<Behaviour>& owner) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return nullptr;
    for (size_t i = 0; i < node.BehaviourCount(); ++i) {
        Behaviour* b = node.BehaviourAt(i);
        auto* handler = dynamic_cast<IBackHandler*>(b);
        if (!handler || !b->IsActiveAndEnabled()) continue;
        // Asking is also delivering: every handler met before the taker has already run its
        // OnBackPressed and returned false. The search must stop at the first true, or one press
        // would act twice.
        if (handler->OnBackPressed()) {
            owner = Handle<Behaviour>(b);
            return handler;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (IBackHandler* found = BackHandlerIn(*node.Child(i), owner)) return found;
    return nullptr;
}

}  // namespace

Input& UINavigation::GetInput() const {
    return ui_.GetInput();
}

void UINavigation::PushLayer(Node& root) {
    // Taking the root out first keeps it in the list once, and makes pushing it again move it to
    // the top.
    RemoveLayer(root);
    layers_.emplace_back(root);
}

void UINavigation::RemoveLayer(const Node& root) {
    // Entries whose node is gone are dropped on the same pass.
    std::erase_if(layers_, [&](const NodeRef& layer) { return !layer || layer.Get() == &root; });
}

UINavigation::Scope UINavigation::CurrentScope() {
    Scope scope;
    FillScope(scope);
    return scope;
}

void UINavigation::FillScope(Scope& scope) {
    scope.roots.clear();
    scope.areaParts.clear();
    scope.areas.clear();
    scope.preferred = nullptr;
    scope.key = {};
    std::erase_if(layers_, [](const NodeRef& layer) { return !layer || layer->IsDestroying(); });
    // From the top down, the first active layer becomes the sole root. A pushed layer that is
    // inactive is passed over and does not block those below it or the source.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        if ((*it)->ActiveInHierarchy()) {
            scope.roots.push_back(it->Get());
            break;
        }
    }
    if (scope.roots.empty() && source_) {
        sourceRoots_.clear();
        source_(sourceRoots_);
        for (Node* root : sourceRoots_)
            if (root && root->ActiveInHierarchy() && !root->IsDestroying()) scope.roots.push_back(root);
    }
    for (Node* root : scope.roots) {
        auto* area = Live<IFocusArea>(*root);
        if (!area) {
            scope.areaParts.push_back(root);
            continue;
        }
        scope.areas.push_back(area);
        // An area that returns no roots adds no parts, so the arrows find no controls there; its
        // root stays in scope.roots and still gets Back.
        for (Node* part : area->FocusRoots())
            if (part && part->ActiveInHierarchy()) scope.areaParts.push_back(part);
        // Roots run topmost last, so the topmost area that names a default focus overrides the
        // ones beneath it.
        if (Node* preferred = area->DefaultFocus()) scope.preferred = preferred;
    }
    // The last part stands for the scope's identity. When an area switches to another last part,
    // Refresh treats that as a new scope with its own remembered focus; with no parts the key
    // stays empty.
    if (!scope.areaParts.empty()) scope.key = scope.areaParts.back();
}

std::vector<Node*> UINavigation::ControlsOf(const Scope& scope, const Node* from) const {
    std::vector<Node*> all;
    for (Node* part : scope.areaParts) CollectControls(*part, all);
    // A null `from` means the focus comes from outside any list, so every list's cells must then
    // be in view to count.
    const UIScrollRect* fromArea = from ? ScrollAreaOf(*from) : nullptr;
    std::vector<Node*> controls;
    for (Node* node : all) {
        const NavRect rect = RectOf(*node);
        const UIScrollRect* area = ScrollAreaOf(*node);
        // Cells of the list the focus is in may lie out of view: moving to one scrolls it in.
        if (area && area == fromArea) {
            controls.push_back(node);
            continue;
        }
        if (area && !Overlaps(rect, ViewOf(*area))) continue;
        // Off the screen (sliding in, say); only under a fitted canvas are rectangles in window pixels.
        const Canvas* canvas = Canvas::RootOf(*node);
        const Vec2 screen = canvas ? canvas->ScreenSize() : Vec2{};
        // A canvas with no screen size skips this test, and its controls stay in.
        if (screen.x > 0 && !Overlaps(rect, NavRect{0, 0, screen.x, screen.y})) continue;
        controls.push_back(node);
    }
    return controls;
}

std::vector<Node*> UINavigation::Controls() {
    const Scope scope = CurrentScope();
    Refresh(scope);
    return ControlsOf(scope, Current());
}

std::vector<Node*> UINavigation::AllControls() {
    const Scope scope = CurrentScope();
    Refresh(scope);
    std::vector<Node*> controls = ControlsOf(scope, Current());
    std::vector<Node*> all;
    for (Node* part : scope.areaParts) CollectControls(*part, all);
    // Only cells of scroll areas are added back; a control left out for being off the screen,
    // outside any list, stays out.
    for (Node* node : all)
        if (ScrollAreaOf(*node) && std::find(controls.begin(), controls.end(), node) == controls.end())
            controls.push_back(node);
    return controls;
}

bool UINavigation::KeepsDirection(NavDirection direction) {
    for (const auto& [key, d] : kArrows)
        if (d == direction) return Keeps(CurrentScope(), key);
    return false;
}

bool UINavigation::WalksAsList(NavDirection direction) {
    const bool vertical = direction == NavDirection::Up || direction == NavDirection::Down;
    // Both arrows of the other pair must be kept: a screen that keeps Left alone leaves Up and
    // Down moving by position.
    return vertical ? KeepsDirection(NavDirection::Left) && KeepsDirection(NavDirection::Right)
                    : KeepsDirection(NavDirection::Up) && KeepsDirection(NavDirection::Down);
}

Node* UINavigation::Current() const {
    Node* node = current_.Get();
    // Tested on each call, so a focused control that gets disabled or hidden reads as no focus at
    // once, before Refresh picks another.
    return node && IsControl(*node) ? node : nullptr;
}

bool UINavigation::Focus(Node& node) {
    const Scope scope = CurrentScope();
    // Must run before the focus changes: in a scope that has just opened, it first stores the old
    // focus under the old key. Without it, the new node would be remembered for the scope just
    // left.
    Refresh(scope);
    const std::vector<Node*> controls = ControlsOf(scope, Current());
    if (std::find(controls.begin(), controls.end(), &node) == controls.end()) {
        // A cell out of view in the focused list still counts.
        std::vector<Node*> all;
        for (Node* part : scope.areaParts) CollectControls(*part, all);
        if (std::find(all.begin(), all.end(), &node) == all.end()) return false;
    }
    FocusNode(&node);
    return true;
}

void UINavigation::FocusNode(Node* node) {
    current_ = NodeRef(node);
    if (!node) return;
    // Only the nearest scroll area is moved. The layout is applied right away so that rectangles
    // read later in the frame match the new scroll position.
    if (UIScrollRect* scroll = ScrollAreaOf(*node)) {
        scroll->StopMovement();
        scroll->ScrollToChild(*node);
        ApplyLayoutTree(scroll->GetNode());
    }
}

void UINavigation::Refresh(const Scope& scope) {
    const bool changed = scope.key.Get() != scopeKey_.Get();
    // With the scope unchanged, the focus stays while it is still a control inside one of the
    // parts; otherwise a new one is chosen below.
    if (!changed && Current()) {
        bool inside = false;
        for (Node* part : scope.areaParts) inside = inside || IsInside(*current_, *part);
        if (inside) return;
    }
    if (changed) {
        if (scopeKey_ && current_) {
            // Removing the old entry for this key first keeps one entry per scope. If a dialog B
            // opens over menu A, {A, its focus} is stored here, and closing B makes A the key
            // again and finds it.
            std::erase_if(memory_, [&](const Memory& m) { return !m.key || m.key.Get() == scopeKey_.Get(); });
            memory_.push_back({scopeKey_, current_});
        }
        scopeKey_ = scope.key;
    }
    current_ = nullptr;
    if (!scope.key) return;
    // Null, because the scope is being entered from outside: a remembered cell that is now
    // scrolled out of view is not among these and is passed over.
    const std::vector<Node*> controls = ControlsOf(scope, nullptr);
    if (controls.empty()) return;
    auto isControl = [&](const Node* node) {
        return node && std::find(controls.begin(), controls.end(), node) != controls.end();
    };
    for (const Memory& m : memory_) {
        if (m.key.Get() == scope.key.Get() && isControl(m.focus.Get())) {
            FocusNode(m.focus.Get());
            return;
        }
    }
    if (scope.preferred) {
        for (Node* node : controls) {
            // The preferred node may be a container; the first control at or below it in tree
            // order gets the focus.
            if (IsInside(*node, *scope.preferred)) {
                FocusNode(node);
                return;
            }
        }
    }
    std::vector<NavRect> rects;
    for (Node* node : controls) rects.push_back(RectOf(*node));
    FocusNode(controls[ReadingOrder(rects).front()]);
}

bool UINavigation::Keeps(const Scope& scope, SDL_Keycode key) const {
    return std::any_of(scope.areas.begin(), scope.areas.end(),
                       [&](const IFocusArea* a) { return a->KeepsKey(key); });
}

bool UINavigation::Move(NavDirection direction) {
    const Scope scope = CurrentScope();
    Refresh(scope);
    Node* from = Current();
    if (!from) return false;
    const std::vector<Node*> controls = ControlsOf(scope, from);
    std::vector<NavRect> rects;
    size_t at = controls.size();
    for (size_t i = 0; i < controls.size(); ++i) {
        rects.push_back(RectOf(*controls[i]));
        if (controls[i] == from) at = i;
    }
    // The focused control can be missing from the candidates, for instance when it lies off the
    // screen outside any list; there is then no rectangle to move from.
    if (at == controls.size()) return false;
    const bool forward = direction == NavDirection::Down || direction == NavDirection::Right;
    std::optional<size_t> next;
    if (WalksAsList(direction)) {
        // A screen that keeps the other pair of arrows: these two walk every control as a list, end to end.
        next = ReadingNeighbour(at, rects, forward);
    } else if (const UIScrollRect* list = ScrollAreaOf(*from)) {
        // Inside a list the arrows go on through its cells (scrolling them in), and leave it at its end.
        next = NavigateWithin(at, rects, direction,
                              [&](size_t i) { return ScrollAreaOf(*controls[i]) == list; });
    } else {
        next = Navigate(at, rects, direction);
    }
    if (!next || *next == at) return false;
    FocusNode(controls[*next]);
    return true;
}

bool UINavigation::Press() {
    Refresh(CurrentScope());
    Node* node = Current();
    if (!node) return false;
    if (auto* selectable = Live<UISelectable>(*node)) return selectable->Submit();
    if (auto* field = Live<UIInputField>(*node)) {
        field->Focus();
        return true;
    }
    return false;
}

bool UINavigation::RouteBack(const Scope& scope) {
    // Cleared before the search, so a press that nobody takes cannot send its release to the
    // previous owner.
    backOwner_.Reset();
    for (auto it = scope.roots.rbegin(); it != scope.roots.rend(); ++it)
        if (BackHandlerIn(**it, backOwner_)) return true;
    return false;
}

void UINavigation::Update() {
    Input& input = GetInput();
    // Filled in place: its lists keep their storage from frame to frame.
    FillScope(frameScope_);
    const Scope& scope = frameScope_;
    Refresh(scope);

    // Handled ahead of the typing check below, so Back works while a field takes text.
    if (input.Consume(kBack)) {
        if (!RouteBack(scope) && unhandledBack_) unhandledBack_();
    }
    if (input.KeyUp(kBack) && backOwner_) {
        Behaviour* owner = backOwner_.Get();
        // Cleared before the call, so the owner hears one release per press. A handler destroyed
        // in between leaves the handle empty and hears none.
        backOwner_.Reset();
        if (auto* handler = dynamic_cast<IBackHandler*>(owner)) handler->OnBackReleased();
    }

    // Typing into a field: the keys are the field's.
    if (ui_.Focused() || !Current()) return;
    for (const auto& [key, direction] : kArrows) {
        if (!input.KeyDown(key) || Keeps(scope, key)) continue;
        input.Consume(key);
        // The arrow that reveals the frame is used up without moving. If two arrows go down in one
        // frame, the first in kArrows order shows it and the second moves.
        if (!frameShown_) {
            frameShown_ = true;
            continue;
        }
        Move(direction);
    }
    for (SDL_Keycode key : kOkKeys) {
        if (!input.KeyDown(key) || Keeps(scope, key)) continue;
        input.Consume(key);
        frameShown_ = true;
        Press();
    }
}

void UINavigation::PointerPressed(Node* hit) {
    frameShown_ = false;
    // Climbs from what was hit, such as a label, to the control holding it. The focus is set
    // directly, not through FocusNode, so a list does not scroll under the pointer; a control
    // outside the scope is replaced at the next Refresh.
    for (Node* n = hit; n; n = n->Parent()) {
        if (IsControl(*n)) {
            current_ = NodeRef(n);
            return;
        }
    }
}

}  // namespace eng
