#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <bit>

#include "engine/scene/Node.h"

namespace eng {

uint64_t MixHash(uint64_t hash, float value) {
    return MixHash(hash, static_cast<uint64_t>(std::bit_cast<uint32_t>(value)));
}

namespace {

uint64_t Pair(float low, float high) {
    return static_cast<uint64_t>(std::bit_cast<uint32_t>(low)) |
           static_cast<uint64_t>(std::bit_cast<uint32_t>(high)) << 32;
}

}  // namespace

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
        if (!node.HasKind<Drawable>()) continue;
        for (size_t i = 0; i < node.BehaviourCount(); ++i) {
            Behaviour* behaviour = node.BehaviourAt(i);
            if (!(behaviour->Kinds() & Drawable::Kind()) || !behaviour->IsActiveAndEnabled()) continue;
            auto* drawable = static_cast<Drawable*>(behaviour);
            drawables_.push_back({index, drawable});
            uint64_t own = MixHash(0x7a3, reinterpret_cast<uintptr_t>(drawable));
            own = MixHash(own, drawable->DrawSignature());
            // Two floats a word: the same bits hashed in half the steps (every drawable, every frame).
            const Affine2D& m = item.world;
            const ColorF& c = item.color;
            for (uint64_t pair :
                 {Pair(m.a, m.b), Pair(m.c, m.d), Pair(m.tx, m.ty), Pair(c.r, c.g), Pair(c.b, c.a)})
                own = MixHash(own, pair);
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

void SceneRenderer::ClearAndDraw(std::span<const DrawItem> items, const Affine2D& view, Texture* target,
                                 size_t from, size_t to) {
    renderer_.SetRenderTarget(target);
    renderer_.SetClip(std::nullopt);
    renderer_.Clear(clear_);
    DrawRange(items, view, target, from, to);
}

void SceneRenderer::Compose(std::span<const DrawItem> items, const Affine2D& view, Texture* target,
                            bool holdsLastFrame) {
    const size_t n = drawables_.size();
    // How many drawables, from the bottom, are exactly as they were in the last drawn frame.
    size_t same = 0;
    while (same < n && same < lastHashes_.size() && hashes_[same] == lastHashes_[same]) ++same;

    if (holdsLastFrame && same == lastHashes_.size() && same > 0) {
        // The last frame is this frame's bottom (a dialog opened over a still screen): draw on top of it,
        // keeping a copy of the still part for the frames that follow.
        if (same < n && EnsureBase()) {
            CopyInto(base_.get(), *target);
            baseCount_ = same;
            baseValid_ = true;
        }
        renderer_.SetRenderTarget(target);
        DrawRange(items, view, target, same, n);
        ++stats_.partial;
    } else if (baseValid_ && baseCount_ > 0 && same >= baseCount_) {
        // The still bottom is kept: start from it and draw only what lies above.
        CopyInto(target, *base_);
        DrawRange(items, view, target, baseCount_, n);
        ++stats_.partial;
    } else if (same > 0 && same < n && EnsureBase()) {
        // A still bottom under what changes: drawn once into its own copy, which the next frames start from.
        ClearAndDraw(items, view, base_.get(), 0, same);
        baseCount_ = same;
        baseValid_ = true;
        CopyInto(target, *base_);
        DrawRange(items, view, target, same, n);
        ++stats_.partial;
    } else {
        ClearAndDraw(items, view, target, 0, n);
        if (same == 0) baseValid_ = false;
    }
    lastHashes_ = hashes_;
    stats_.lastDrawables = n;
}

bool SceneRenderer::EnsureBase() {
    if (base_ && base_->Width() == frame_->Width() && base_->Height() == frame_->Height()) return true;
    base_ = renderer_.CreateScreenTarget(frame_->Width(), frame_->Height());
    baseValid_ = false;
    return base_ != nullptr;
}

bool SceneRenderer::EnsureFrame(int w, int h) {
    if (frame_ && frame_->Width() == w && frame_->Height() == h) return true;
    frame_ = renderer_.CreateScreenTarget(w, h);
    valid_ = false;
    baseValid_ = false;
    lastHashes_.clear();
    return frame_ != nullptr;
}

void SceneRenderer::Present(Texture* into, bool effectOn) {
    renderer_.SetRenderTarget(into);
    renderer_.SetClip(std::nullopt);
    if (effectOn) {
        presentEffect_.draw(renderer_, *frame_);
        return;
    }
    QuadStyle copy;
    copy.blend = Blend::None;
    renderer_.DrawTexture(
        *frame_, {0, 0, static_cast<float>(frame_->Width()), static_cast<float>(frame_->Height())}, copy);
}

bool SceneRenderer::Render(Texture* into) {
    ++stats_.frames;
    if (auto* prepare = world_.Service<DrawPreparer>()) prepare->PrepareDraw();
    renderer_.SetRenderTarget(into);
    auto [w, h] = renderer_.OutputSize();
    std::span<const DrawItem> items = world_.CollectDrawList(Drawable::Kind());
    const Affine2D view = WorldToPixels(w, h);
    const uint64_t signature = Signature(items, w, h);
    const bool effectOn = presentEffect_.active && presentEffect_.active();

    if (retained_ && !EnsureFrame(w, h)) retained_ = false;  // no off-screen target on this back end
    if (!retained_) {
        // Every frame drawn whole: straight into the output, or off-screen for the effect to present.
        const bool viaFrame = effectOn && EnsureFrame(w, h);
        ClearAndDraw(items, view, viaFrame ? frame_.get() : into, 0, drawables_.size());
        valid_ = false;
        if (viaFrame) Present(into, true);
        stats_.lastDrawables = drawables_.size();
        ++stats_.redrawn;
        return true;
    }
    const bool changed = !valid_ || signature != lastSignature_;
    changedStreak_ = signature != lastSignature_ ? changedStreak_ + 1 : 0;
    lastSignature_ = signature;
    if (changedStreak_ > kDirectAfter && !effectOn) {
        // Every frame changes (play): keeping a copy to present again would only cost one more full-screen
        // copy a frame, so the frame is drawn straight into the output until the screen stands still.
        // The off-screen frame is then stale: it is redrawn before it can be presented again.
        Compose(items, view, into, false);
        valid_ = false;
        ++stats_.redrawn;
        ++stats_.direct;
        return true;
    }
    if (changed) {
        Compose(items, view, frame_.get(), valid_);
        valid_ = true;
        ++stats_.redrawn;
    } else {
        ++stats_.represented;
    }
    Present(into, effectOn);
    return changed;
}

}  // namespace eng
