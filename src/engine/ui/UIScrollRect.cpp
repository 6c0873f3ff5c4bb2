/*
 * Moves a content rectangle inside a viewport by drag, fling, wheel or direct request, and
 * separately sets out child nodes in a grid. Scrolling measures both rectangles in the viewport's
 * local units, works out a correction there, and converts it to the units of the content's parent
 * before writing the anchored position. Drags build up a velocity that the late frame step spends
 * once the finger has lifted. Y grows upwards throughout, so the top edge of a rectangle is y + h.
 */
#include "engine/ui/UIScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// Takes all four corners, since under a rotation any of them can be the extreme one. The result is
// the axis-aligned box around them in the target space.
LocalRect BoundsOf(const RectTransform& rect, const Affine2D& toView) {
    auto corners = rect.WorldCorners();
    Vec2 first = toView.Apply(corners[0]);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const Vec2& corner : corners) {
        Vec2 p = toView.Apply(corner);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void UIScrollRect::SetContent(RectTransform* content) {
    content_ = Handle<RectTransform>(content);
}

void UIScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = Handle<RectTransform>(viewport);
}

RectTransform* UIScrollRect::Viewport() const {
    if (RectTransform* viewport = viewport_.Get()) return viewport;
    return RectTransform::Of(GetNode());
}

LocalRect UIScrollRect::ViewBounds() const {
    RectTransform* viewport = Viewport();
    return viewport ? viewport->Rect() : LocalRect{};
}

LocalRect UIScrollRect::ContentBounds() const {
    RectTransform* viewport = Viewport();
    RectTransform* content = content_.Get();
    if (!viewport || !content) return {};
    // Going through the viewport's inverse matrix cancels any scale the two share, so content and
    // view sizes can be compared directly.
    return BoundsOf(*content, viewport->GetNode().WorldMatrix().Inverse());
}

// The move (in viewport units) that brings the content back inside its limits.
Vec2 UIScrollRect::ClampOffset(Vec2) const {
    // Per axis: content that fits is pinned to the left or top edge, and larger content is pushed
    // back only when a gap shows at one end. With a view of 0 to 100 and content 300 wide, c.x =
    // 20 gives -20, c.x = -250 (right end at 50) gives +50, and c.x = -120 gives 0.
    LocalRect c = ContentBounds(), v = ViewBounds();
    Vec2 d;
    if (horizontal) {
        if (c.w <= v.w)
            d.x = v.x - c.x;
        else if (c.x > v.x)
            d.x = v.x - c.x;
        else if (c.x + c.w < v.x + v.w)
            d.x = v.x + v.w - (c.x + c.w);
    }
    if (vertical) {
        float ctop = c.y + c.h, vtop = v.y + v.h;
        if (c.h <= v.h)
            d.y = vtop - ctop;
        else if (ctop < vtop)
            d.y = vtop - ctop;
        else if (c.y > v.y)
            d.y = v.y - c.y;
    }
    return d;
}

// A move in viewport units as a change of the content's anchored position (its parent's units).
Vec2 UIScrollRect::ViewToContentParent(Vec2 d) const {
    RectTransform* viewport = Viewport();
    RectTransform* content = content_.Get();
    if (!viewport || !content) return d;
    // ApplyVector is used on both matrices because this is a displacement, which translation must
    // not affect.
    Vec2 world = viewport->GetNode().WorldMatrix().ApplyVector(d);
    Node* parent = content->GetNode().Parent();
    return parent ? parent->WorldMatrix().Inverse().ApplyVector(world) : world;
}

Vec2 UIScrollRect::LocalDelta(Vec2 windowDelta) const {
    RectTransform* content = content_.Get();
    Node* parent = content ? content->GetNode().Parent() : nullptr;
    Vec2 d = parent ? parent->WorldMatrix().Inverse().ApplyVector(windowDelta) : windowDelta;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    return d;
}

void UIScrollRect::MoveContentBy(Vec2 viewDelta) {
    RectTransform* content = content_.Get();
    // A zero move returns before the setter, so clamping content that is already within its limits
    // writes nothing.
    if (!content || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + ViewToContentParent(viewDelta));
}

