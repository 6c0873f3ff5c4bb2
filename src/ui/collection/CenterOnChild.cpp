/*
 * Works out the content positions that centre each cell of a horizontal carousel, then moves the
 * content between them. InitChild must run first, after the cells exist, since it fills
 * _childrenPos and _container, which the rest relies on; with no stops, Init, the arrows and the
 * end of a drag move nothing. Arrow clicks and drag ends only set _targetPos and _centering, and
 * Update does the gliding; Init alone jumps there directly. Stop i belongs to active child i + 1,
 * because the first active child is a spacer.
 */
#include "ui/collection/CenterOnChild.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

namespace {

// The layout pass starts at the topmost ancestor, since the sizes of the scroll area can depend on
// any parent above it.
eng::Node& TopOf(eng::Node& node) {
    eng::Node* top = &node;
    while (top->Parent()) top = top->Parent();
    return *top;
}

// The x of a child's rectangle centre in its parent's local units.
float CentreX(const eng::Node& child) {
    const eng::RectTransform* rect = eng::RectTransform::Of(child);
    // The local position is that of the pivot, so the rectangle's centre offset is added: a cell
    // 200 wide with its pivot on the left edge at x 50 has its centre at 150.
    return child.LocalPosition().x + (rect ? rect->Rect().Center().x : 0);
}

std::vector<eng::Node*> ActiveChildren(const eng::Node& node) {
    std::vector<eng::Node*> children;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->ActiveSelf()) children.push_back(node.Child(i));
    return children;
}

}  // namespace

float CenterOnChild::ContentX() const {
    return _container ? _container->AnchoredPosition().x : 0;
}

void CenterOnChild::SetContentX(float x) {
    if (!_container) return;
    _container->SetAnchoredPosition({x, _container->AnchoredPosition().y});
}

// Old stops and any glide are dropped before the lookups, so a failed call leaves no stops behind.
// Call it again whenever the number or size of the cells changes.
void CenterOnChild::InitChild() {
    _childrenPos.clear();
    _centering = false;
    eng::UIScrollRect* scroll = GetNode().GetBehaviour<eng::UIScrollRect>();
    if (!scroll) {
        eng::Log::Error("CenterOnChild: No ScrollRect");
        return;
    }
    _scrollView = scroll;
    eng::RectTransform* content = scroll->Content();
    eng::UIGridLayout* grid = content ? content->GetNode().GetBehaviour<eng::UIGridLayout>() : nullptr;
    if (!grid) {
        eng::Log::Error("CenterOnChild: No GridLayoutGroup on the ScrollRect's content");
        return;
    }
    _container = content;
    // The carousel takes the drags itself and moves the content through the scroll area, which must not
    // hear them first (nor fling or clamp on its own: snapping replaces that).
    scroll->inertia = false;
    scroll->StopMovement();
    scroll->SetEnabled(false);
    // The rectangles and positions read below are only right once the layout has been applied.
    eng::ApplyLayoutTree(TopOf(GetNode()));
    eng::Node& contentNode = content->GetNode();
    const std::vector<eng::Node*> children = ActiveChildren(contentNode);
    // Two of the children are spacers, so fewer than three means there is no cell to centre.
    if (children.size() < 3) return;
    const eng::RectTransform* viewport = scroll->Viewport();
    const float viewCentre = viewport ? viewport->Rect().Center().x : 0;
    // The content moves inside the viewport: centring a cell moves it by the gap to the view's centre.
    const float firstCell = contentNode.LocalPosition().x + CentreX(*children[1]);
    // Only the gap between the two centres is added to the anchored x, so the stops are in the
    // units SetContentX writes. With the content at 0, the view's centre at 0 and the first cell
    // at 300, the first stop is -300; a step of 220 puts the next ones at -520 and -740.
    const float first = ContentX() + (viewCentre - firstCell);
    const float step = grid->cellSize.x + grid->spacing.x;
    // The + 2 leaves out both spacers: five active children give three stops, i from 0 to 2.
    for (size_t i = 0; i + 2 < children.size(); ++i)
        _childrenPos.push_back(first - step * static_cast<float>(i));
}

