#include "engine/ui/UIPixelImage.h"

#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/ComponentData.h"

namespace eng {

void UIPixelImage::Register() {
    if (!BehaviourRegistry::Has(kType)) BehaviourRegistry::Register<UIPixelImage>(kType);
}

void UIPixelImage::Bind(const ComponentData& data) {
    SetSprite(data.String("sprite"));
    SetColor(data.Color("color", Color()));
    SetPreserveAspect(data.Bool("preserveAspect", false));
    SetRaycastTarget(data.Bool("raycastTarget", RaycastTarget()));
    SetNearest(data.Bool("nearest", false));
}

void UIPixelImage::SetPixels(std::shared_ptr<const Image> pixels) {
    if (pixels && pixels->Empty()) pixels.reset();
    if (!pixels && !pixels_) return;
    pixels_ = std::move(pixels);
    stale_ = true;
    MarkChanged();  // so that a frame is drawn, even over a still screen
}

void UIPixelImage::SetPixels(Image pixels) {
    SetPixels(std::make_shared<const Image>(std::move(pixels)));
}

void UIPixelImage::SetNearest(bool on) {
    if (on == nearest_) return;
    nearest_ = on;
    stale_ = pixels_ != nullptr;  // the filter is the texture's
    MarkChanged();
}

void UIPixelImage::Upload(Renderer& renderer) {
    stale_ = false;
    // Made once per change: a texture the renderer cannot make is logged there, not retried every frame.
    TexturePtr made;
    if (pixels_)
        made = renderer.CreateTexture(*pixels_, nearest_ ? TextureFilter::Nearest : TextureFilter::Linear);
    texture_ = std::move(made);
    hasTexture_ = texture_ != nullptr;
    SetTexture(texture_);
}

void UIPixelImage::Draw(DrawContext& context, const DrawItem& item) {
    if (stale_) Upload(context.renderer);
    if (!hasTexture_ && SpriteName().empty()) return;
    if (hasTexture_ && nearest_) {
        DrawSharp(context, item);
        return;
    }
    UIImage::Draw(context, item);
}

void UIPixelImage::DrawSharp(DrawContext& context, const DrawItem& item) {
    LocalRect r = Rect().Rect();
    if (r.w <= 0 || r.h <= 0) return;
    const QuadStyle style = StyleFor(item);
    if (style.alpha <= 0) return;
    if (PreserveAspect()) r = FitAspect(r, static_cast<float>(texture_->Width()) / texture_->Height());
    // The unit square's top-left is the rectangle's top-left (local y is up).
    const Affine2D quad = item.world * Affine2D{r.w, 0, 0, -r.h, r.x, r.y + r.h};
    context.renderer.DrawQuad(*texture_, quad, style);
}

}  // namespace eng
