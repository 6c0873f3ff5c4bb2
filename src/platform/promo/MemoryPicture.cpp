#include "platform/promo/MemoryPicture.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIImage.h"

namespace GameClient {

void MemoryPicture::Show(std::shared_ptr<const eng::Image> picture) {
    picture_ = std::move(picture);
    uploaded_ = false;
    if (!picture_)
        if (auto* image = GetNode().GetBehaviour<eng::UIImage>()) image->SetTexture(nullptr);
    MarkChanged();  // so that a frame is drawn, even over a still screen
}

void MemoryPicture::Draw(eng::DrawContext& context, const eng::DrawItem&) {
    if (uploaded_ || !picture_ || picture_->Empty()) return;
    uploaded_ = true;
    auto* image = GetNode().GetBehaviour<eng::UIImage>();
    if (!image) {
        eng::Log::Error("MemoryPicture: " + GetNode().Name() + " has no image");
        return;
    }
    std::shared_ptr<eng::Texture> texture = context.renderer.CreateTexture(*picture_);
    if (texture) image->SetTexture(std::move(texture));  // a failure is logged by the renderer
}

}  // namespace GameClient