void UIScrollRect::Clamp() {
    MoveContentBy(ClampOffset({}));
}

Vec2 UIScrollRect::NormalizedPosition() const {
    LocalRect c = ContentBounds(), v = ViewBounds();
    // An axis on which the content fits has no range to divide by, so it keeps its start value: 0
    // for x, 1 for y.
    Vec2 n{0, 1};
    if (c.w > v.w) n.x = std::clamp((v.x - c.x) / (c.w - v.w), 0.f, 1.f);
    if (c.h > v.h) n.y = std::clamp(1 - ((c.y + c.h) - (v.y + v.h)) / (c.h - v.h), 0.f, 1.f);
    return n;
}

void UIScrollRect::SetNormalizedPosition(Vec2 position) {
    LocalRect c = ContentBounds(), v = ViewBounds();
    Vec2 d;
    // Inverse of NormalizedPosition. With a view from 0 to 100 and content 300 high, y = 0.25 puts
    // the content's top at 100 + 0.75 * 200 = 250, and y = 1 lines up the two tops.
    if (horizontal && c.w > v.w) d.x = (v.x - std::clamp(position.x, 0.f, 1.f) * (c.w - v.w)) - c.x;
    if (vertical && c.h > v.h)
        d.y = (v.y + v.h + (1 - std::clamp(position.y, 0.f, 1.f)) * (c.h - v.h)) - (c.y + c.h);
    MoveContentBy(d);
    Clamp();
    velocity_ = {};
}

void UIScrollRect::ScrollToChild(const Node& child) {
    RectTransform* rect = RectTransform::Of(child);
    RectTransform* viewport = Viewport();
    if (!rect || !viewport || !content_) return;
    LocalRect b = BoundsOf(*rect, viewport->GetNode().WorldMatrix().Inverse()), v = ViewBounds();
    // Zero stays zero for a child already in view. With a view from 0 to 100, a child spanning -30
    // to 20 gives d.y = 30, just enough to bring its bottom edge in.
    Vec2 d;
    if (horizontal) {
        if (b.x < v.x)
            d.x = v.x - b.x;
        else if (b.x + b.w > v.x + v.w)
            d.x = v.x + v.w - (b.x + b.w);
    }
    if (vertical) {
        if (b.y + b.h > v.y + v.h)
            d.y = v.y + v.h - (b.y + b.h);
        else if (b.y < v.y)
            d.y = v.y - b.y;
    }
    MoveContentBy(d);
    Clamp();
    // A fling still running would carry the content away from the requested place on the next
    // LateUpdate.
    velocity_ = {};
}

void UIScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {};
}

void UIScrollRect::OnDrag(const PointerEvent& event) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vec2 d = LocalDelta(event.delta);
    content->SetAnchoredPosition(content->AnchoredPosition() + d);
    // The limits are measured from the position just set, so the clamp has to follow the move.
    Clamp();
    float dt = GetWorld().GetClock().UnscaledDeltaTime();
    if (dt > 0) {
        // Smoothed, so one uneven frame does not decide the fling.
        Vec2 instant = d * (1 / dt);
        // The weight grows with frame time: a 0.02 s frame blends in 20% of the new speed, and
        // from 0.1 s on the new speed replaces the old one. The speed comes from the finger's
        // movement, before clamping.
        float k = std::min(1.f, dt * 10);
        velocity_ = velocity_ + (instant - velocity_) * k;
    }
}

void UIScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    // Without inertia the speed gathered during the drag is dropped here, which leaves LateUpdate
    // nothing to do.
    if (!inertia) velocity_ = {};
}

void UIScrollRect::OnWheel(Vec2 notches) {
    RectTransform* viewport = Viewport();
    if (!viewport || !content_ || dragging_) return;
    // An area that scrolls one way only takes either wheel axis for that way.
    const float along = notches.y != 0 ? notches.y : notches.x;
    const LocalRect view = ViewBounds();
    // With both axes enabled the vertical one takes the wheel. One notch on a view 500 high gives
    // a step of 500 * 0.2 = 100 units.
    const Vec2 viewStep = vertical ? Vec2{0, -along * view.h} : Vec2{along * view.w, 0};
    // Wheel up shows what lies above: the content moves down, as a finger dragging it down would move it.
    MoveContentBy(viewStep * kWheelStep);
    Clamp();
    velocity_ = {};
}

