/*
 * Turns a sprite name and its settings into one textured quad per draw. Draw looks the sprite up
 * when it first needs it and keeps it until the name changes, builds a matrix from the unit square
 * to pixels, and hands that to DrawSpriteQuad. It also remembers the pixel size and whether it
 * drew directly, which the next Draw and DrawSignature depend on.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/ScaledSpriteCache.h"

namespace eng {

std::pair<std::string_view, std::string_view> SplitSpriteName(std::string_view name) {
    size_t slash = name.find('/');
    if (slash == std::string_view::npos) return {"UI", name};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

void SpriteRenderer::SetSprite(std::string_view name) {
    if (name == spriteName_) return;
    spriteName_ = name;
    // Forgets the old sprite, or Draw would go on showing it under the new name.
    resolved_.reset();
    MarkChanged();
}

void SpriteRenderer::SetColor(ColorF color) {
    if (color == color_) return;
    color_ = color;
    MarkChanged();
}

void SpriteRenderer::SetSize(std::optional<Vec2> size) {
    size_ = size;
    MarkChanged();
}

void SpriteRenderer::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    MarkChanged();
}

void SpriteRenderer::SetFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
    MarkChanged();
}

uint64_t SpriteRenderer::DrawSignature() const {
    // After a direct (animating) draw the next one comes from the scaled copy: never equal to the last.
    return directLast_ ? MixHash(Drawable::DrawSignature(), ++settleNonce_) : Drawable::DrawSignature();
}

void SpriteRenderer::Draw(DrawContext& context, const DrawItem& item) {
    if (spriteName_.empty()) return;
    // While the lookup yields nothing, nothing is drawn and the next Draw tries again.
    if (!resolved_ && context.atlases) {
        auto [atlas, name] = SplitSpriteName(spriteName_);
        resolved_ = context.atlases->GetSprite(atlas, name);
    }
    if (!resolved_) return;
    const Sprite& sprite = *resolved_;
    Vec2 size = size_.value_or(Vec2{sprite.rect.w / 100.f, sprite.rect.h / 100.f});
    if (!sprite.Valid() && !size_) size = {1, 1};
    // Local units are y up; the unit square's top-left is the sprite's top-left.
    Affine2D local{size.x, 0, 0, -size.y, -pivot_.x * size.x, (1 - pivot_.y) * size.y};
    // Moves the origin to the opposite edge and reverses the axis, so the covered area stays put:
    // width 2 with pivot 0.5 goes from tx -1, a 2 to tx 1, a -2.
    if (flipX_) {
        local.tx += local.a;
        local.a = -local.a;
    }
    if (flipY_) {
        local.ty += local.d;
        local.d = -local.d;
    }
    Affine2D quad = context.worldToPixels * item.world * local;
    ColorF c = color_ * item.color;
    QuadStyle style;
    style.tint = ToColor({c.r, c.g, c.b, 1});
    style.alpha = c.a;
    style.unfilteredTurn = unfilteredTurn_;
    int w = static_cast<int>(std::lround(std::hypot(quad.a, quad.b)));
    int h = static_cast<int>(std::lround(std::hypot(quad.c, quad.d)));
    // The first draw, or one whose rounded pixel size matches the previous draw, may use the
    // cache; 100 then 104 wide draws without it, a second 104 with it.
    bool settled = lastW_ < 0 || (w == lastW_ && h == lastH_);
    lastW_ = w;
    lastH_ = h;
    PictureDraw how;
    how.sliced = size_.has_value() && sprite.border.Any();
    // Screen pixels per sprite pixel vertically: 2 units drawn 100 pixels high give 100 / 200 =
    // 0.5.
    how.borderScale = sprite.rect.h > 0 ? std::hypot(quad.c, quad.d) / (size.y * 100) : 1;
    how.useCache = settled;
    directLast_ = !DrawSpriteQuad(context, sprite, quad, style, how);
}

}  // namespace eng
