#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <bit>

#include "engine/scene/Node.h"

namespace eng {

uint64_t MixHash(uint64_t hash, float value) {
    return MixHash(hash, static_cast<uint64_t>(std::bit_cast<uint32_t>(value)));
}

SceneRenderer::SceneRenderer(World& world, Renderer& renderer, AtlasSet* atlases, TextSystem* text)
    : world_(world), renderer_(renderer), atlases_(atlases), text_(text), sprites_(renderer) {}

Affine2D SceneRenderer::WorldToPixels(int w, int h) const {
    float fit = std::min(w / 1080.f, h / 1920.f);
    float s = fit * pixelsPerUnit_;
    return Affine2D{s, 0, 0, -s, w / 2.f - cameraCentre_.x * s, h / 2.f + cameraCentre_.y * s};
}

uint64_t SceneRenderer::Signature(std::span<const DrawItem> items, int w, int h) {
    drawables_.clear();
    hashes_.clear();
    uint64_t hash = MixHash(MixHash(0x51ed, static_cast<uint64_t>(w)), static_cast<uint64_t>(h));
    hash = MixHash(MixHash(MixHash(hash, cameraCentre_.x), cameraCentre_.y), pixelsPerUnit_);
    for (size_t index = 0; index < items.size(); ++index) {
        const DrawItem& item = items[index];
        Node& node = *item.node;
        for (size_t i = 0; i < node.BehaviourCount(); ++i) {
            auto* drawable = dynamic_cast<Drawable*>(node.BehaviourAt(i));
            if (!drawable || !drawable->IsActiveAndEnabled()) continue;
            drawables_.push_back({index, drawable});
            uint64_t own = MixHash(0x7a3, reinterpret_cast<uintptr_t>(drawable));
            own = MixHash(own, drawable->DrawSignature());
            const Affine2D& m = item.world;
            for (float f :
                 {m.a, m.b, m.c, m.d, m.tx, m.ty, item.color.r, item.color.g, item.color.b, item.color.a})
                own = MixHash(own, f);
            hashes_.push_back(own);
            hash = MixHash(hash, own);
        }
    }
    return hash;
}

void SceneRenderer::DrawRange(std::span<const DrawItem> items, const Affine2D& view, Texture* target,
                              size_t from, size_t to) {
    DrawContext context{renderer_, atlases_, text_, &sprites_, view, stats_.frames, target, std::nullopt};
    renderer_.SetClip(std::nullopt);
    for (size_t k = from; k < to; ++k) {
        auto [index, drawable] = drawables_[k];
        std::optional<IntRect> clip = drawable->Clip();
        if (clip != context.clip) {
            renderer_.SetClip(clip);
            context.clip = clip;
        }
        drawable->Draw(context, items[index]);
    }
    renderer_.SetClip(std::nullopt);
}

void SceneRenderer::CopyInto(Texture* target, Texture& source) {
    renderer_.SetRenderTarget(target);
    renderer_.SetClip(std::nullopt);
    QuadStyle copy;
    copy.blend = Blend::None;
    renderer_.DrawTexture(
        source, {0, 0, static_cast<float>(source.Width()), static_cast<float>(source.Height())}, copy);
}

void SceneRenderer::Redraw(std::span<const DrawItem> items, const Affine2D& view) {
    const size_t n = drawables_.size();
    // How many drawables, from the bottom, are exactly as they were in the last drawn frame.
    size_t same = 0;
    while (same < n && same < lastHashes_.size() && hashes_[same] == lastHashes_[same]) ++same;
    const bool baseUsable = baseValid_ && baseCount_ > 0 && same >= baseCount_;

    if (valid_ && same == lastHashes_.size() && same > 0) {
        // The last frame is this frame's bottom (a dialog opened over a still screen): draw on top of it,
        // keeping a copy of the still part for the frames that follow.
        if (same < n) {
            EnsureBase();
            if (base_) {
                CopyInto(base_.get(), *frame_);
                baseCount_ = same;
                baseValid_ = true;
            }
        }
        renderer_.SetRenderTarget(frame_.get());
        DrawRange(items, view, frame_.get(), same, n);
        ++stats_.partial;
    } else if (baseUsable) {
        // The still bottom is kept: start from it and draw only what lies above.
        CopyInto(frame_.get(), *base_);
        DrawRange(items, view, frame_.get(), baseCount_, n);
        ++stats_.partial;
    } else {
        renderer_.SetRenderTarget(frame_.get());
        renderer_.Clear(clear_);
        if (same > 0 && same < n) {
            DrawRange(items, view, frame_.get(), 0, same);
            EnsureBase();
            if (base_) {
                CopyInto(base_.get(), *frame_);
                baseCount_ = same;
                baseValid_ = true;
                renderer_.SetRenderTarget(frame_.get());
            }
            DrawRange(items, view, frame_.get(), same, n);
        } else {
            DrawRange(items, view, frame_.get(), 0, n);
            if (same == 0) baseValid_ = false;
        }
    }
    lastHashes_ = hashes_;
    stats_.lastDrawables = n;
}

void SceneRenderer::RedrawDirect(std::span<const DrawItem> items, const Affine2D& view, Texture* into) {
    const size_t n = drawables_.size();
    size_t same = 0;
    while (same < n && same < lastHashes_.size() && hashes_[same] == lastHashes_[same]) ++same;
    if (baseValid_ && baseCount_ > 0 && same >= baseCount_) {
        // The still bottom is kept: start from it and draw only what lies above.
        CopyInto(into, *base_);
        DrawRange(items, view, into, baseCount_, n);
        ++stats_.partial;
    } else if (same > 0 && same < n && (EnsureBase(), base_)) {
        // A still bottom under what changes: drawn once into its own copy, which the next frames start from.
        renderer_.SetRenderTarget(base_.get());
        renderer_.Clear(clear_);
        DrawRange(items, view, base_.get(), 0, same);
        baseCount_ = same;
        baseValid_ = true;
        CopyInto(into, *base_);
        DrawRange(items, view, into, same, n);
        ++stats_.partial;
    } else {
        renderer_.SetRenderTarget(into);
        renderer_.Clear(clear_);
        DrawRange(items, view, into, 0, n);
        if (same == 0) baseValid_ = false;
    }
    // The off-screen frame was not drawn: it must be redrawn before it can be presented again.
    valid_ = false;
    lastHashes_ = hashes_;
    stats_.lastDrawables = n;
}

void SceneRenderer::EnsureBase() {
    if (base_ && base_->Width() == frame_->Width() && base_->Height() == frame_->Height()) return;
    base_ = renderer_.CreateRenderTarget(frame_->Width(), frame_->Height());
    baseValid_ = false;
}

bool SceneRenderer::Render(Texture* into) {
    ++stats_.frames;
    if (auto* prepare = world_.Service<DrawPreparer>()) prepare->PrepareDraw();
    renderer_.SetRenderTarget(into);
    auto [w, h] = renderer_.OutputSize();
    std::span<const DrawItem> items = world_.CollectDrawList();
    const Affine2D view = WorldToPixels(w, h);
    uint64_t signature = Signature(items, w, h);

    if (!retained_) {
        renderer_.Clear(clear_);
        DrawRange(items, view, into, 0, drawables_.size());
        stats_.lastDrawables = drawables_.size();
        ++stats_.redrawn;
        return true;
    }
    if (!frame_ || frame_->Width() != w || frame_->Height() != h) {
        frame_ = renderer_.CreateRenderTarget(w, h);
        valid_ = false;
        baseValid_ = false;
        lastHashes_.clear();
        if (!frame_) {
            // No off-screen target on this back end: draw every frame.
            retained_ = false;
            renderer_.SetRenderTarget(into);
            return Render(into);
        }
    }
    const bool changed = !valid_ || signature != lastSignature_;
    changedStreak_ = signature != lastSignature_ ? changedStreak_ + 1 : 0;
    lastSignature_ = signature;
    if (changedStreak_ > kDirectAfter && !presentEffect_) {
        // Every frame changes (play): keeping a copy to present again would only cost one more full-screen
        // copy a frame, so the frame is drawn straight into the output until the screen stands still.
        RedrawDirect(items, view, into);
        ++stats_.redrawn;
        ++stats_.direct;
        return true;
    }
    if (changed) {
        Redraw(items, view);
        valid_ = true;
        ++stats_.redrawn;
    } else {
        ++stats_.represented;
    }
    renderer_.SetRenderTarget(into);
    renderer_.SetClip(std::nullopt);
    if (presentEffect_ && presentEffect_(renderer_, *frame_)) return changed;
    QuadStyle copy;
    copy.blend = Blend::None;
    renderer_.DrawTexture(*frame_, {0, 0, static_cast<float>(w), static_cast<float>(h)}, copy);
    return changed;
}

}  // namespace eng
