// A scroll area: the content rectangle moves inside the viewport when dragged, vertically and/or
// horizontally, keeps moving with inertia after the finger lifts (slowing by decelerationRate per
// second) and is clamped so it never shows empty space past its ends (content smaller than the viewport
// stays at the top-left). The viewport is usually a child with a UIRectMask; the content its child.
// The mouse wheel over it scrolls a fifth of the viewport a notch (along its one axis when it has one).
#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UIScrollRect : public Behaviour, public PointerHandler {
  public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second

    void SetContent(RectTransform* content);
    void SetViewport(RectTransform* viewport);  // nullptr: this node's rectangle
    RectTransform* Content() const { return content_.Get(); }
    RectTransform* Viewport() const;

    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0..1 along each axis: (0, 1) is the top-left end, (1, 0) the bottom-right end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // Moves the content the least that makes `child` (inside the content) wholly visible.
    void ScrollToChild(const Node& child);
    // Applies the clamping now (after the content's size changed, say).
    void Clamp();

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool HandlesWheel() const override { return true; }
    void OnWheel(Vec2 notches) override;
    static constexpr float kWheelStep = 0.2f;  // of the viewport's length, per notch

  protected:
    void LateUpdate() override;

  private:
    // Content bounds and viewport bounds in the viewport's local units.
    LocalRect ContentBounds() const;
    LocalRect ViewBounds() const;
    Vec2 ClampOffset(Vec2 position) const;
    Vec2 ViewToContentParent(Vec2 viewDelta) const;
    void MoveContentBy(Vec2 viewDelta);
    Vec2 LocalDelta(Vec2 windowDelta) const;

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 lastDragDelta_;
};

// Arranges the active children of its node in a grid of equal cells: cell size, spacing and padding in
// canvas units, filled row by row from the top-left; the column count comes from the constraint (fixed
// columns, fixed rows, or as many as fit the width). With fitContent the node's own size along the free
// axis grows to hold every row (or column), which is what a scroll area's content needs.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class UIGridLayout : public Behaviour {
  public:
    ENG_BEHAVIOUR_KIND(UIGridLayout, Behaviour)

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    bool fitContent = false;

    // Places the children (the layout pass calls it; call it after changing the fields to see it now).
    void Arrange();
    // Columns and rows for `count` children with the current fields and width.
    std::pair<int, int> GridSize(int count) const;
};

}  // namespace eng
