/*
 * Draws a UI rectangle as a texture, an atlas sprite or a plain block, in that order of
 * preference. Draw maps the unit square onto the rectangle, resolves the picture, and compares the
 * pixel size with the last drawn one to choose between the scaled copy and a direct draw. The
 * outcome is kept in directLast_, which DrawSignature reads to ask for one more draw once an
 * animated size stops changing.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScaledSpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace eng {

void UIImage::SetSprite(std::string_view name) {
    // A name that has not been looked up yet passes through even when equal, which only repeats
    // the reset.
    if (name == spriteName_ && resolved_) return;
    spriteName_ = name;
    sprite_.reset();
    resolved_ = false;
    MarkChanged();
}

void UIImage::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    MarkChanged();
}

void UIImage::SetType(ImageType type) {
    if (type == type_) return;
    type_ = type;
    MarkChanged();
}

void UIImage::SetFillAmount(float amount) {
    // clamp does not turn NaN into a number, so non-finite amounts become 0 first; infinity also
    // gives 0, not 1.
    amount = std::clamp(std::isfinite(amount) ? amount : 0.f, 0.f, 1.f);
    if (amount == fill_) return;
    fill_ = amount;
    MarkChanged();
}

void UIImage::SetFillOrigin(FillOrigin origin) {
    if (origin == origin_) return;
    origin_ = origin;
    MarkChanged();
}

void UIImage::SetPreserveAspect(bool on) {
    if (on == preserveAspect_) return;
    preserveAspect_ = on;
    MarkChanged();
}

const Sprite* UIImage::Resolve(DrawContext& context) {
    if (texture_) {
        // Rebuilt on each call, so the sprite follows the texture now held; its raw pointer relies
        // on texture_ keeping the object alive.
        textureSprite_ = Sprite{texture_.get(), {0, 0, texture_->Width(), texture_->Height()}, {}, "texture"};
        return &*textureSprite_;
    }
    if (!resolved_ && context.atlases) {
        // Set before the lookup, so a name that is not found is not searched for again on each
        // draw; SetSprite clears it.
        resolved_ = true;
        if (!spriteName_.empty()) {
            auto [atlas, name] = SplitSpriteName(spriteName_);
            sprite_ = context.atlases->GetSprite(atlas, name);
        }
    }
    return sprite_ ? &*sprite_ : nullptr;
}

void UIImage::SetNativeSize(DrawContext* context) {
    // Without a context only a sprite resolved by an earlier draw can be used; before that the
    // call leaves the size alone.
    const Sprite* sprite = context ? Resolve(*context) : (sprite_ ? &*sprite_ : nullptr);
    if (!sprite || !sprite->Valid()) return;
    Rect().SetSize({static_cast<float>(sprite->rect.w), static_cast<float>(sprite->rect.h)});
}

uint64_t UIImage::DrawSignature() const {
    // After a direct (animating) draw the next one is from the scaled copy: never equal to the last.
    return directLast_ ? MixHash(UIGraphic::DrawSignature(), ++settleNonce_) : UIGraphic::DrawSignature();
}

void UIImage::Draw(DrawContext& context, const DrawItem& item) {
    LocalRect r = Rect().Rect();
    if (r.w <= 0 || r.h <= 0) return;
    QuadStyle style = StyleFor(item);
    if (style.alpha <= 0) return;
    const Sprite* sprite = Resolve(context);
    if (preserveAspect_ && sprite && sprite->Valid() && type_ != ImageType::Sliced)
        r = FitAspect(r, static_cast<float>(sprite->rect.w) / sprite->rect.h);
    // The unit square's top-left is the rectangle's top-left (local y is up).
    Affine2D quad = item.world * Affine2D{r.w, 0, 0, -r.h, r.x, r.y + r.h};
    if (!sprite) {
        DrawPlain(context, quad, style);
        return;
    }
    // The quad's two axis vectors give its edge lengths in pixels, which stay right when the node
    // is rotated.
    int w = static_cast<int>(std::lround(std::hypot(quad.a, quad.b)));
    int h = static_cast<int>(std::lround(std::hypot(quad.c, quad.d)));
    // A size that changed since the last frame is animating: draw directly until it settles.
    bool settled = lastW_ < 0 || (w == lastW_ && h == lastH_);
    lastW_ = w;
    lastH_ = h;
    PictureDraw how;
    // A filled bar keeps its rounded ends: the slice is made first, then cut to the fill.
    how.sliced = type_ == ImageType::Sliced || (type_ == ImageType::FilledHorizontal && sprite->border.Any());
    // Pixels per rectangle unit, the smaller of the two axes: a 100x50 rectangle shown at 200x75
    // gives min(2, 1.5) = 1.5.
    how.borderScale = std::min(std::hypot(quad.a, quad.b) / r.w, std::hypot(quad.c, quad.d) / r.h);
    how.useCache = settled;
    if (type_ == ImageType::FilledHorizontal) {
        how.fill = fill_;
        how.fillFromEnd = origin_ == FillOrigin::Right;
    }
    directLast_ = !DrawSpriteQuad(context, *sprite, quad, style, how);
}

LocalRect FitAspect(LocalRect r, float aspect) {
    // A 200x50 rectangle with aspect 1 is too wide (4 > 1): the width becomes 50 and x moves by 75
    // to centre it.
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        r.x += (r.w - w) / 2;
        r.w = w;
    } else {
        const float h = r.w / aspect;
        r.y += (r.h - h) / 2;
        r.h = h;
    }
    return r;
}

void UIImage::DrawPlain(DrawContext& context, const Affine2D& quad, const QuadStyle& style) {
    Vec2 p[4] = {quad.Apply({0, 0}), quad.Apply({1, 0}), quad.Apply({0, 1}), quad.Apply({1, 1})};
    float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    // The block is filled as an upright rectangle, so the four corners are reduced to their
    // bounding box.
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    float fill = type_ == ImageType::FilledHorizontal ? fill_ : 1;
    float width = (x1 - x0) * fill;
    // Filling from the right keeps x1 fixed: from 100 to 300 with fill 0.25, the width is 50 and
    // x0 becomes 250.
    if (type_ == ImageType::FilledHorizontal && origin_ == FillOrigin::Right) x0 = x1 - width;
    eng::Color colour = style.tint;
    colour.a = static_cast<uint8_t>(std::lround(std::clamp(style.alpha, 0.f, 1.f) * 255));
    context.renderer.FillRect({std::round(x0), std::round(y0), std::round(width), std::round(y1 - y0)},
                              colour);
}

}  // namespace eng
