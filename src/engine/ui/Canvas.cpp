/*
 * Maps a root canvas between its y-up units and window pixels, and answers questions about a
 * subtree by walking parent links. Enabling a root adds it to the UI system and fits it. Fit
 * derives scale_ and size_ from the screen, and both point conversions read those fields. The
 * group and mask queries start at the node itself and go up to the top of the tree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

// The walk does not stop at the first canvas: each one found higher up overwrites the last, so the
// topmost wins.
Canvas* Canvas::RootOf(const Node& node) {
    Canvas* root = nullptr;
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* canvas = n->GetBehaviour<Canvas>()) root = canvas;
    return root;
}

bool Canvas::IsRoot() const {
    for (const Node* n = GetNode().Parent(); n; n = n->Parent())
        if (n->GetBehaviour<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    RectTransform::Ensure(GetNode());
}

void Canvas::OnEnable() {
    ApplySorting();
    if (!IsRoot()) return;
    RectTransform::Ensure(GetNode()).SetDrivenSize(size_);
    if (auto* ui = UISystem::Of(GetWorld())) {
        ui->AddCanvas(*this);
        if (installsMapping_) {
            // The input mapping can outlive this canvas, so it holds a handle, not a raw pointer;
            // once the handle is empty, points pass through unchanged.
            Handle<Canvas> self(this);
            ui->GetInput().SetReferenceMapping([self](Vec2 p) { return self ? self->WindowToCanvas(p) : p; });
        }
        Fit(ui->GetScreen().Width(), ui->GetScreen().Height());
    }
}

void Canvas::OnDisable() {
    if (auto* ui = UISystem::Of(GetWorld())) ui->RemoveCanvas(*this);
}

void Canvas::SetReferenceResolution(Vec2 reference) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes, which
    // Fit could not divide by.
    if (!(reference.x > 0 && reference.y > 0)) return;
    reference_ = reference;
    if (screen_.x > 0 && screen_.y > 0) {
        Vec2 screen = screen_;
        // Forgetting the old screen gets past Fit's equal-size return, which would otherwise keep
        // the scale of the previous reference.
        screen_ = {};
        Fit(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
}

void Canvas::Fit(int w, int h) {
    if (w <= 0 || h <= 0 || !IsRoot()) return;
    Vec2 screen{static_cast<float>(w), static_cast<float>(h)};
    if (screen == screen_) return;
    screen_ = screen;
    // The tighter axis matches the reference; the canvas grows along the other one.
    scale_ = std::min(screen.x / reference_.x, screen.y / reference_.y);
    // With the default reference, a 2160 x 2880 window gives min(2, 1.5) = 1.5 and a size of 1440
    // x 1920.
    size_ = {screen.x / scale_, screen.y / scale_};
    Node& node = GetNode();
    // Canvas units are y up; window pixels are y down, origin top-left.
    node.SetLocalPosition({screen.x / 2, screen.y / 2, node.LocalPosition().z});
    node.SetLocalScale({scale_, -scale_, 1});
    RectTransform::Ensure(node).SetDrivenSize(size_);
}

// Continuing that example, window point (0, 0) gives (-1080 / 1.5 + 720, 1440 / 1.5 + 960) = (0,
// 1920), the canvas's top-left corner.
Vec2 Canvas::WindowToCanvas(Vec2 window) const {
    return {(window.x - screen_.x / 2) / scale_ + size_.x / 2,
            (screen_.y / 2 - window.y) / scale_ + size_.y / 2};
}

Vec2 Canvas::CanvasToWindow(Vec2 canvas) const {
    return {(canvas.x - size_.x / 2) * scale_ + screen_.x / 2,
            screen_.y / 2 - (canvas.y - size_.y / 2) * scale_};
}

void Canvas::SetSorting(int layer, int order) {
    override_ = true;
    layer_ = layer;
    order_ = order;
    ApplySorting();
}

void Canvas::ClearSorting() {
    override_ = false;
    ApplySorting();
}

void Canvas::ApplySorting() {
    if (override_)
        GetNode().SetSorting(layer_, order_);
    else
        GetNode().ClearSorting();
}

float UICanvasGroup::Alpha() const {
    return GetNode().Alpha();
}

void UICanvasGroup::SetAlpha(float alpha) {
    GetNode().SetAlpha(std::clamp(alpha, 0.f, 1.f));
}

// One enabled group that refuses is enough, wherever it sits above the node; a disabled group has
// no say.
bool UICanvasGroup::BlocksRaycastsAt(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* group = n->GetBehaviour<UICanvasGroup>();
            group && group->IsEnabled() && !group->blocksRaycasts)
            return false;
    return true;
}

bool UICanvasGroup::InteractableAt(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* group = n->GetBehaviour<UICanvasGroup>();
            group && group->IsEnabled() && !group->interactable)
            return false;
    return true;
}

// No value means no clipping, whereas masks that do not overlap give an empty rectangle: x spans
// 0..100 and 150..200 yield a width of max(0, 100 - 150) = 0.
std::optional<IntRect> UIRectMask::ClipFor(const Node& node) {
    std::optional<IntRect> clip;
    for (const Node* n = &node; n; n = n->Parent()) {
        auto* mask = n->GetBehaviour<UIRectMask>();
        if (!mask || !mask->IsEnabled()) continue;
        RectTransform* rect = RectTransform::Of(*n);
        if (!rect) continue;
        IntRect r = rect->PixelBounds();
        if (!clip) {
            clip = r;
            continue;
        }
        int x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        int x1 = std::min(clip->x + clip->w, r.x + r.w), y1 = std::min(clip->y + clip->h, r.y + r.h);
        clip = IntRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return clip;
}

bool UIRectMask::PointVisible(const Node& node, Vec2 windowPoint) {
    for (const Node* n = &node; n; n = n->Parent()) {
        auto* mask = n->GetBehaviour<UIRectMask>();
        if (!mask || !mask->IsEnabled()) continue;
        RectTransform* rect = RectTransform::Of(*n);
        if (rect && !rect->ContainsWorldPoint(windowPoint)) return false;
    }
    return true;
}

}  // namespace eng
