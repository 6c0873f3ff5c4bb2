// A canvas is the root of a piece of UI. A root canvas (one with no canvas above it) owns the reference
// resolution (1080 x 1920 portrait by default) and maps its units to the window: it scales so the
// reference fits the window's width or height, whichever is tighter, and grows along the other axis
// (the canvas is then at least the reference size both ways: 1080 x 2340 on a 1080 x 2340 screen,
// 1440 x 1920 on a 4:3 one). Its node is placed so that child nodes' world transforms are window pixels.
// A root canvas installs Input's reference mapping: touch.reference is then in canvas units, origin at
// the bottom-left, y up. A nested canvas only sorts its subtree (the UI stack gives each screen one).
//
// UICanvasGroup fades a subtree and controls whether it takes pointer hits (blocksRaycasts) and whether
// its controls react (interactable). UIRectMask clips the drawing of its subtree to its rectangle.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Canvas : public Behaviour {
  public:
    ENG_BEHAVIOUR_KIND(Canvas, Behaviour)

    static constexpr Vec2 kDefaultReference{1080, 1920};

    // The nearest canvas at or above `node` that is a root canvas, or nullptr.
    static Canvas* RootOf(const Node& node);

    bool IsRoot() const;
    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 reference);
    // Window pixels per canvas unit (root canvases; 1 before the first fit).
    float ScaleFactor() const { return scale_; }
    // The canvas size in its units after the last fit (the reference size before it).
    Vec2 Size() const { return size_; }
    // Screen size in pixels at the last fit.
    Vec2 ScreenSize() const { return screen_; }
    // Fits a root canvas to a window of w x h pixels (the UI system does it on each layout pass).
    void Fit(int w, int h);
    // Window pixels to canvas units (origin bottom-left, y up) and back.
    Vec2 WindowToCanvas(Vec2 window) const;
    Vec2 CanvasToWindow(Vec2 canvas) const;

    // Draw order: canvases with a higher (layer, order) draw above. Root canvases always sort; a nested
    // canvas sorts its subtree only with overrideSorting (SetSorting turns it on).
    void SetSorting(int layer, int order);
    void ClearSorting();
    bool OverrideSorting() const { return override_; }
    int SortLayer() const { return layer_; }
    int SortOrder() const { return order_; }

    // Whether this root canvas sets Input's reference mapping when enabled (default true).
    void SetInstallsInputMapping(bool installs) { installsMapping_ = installs; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplySorting();

    Vec2 reference_ = kDefaultReference;
    Vec2 size_ = kDefaultReference;
    Vec2 screen_;
    float scale_ = 1;
    bool override_ = false;
    int layer_ = 0, order_ = 0;
    bool installsMapping_ = true;
};

class UICanvasGroup : public Behaviour {
  public:
    ENG_BEHAVIOUR_KIND(UICanvasGroup, Behaviour)

    // Multiplies the subtree's alpha (the node's alpha multiplier).
    float Alpha() const;
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every canvas group at or above `node` lets hits through / lets controls react.
    static bool BlocksRaycastsAt(const Node& node);
    static bool InteractableAt(const Node& node);
};

class UIRectMask : public Behaviour {
  public:
    ENG_BEHAVIOUR_KIND(UIRectMask, Behaviour)

    // The clip rectangle in window pixels for drawing `node`: the intersection of the masks above it.
    static std::optional<IntRect> ClipFor(const Node& node);
    // Whether a window point is inside every mask above `node` (hits outside a scroll view are ignored).
    static bool PointVisible(const Node& node, Vec2 windowPoint);
};

}  // namespace eng
