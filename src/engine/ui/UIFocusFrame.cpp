/*
 * Grows the focused control's pixel bounds into an outline and strokes it twice, the dark rim
 * first and the bright line second. Draw and DrawSignature both start from Outline, so the
 * signature follows the rectangle that is drawn.
 */
#include "engine/ui/UIFocusFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UISystem.h"

namespace eng {
float UIFocusFrame::Scale() const {
    const Canvas* canvas = Canvas::RootOf(GetNode());
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

IntRect UIFocusFrame::Outline() const {
    UISystem* ui = UISystem::Of(GetWorld());
    if (!ui || !ui->Navigation().FrameVisible()) return {};
    const Node* focused = ui->Navigation().Current();
    const RectTransform* rect = focused ? RectTransform::Of(*focused) : nullptr;
    if (!rect) return {};
    const IntRect bounds = rect->PixelBounds();
    // With the default margin 8 and thickness 10 at scale 1, each side grows by 18: a 100x50
    // control gets a 136x86 outline.
    const int grow = static_cast<int>(std::lround((margin + thickness) * Scale()));
    return {bounds.x - grow, bounds.y - grow, bounds.w + 2 * grow, bounds.h + 2 * grow};
}

void UIFocusFrame::Draw(DrawContext& context, const DrawItem&) {
    const IntRect outline = Outline();
    if (outline.Empty()) return;
    const float scale = Scale();
    const float line = std::max(2.0f, thickness * scale);
    const float rimWidth = std::max(1.0f, line / 3);
    const Rect outer{static_cast<float>(outline.x), static_cast<float>(outline.y),
                     static_cast<float>(outline.w), static_cast<float>(outline.h)};
    const Rect inner{outer.x + rimWidth, outer.y + rimWidth, outer.w - 2 * rimWidth, outer.h - 2 * rimWidth};
    // Capped at a quarter of the shorter side, so a small control keeps straight edges between its
    // corners.
    const float radius = std::min(28 * scale, std::min(outer.w, outer.h) / 4);
    context.renderer.OutlineRoundedRect(outer, radius, line + 2 * rimWidth, ToColor(rim));
    context.renderer.OutlineRoundedRect(inner, std::max(1.0f, radius - rimWidth), line, ToColor(color));
}

uint64_t UIFocusFrame::DrawSignature() const {
    const IntRect outline = Outline();
    uint64_t hash = Drawable::DrawSignature();
    // The rectangle comes from another node, which this component's own fields do not reflect, so
    // it is mixed in here.
    for (int v : {outline.x, outline.y, outline.w, outline.h}) hash = MixHash(hash, static_cast<uint64_t>(v));
    return hash;
}

}  // namespace eng
