/*
 * Holds the colour state shared by UI drawables and folds it into one quad style; setters mark a
 * change only when the value differs.
 */
#include "engine/ui/UIGraphic.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace eng {

void UIGraphic::Awake() {
    rect_ = &RectTransform::Ensure(GetNode());
}

void UIGraphic::SetColor(ColorF color) {
    if (color == color_) return;
    color_ = color;
    MarkChanged();
}

void UIGraphic::SetStateTint(ColorF tint) {
    if (tint == stateTint_) return;
    stateTint_ = tint;
    MarkChanged();
}

uint64_t UIGraphic::DrawSignature() const {
    // The rectangle's version stands in for its geometry; before Awake there is no rectangle and 0
    // is used.
    return MixHash(Drawable::DrawSignature(), rect_ ? rect_->Version() : 0);
}

std::optional<IntRect> UIGraphic::Clip() const {
    return UIRectMask::ClipFor(GetNode());
}

QuadStyle UIGraphic::StyleFor(const DrawItem& item) const {
    ColorF c = color_ * stateTint_ * item.color;
    QuadStyle style;
    // The tint stays opaque because alpha travels separately in the style.
    style.tint = ToColor({c.r, c.g, c.b, 1});
    style.alpha = std::clamp(c.a, 0.f, 1.f);
    return style;
}

}  // namespace eng
