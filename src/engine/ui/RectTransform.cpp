/*
 * Turns anchors, pivot, offset and size delta into rectangles and writes the resulting positions
 * to the nodes. Apart from SetByLayoutGroup, a setter ends in ApplyLayout, which places this node
 * first and then walks down its subtree, because a child's rectangle is computed from its
 * parent's. Other code, such as a tween, may move the node too: the last position written here is
 * remembered, and a difference from it is added to the anchored offset.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UIScrollRect.h"

namespace eng {

RectTransform& RectTransform::Ensure(Node& node) {
    if (RectTransform* existing = Of(node)) return *existing;
    return node.AddBehaviour<RectTransform>();
}

LocalRect RectTransform::ParentRect() const {
    Node* parent = GetNode().Parent();
    if (!parent) return {};
    RectTransform* rect = Of(*parent);
    return rect ? rect->Rect() : LocalRect{};
}

// The result is relative to the pivot. Anchors 0..1 across a parent 1080 wide with a size delta of
// -80 give a width of 1000, and pivot 0.5 puts x at -500.
LocalRect RectTransform::Rect() const {
    Vec2 size = drivenSize_;
    if (!driven_) {
        LocalRect parent = ParentRect();
        size = {(anchorMax_.x - anchorMin_.x) * parent.w + sizeDelta_.x,
                (anchorMax_.y - anchorMin_.y) * parent.h + sizeDelta_.y};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const LocalRect& parent) const {
    Vec2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parent.x + anchor.x * parent.w, parent.y + anchor.y * parent.h};
}

// Although const, this updates the stored offset. A change in z alone leaves the offset as it was.
Vec2 RectTransform::AnchoredPosition() const {
    if (hasApplied_) {
        Vec3 local = GetNode().LocalPosition();
        if (!(local == appliedLocal_)) {
            // Moved by something else since the last layout: the anchor reference stays, the offset follows.
            anchoredPosition_ = anchoredPosition_ + (local.XY() - appliedLocal_.XY());
            appliedLocal_ = local;
        }
    }
    return anchoredPosition_;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AnchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vec2 pivot) {
    AnchoredPosition();
    pivot_ = pivot;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Takes in an outside move before the offset is overwritten. Without this, a node moved from
    // 100 to 130 and then set to 0 would end up at 30, as PlaceSelf would add the difference to
    // the new value.
    AnchoredPosition();
    anchoredPosition_ = position;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    AnchoredPosition();
    sizeDelta_ = sizeDelta;
    ApplyLayout();
}

void RectTransform::SetSize(Vec2 size) {
    LocalRect parent = ParentRect();
    // Rect() solved for the size delta: width 1000 between anchors 0..1 of a parent 1080 wide
    // stores -80.
    SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * parent.w,
                  size.y - (anchorMax_.y - anchorMin_.y) * parent.h});
}

void RectTransform::Stretch() {
    AnchoredPosition();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    anchoredPosition_ = {};
    sizeDelta_ = {};
    ApplyLayout();
}

void RectTransform::SetDrivenSize(Vec2 size) {
    if (driven_ && drivenSize_ == size) return;
    driven_ = true;
    drivenSize_ = size;
    ApplyLayout();
}

void RectTransform::PlaceSelf() {
    // A driven rectangle leaves its node's position alone.
    if (!driven_) {
        Vec2 position = AnchorReference(ParentRect()) + AnchoredPosition();
        Vec3 local = GetNode().LocalPosition();
        Vec3 wanted{position.x, position.y, local.z};
        if (!(wanted == local)) GetNode().SetLocalPosition(wanted);
        appliedLocal_ = wanted;
        hasApplied_ = true;
    }
    LocalRect rect = Rect();
    // A move that keeps size and pivot does not reach Changed().
    if (!(rect == lastRect_)) {
        lastRect_ = rect;
        Changed();
    }
}

void RectTransform::ApplyLayout() {
    // A group arranges its children by its own fields: the next pass puts a child it holds back in place.
    if (Node* parent = GetNode().Parent(); parent && parent->HasKind<UIGridLayout>())
        GetWorld().MarkLayoutChanged();
    PlaceSelf();
    // Arranged before the loop, so the children are placed from the fields the grid has just given
    // them.
    if (auto* grid = GetNode().GetBehaviour<UIGridLayout>()) grid->Arrange();
    for (size_t i = 0; i < GetNode().ChildCount(); ++i) ApplyLayoutTree(*GetNode().Child(i));
}

// Only stores the fields; the node moves at its next PlaceSelf. With both anchors on one point,
// the size no longer depends on the parent's.
void RectTransform::SetByLayoutGroup(Vec2 anchor, Vec2 size, Vec2 position) {
    AnchoredPosition();
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    LocalRect r = Rect();
    const Affine2D& m = GetNode().WorldMatrix();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}),
            m.Apply({r.x + r.w, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    const Affine2D& m = GetNode().WorldMatrix();
    // A node scaled to zero on an axis has no inverse matrix, so it contains no point.
    if (std::abs(m.Determinant()) < 1e-12f) return false;
    return Rect().Contains(m.Inverse().Apply(point));
}

IntRect RectTransform::PixelBounds() const {
    auto corners = WorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Edges are rounded, not the width, so neighbours sharing an edge meet without a gap: 10.4 to
    // 20.6 becomes 10 to 21, width 11.
    int left = static_cast<int>(std::floor(x0 + 0.5f)), top = static_cast<int>(std::floor(y0 + 0.5f));
    int right = static_cast<int>(std::floor(x1 + 0.5f)), bottom = static_cast<int>(std::floor(y1 + 0.5f));
    return {left, top, right - left, bottom - top};
}

void ApplyLayoutTree(Node& node) {
    // An inactive node is skipped with its whole subtree, while one without a RectTransform is
    // still walked through.
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    if (RectTransform* rect = RectTransform::Of(node)) {
        rect->PlaceSelf();
        if (auto* grid = node.GetBehaviour<UIGridLayout>()) grid->Arrange();
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) ApplyLayoutTree(*node.Child(i));
}

}  // namespace eng