void CenterOnChild::Init() {
    centerIndex = CommonDefine::SelectedSkinID();
    if (!IsStop(centerIndex)) {
        if (!_childrenPos.empty())
            eng::Log::Warning("CenterOnChild: selected skin " + std::to_string(centerIndex) +
                              " has no cell; centring the first");
        centerIndex = 0;
    }
    // Index 0 fails as well when there are no stops, and then the content stays where it is.
    if (!IsStop(centerIndex)) return;
    _targetPos = _childrenPos[centerIndex];
    _centering = false;
    SetContentX(_targetPos);
}

void CenterOnChild::MoveGrid(int index) {
    // The index is stored even if it has no stop; the content and the current target are left
    // alone in that case.
    centerIndex = index;
    if (!IsStop(index)) return;
    _targetPos = _childrenPos[index];
    _centering = true;
}

void CenterOnChild::OnNextClick() {
    if (_centering) {
        eng::Log::Info("还在滑动中");
        return;
    }
    if (IsStop(centerIndex + 1)) MoveGrid(centerIndex + 1);
}

void CenterOnChild::OnPreveClick() {
    if (_centering) {
        eng::Log::Info("还在滑动中");
        return;
    }
    if (centerIndex > 0) MoveGrid(centerIndex - 1);
}

float CenterOnChild::FindClosestPos(float currentPos) {
    if (_childrenPos.empty()) return currentPos;
    int best = 0;
    for (int i = 1; i < static_cast<int>(_childrenPos.size()); ++i)
        if (std::abs(_childrenPos[i] - currentPos) < std::abs(_childrenPos[best] - currentPos)) best = i;
    centerIndex = best;
    if (_container && onCenter) {
        const std::vector<eng::Node*> children = ActiveChildren(_container->GetNode());
        // The + 1 skips the leading spacer. The children are collected afresh, so the bound guards
        // against cells switched off since InitChild.
        if (static_cast<size_t>(best) + 1 < children.size())
            onCenter(*children[static_cast<size_t>(best) + 1]);
    }
    return _childrenPos[best];
}

void CenterOnChild::OnBeginDrag(const eng::PointerEvent& event) {
    _centering = false;
    if (_scrollView) _scrollView->OnBeginDrag(event);
}

void CenterOnChild::OnDrag(const eng::PointerEvent& event) {
    _centering = false;
    if (_scrollView) _scrollView->OnDrag(event);
}

void CenterOnChild::OnEndDrag(const eng::PointerEvent& event) {
    if (_scrollView) {
        _scrollView->OnEndDrag(event);
        // Any speed left from the drag is cancelled, so that only Update moves the content from
        // here on.
        _scrollView->StopMovement();
    }
    if (_childrenPos.empty()) return;
    _targetPos = FindClosestPos(ContentX());
    _centering = true;
}

void CenterOnChild::Update() {
    if (!_centering || !_container) return;
    // At centerSpeed 9 and a frame of 1/60 s, t is 0.15, so a distance of 100 shrinks to 85. The
    // clamp to 1 keeps a frame longer than 1/9 s from overshooting the target. Unscaled time keeps
    // the glide independent of the game's time scale.
    const float t =
        std::clamp(centerSpeed * static_cast<float>(GetWorld().GetClock().UnscaledDeltaTime()), 0.f, 1.f);
    const float x = ContentX();
    float next = x + (_targetPos - x) * t;
    // Closing a share of the distance never quite arrives, so the last bit is jumped; otherwise
    // _centering would stay set and the arrows would keep refusing clicks.
    if (std::abs(next - _targetPos) < kStopDistance) {
        next = _targetPos;
        _centering = false;
    }
    SetContentX(next);
}

}  // namespace GameClient