void UIScrollRect::LateUpdate() {
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0) || !content_) return;
    float dt = GetWorld().GetClock().UnscaledDeltaTime();
    if (dt <= 0) return;
    RectTransform* content = content_.Get();
    content->SetAnchoredPosition(content->AnchoredPosition() + velocity_ * dt);
    // Raising the rate to the power dt makes the slowing independent of frame rate: at 0.135, one
    // step of 1 s or two of 0.5 s both leave 13.5% of the speed.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    Vec2 back = ClampOffset({});
    // Hitting an end stops that axis alone, so a diagonal fling keeps sliding along the other.
    if (back.x != 0) velocity_.x = 0;
    if (back.y != 0) velocity_.y = 0;
    MoveContentBy(back);
    // The decay never reaches exactly zero, so a speed below one unit a second counts as stopped
    // and ends the per-frame work.
    if (velocity_.Length() < 1) velocity_ = {};
}

std::pair<int, int> UIGridLayout::GridSize(int count) const {
    if (count <= 0) return {0, 0};
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need 3 columns. The row count is an upper limit, as 4
        // children in 3 rows give 2 columns and 2 rows.
        columns = (count + rows - 1) / rows;
    } else if (RectTransform* self = RectTransform::Of(GetNode())) {
        // One spacing is added because n cells have only n - 1 gaps. A width of 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3 columns.
        float room = self->Rect().w - paddingLeft - paddingRight + spacing.x;
        columns = std::max(1, static_cast<int>(std::floor(room / std::max(1.f, cellSize.x + spacing.x))));
    }
    columns = std::min(columns, count);
    return {columns, (count + columns - 1) / columns};
}

void UIGridLayout::Arrange() {
    RectTransform* self = RectTransform::Of(GetNode());
    if (!self) return;
    std::vector<RectTransform*> cells;
    for (size_t i = 0; i < GetNode().ChildCount(); ++i) {
        Node* child = GetNode().Child(i);
        // Skipped children take no cell, so the ones after them close up.
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (RectTransform* rect = RectTransform::Of(*child)) cells.push_back(rect);
    }
    auto [columns, rows] = GridSize(static_cast<int>(cells.size()));
    if (fitContent) {
        Vec2 size = self->Size();
        if (constraint == GridConstraint::FixedRowCount)
            size.x = paddingLeft + paddingRight + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
        else
            size.y = paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        if (!(size == self->Size())) {
            LocalRect parent = self->ParentRect();
            // A size delta is the size beyond what the anchors span. Anchors stretched over a
            // parent 400 wide and a wanted width of 500 give 100; with both anchors at one point
            // the delta is the size itself.
            Vec2 delta{size.x - (self->AnchorMax().x - self->AnchorMin().x) * parent.w,
                       size.y - (self->AnchorMax().y - self->AnchorMin().y) * parent.h};
            self->AnchoredPosition();
            self->sizeDelta_ = delta;
            self->PlaceSelf();
        }
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        // With no cells GridSize returns zero columns, but then this loop does not run and nothing
        // is divided by zero.
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Vec2 pivot = cells[i]->Pivot();
        // Offsets run from the parent's top-left corner to the cell's pivot, with y negative going
        // down. With padding 10, cell 100, spacing 5 and a centred pivot, the second cell of the
        // first row lands at (165, -60).
        Vec2 position{paddingLeft + column * (cellSize.x + spacing.x) + pivot.x * cellSize.x,
                      -(paddingTop + row * (cellSize.y + spacing.y) + (1 - pivot.y) * cellSize.y)};
        cells[i]->SetByLayoutGroup({0, 1}, cellSize, position);
        cells[i]->PlaceSelf();
    }
}

}  // namespace eng
