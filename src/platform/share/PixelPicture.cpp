/*
 * Draws an in-memory image as a UI quad. The setters record the new state and mark the graphic as
 * changed; Draw builds the texture when it is stale or absent, fits the rectangle and submits the
 * quad.
 */
#include "platform/share/PixelPicture.h"

#include "engine/render/Drawable.h"

namespace GameClient {

void PixelPicture::Bind(const eng::ComponentData& data) {
    SetPreserveAspect(data.Bool("preserveAspect", false));
    SetNearest(data.Bool("nearest", false));
}

void PixelPicture::SetPixels(eng::Image pixels) {
    pixels_ = std::move(pixels);
    stale_ = true;
    MarkChanged();
}

void PixelPicture::SetPreserveAspect(bool on) {
    if (on == preserveAspect_) return;
    // The aspect affects just the quad worked out in Draw, so the texture stays valid.
    preserveAspect_ = on;
    MarkChanged();
}

void PixelPicture::SetNearest(bool on) {
    if (on == nearest_) return;
    nearest_ = on;
    // The filter is fixed when the texture is created, so changing it needs a new texture.
    stale_ = true;
    MarkChanged();
}

void PixelPicture::Draw(eng::DrawContext& context, const eng::DrawItem& item) {
    if (pixels_.Empty()) return;
    // The null test also retries on the next draw if creation gave no texture.
    if (stale_ || !texture_) {
        texture_ = context.renderer.CreateTexture(
            pixels_, nearest_ ? eng::TextureFilter::Nearest : eng::TextureFilter::Linear);
        stale_ = false;
    }
    if (!texture_) return;
    eng::LocalRect r = Rect().Rect();
    if (r.w <= 0 || r.h <= 0) return;
    eng::QuadStyle style = StyleFor(item);
    if (style.alpha <= 0) return;
    if (preserveAspect_) {
        const float aspect = static_cast<float>(pixels_.width) / static_cast<float>(pixels_.height);
        // A square image in a 200 by 100 rectangle has aspect 1, and 2 > 1, so the width becomes
        // 100 and x moves right by 50 to centre it.
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    // The unit square's top-left is the rectangle's top-left (local y is up).
    const eng::Affine2D quad = item.world * eng::Affine2D{r.w, 0, 0, -r.h, r.x, r.y + r.h};
    context.renderer.DrawQuad(*texture_, quad, style);
}

}  // namespace GameClient
