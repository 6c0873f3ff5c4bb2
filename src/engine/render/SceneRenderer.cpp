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
    uint64_t hash = MixHash(MixHash(0x51ed, static_cast<uint64_t>(w)), static_cast<uint64_t>(h));
    hash = MixHash(MixHash(MixHash(hash, cameraCentre_.x), cameraCentre_.y), pixelsPerUnit_);
    for (size_t index = 0; index < items.size(); ++index) {
        const DrawItem& item = items[index];
        Node& node = *item.node;
        for (size_t i = 0; i < node.BehaviourCount(); ++i) {
            auto* drawable = dynamic_cast<Drawable*>(node.BehaviourAt(i));
            if (!drawable || !drawable->IsActiveAndEnabled()) continue;
            drawables_.push_back({index, drawable});
            hash = MixHash(hash, reinterpret_cast<uintptr_t>(drawable));
            hash = MixHash(hash, drawable->DrawSignature());
            const Affine2D& m = item.world;
            for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty, item.color.r, item.color.g, item.color.b, item.color.a})
                hash = MixHash(hash, f);
        }
    }
    return hash;
}

void SceneRenderer::DrawItems(std::span<const DrawItem> items, const Affine2D& view, Texture* target) {
    DrawContext context{renderer_, atlases_, text_, &sprites_, view, stats_.frames, target, std::nullopt};
    renderer_.SetClip(std::nullopt);
    for (const auto& [index, drawable] : drawables_) {
        std::optional<IntRect> clip = drawable->Clip();
        if (clip != context.clip) {
            renderer_.SetClip(clip);
            context.clip = clip;
        }
        drawable->Draw(context, items[index]);
    }
    renderer_.SetClip(std::nullopt);
    stats_.lastDrawables = drawables_.size();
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
        DrawItems(items, view, into);
        ++stats_.redrawn;
        return true;
    }
    if (!frame_ || frame_->Width() != w || frame_->Height() != h) {
        frame_ = renderer_.CreateRenderTarget(w, h);
        valid_ = false;
        if (!frame_) {
            // No off-screen target on this back end: draw every frame.
            retained_ = false;
            renderer_.SetRenderTarget(into);
            return Render(into);
        }
    }
    bool redraw = !valid_ || signature != lastSignature_;
    if (redraw) {
        renderer_.SetRenderTarget(frame_.get());
        renderer_.Clear(clear_);
        DrawItems(items, view, frame_.get());
        renderer_.SetRenderTarget(into);
        lastSignature_ = signature;
        valid_ = true;
        ++stats_.redrawn;
    } else {
        ++stats_.represented;
    }
    renderer_.SetClip(std::nullopt);
    if (presentEffect_ && presentEffect_(renderer_, *frame_)) return redraw;
    QuadStyle copy;
    copy.blend = Blend::None;
    renderer_.DrawTexture(*frame_, {0, 0, static_cast<float>(w), static_cast<float>(h)}, copy);
    return redraw;
}

}  // namespace eng
