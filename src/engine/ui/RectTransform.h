// Rectangle layout of a UI node, as in the usual rect-transform model: the node's rectangle is placed in
// its parent's rectangle by two anchors (fractions of the parent, 0..1), a pivot (fraction of its own
// rectangle that sits at the node's position), an anchored position (pivot's offset from the anchor
// point) and a size delta (size minus the distance between the anchors). Units are reference pixels of the
// canvas, x right and y up. Examples, in a 1080 x 1920 parent:
//   anchors (0.5, 0.5)-(0.5, 0.5), size delta (200, 100), pos (0, 300): a 200 x 100 box 300 above centre.
//   anchors (0, 0)-(1, 1), size delta (-40, -40): the parent inset by 20 on every side.
//   anchors (0, 1)-(1, 1), pivot (0.5, 1), size delta (0, 160): a full-width bar 160 high at the top.
// The rectangle is kept in the node's local space (pivot at the origin); the node's local position is
// derived from the anchored position whenever the layout is applied. Something else moving the node (a
// tween, say) moves the anchored position with it, so animations and anchors get along.
#pragma once

#include <array>

#include "engine/math/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace eng {

// A rectangle in local units, y up: (x, y) is the bottom-left corner.
struct LocalRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool operator==(const LocalRect&) const = default;
};

class RectTransform : public Behaviour {
  public:
    ENG_BEHAVIOUR_KIND(RectTransform, Behaviour)

    // The RectTransform of `node`, added (centre anchors, 100 x 100) when it has none.
    static RectTransform& Ensure(Node& node);
    static RectTransform* Of(const Node& node) { return node.GetBehaviour<RectTransform>(); }

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    // Reads the node's current position back first, so a moved node reports where it is.
    Vec2 AnchoredPosition() const;

    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 sizeDelta);
    // Sets the size delta so the rectangle gets this size with the current anchors.
    void SetSize(Vec2 size);
    // Anchors (0,0)-(1,1), pivot centre, zero offsets: the parent's whole rectangle.
    void Stretch();

    // The rectangle in local units (y up), from the parent's current rectangle.
    LocalRect Rect() const;
    Vec2 Size() const {
        LocalRect r = Rect();
        return {r.w, r.h};
    }
    // Corners through the node's world transform (window pixels for a node under a canvas), in the
    // order bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> WorldCorners() const;
    // Whether a world point (window pixels under a canvas) lies inside the rectangle.
    bool ContainsWorldPoint(Vec2 point) const;
    // Bounding box of the world corners, in whole pixels (clip rectangles).
    IntRect PixelBounds() const;

    // Places the node (local position from the anchored position) and lays out its subtree.
    void ApplyLayout();
    // Grows whenever the rectangle or its placement may have changed (drawing caches).
    uint64_t Version() const { return version_; }

    // The canvas drives its own node's transform; its rectangle is the canvas size.
    void SetDrivenSize(Vec2 size);

  private:
    friend class UIGridLayout;
    friend void ApplyLayoutTree(Node& node);
    // Places the node from the parent's rectangle, without touching the subtree.
    void PlaceSelf();
    // A layout group sets the fields; its own pass places the child afterwards.
    void SetByLayoutGroup(Vec2 anchor, Vec2 size, Vec2 position);
    LocalRect ParentRect() const;
    Vec2 AnchorReference(const LocalRect& parent) const;
    void Changed() { ++version_; }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_;
    mutable Vec3 appliedLocal_;
    mutable bool hasApplied_ = false;
    bool driven_ = false;
    Vec2 drivenSize_;
    LocalRect lastRect_;
    uint64_t version_ = 1;
};

// Lays out a subtree: each node's RectTransform, then any layout group on it, then its children.
void ApplyLayoutTree(Node& node);

}  // namespace eng
