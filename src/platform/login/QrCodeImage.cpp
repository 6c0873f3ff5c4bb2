/*
 * Turns a text into a QR texture in two steps: SetQrText encodes it and marks the texture stale,
 * and the next Draw builds the texture, because a renderer is at hand only there. Until a code
 * exists, the sprite set by Awake or Bind is shown.
 */
#include "platform/login/QrCodeImage.h"

#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/ComponentData.h"

namespace GameClient {

void QrCodeImage::Awake() {
    eng::UIImage::Awake();
    SetSprite("UI/white");
    SetPreserveAspect(true);
    SetRaycastTarget(false);
}

void QrCodeImage::Bind(const eng::ComponentData& data) {
    SetSprite(data.String("sprite", "UI/white"));
}

void QrCodeImage::SetQrText(std::string_view text) {
    // Setting the same text again keeps the finished texture; a text that got no code is encoded
    // afresh.
    if (text == text_ && (code_ || text.empty())) return;
    text_ = text;
    code_.reset();
    if (!text_.empty()) code_ = eng::QrCode::Encode(text_);
    if (!text_.empty() && !code_) eng::Log::Warning("QrCodeImage: this address has no QR code");
    textureStale_ = true;
    MarkChanged();
}

void QrCodeImage::Draw(eng::DrawContext& context, const eng::DrawItem& item) {
    if (textureStale_) {
        textureStale_ = false;
        std::shared_ptr<eng::Texture> texture;
        if (code_) {
            eng::RgbaImage modules = code_->Render(eng::QrCode::kGamePixelsPerModule);
            eng::Image pixels;
            pixels.width = modules.width;
            pixels.height = modules.height;
            pixels.rgba = std::move(modules.pixels);
            // Nearest: scaled modules keep their hard edges.
            texture = context.renderer.CreateTexture(pixels, eng::TextureFilter::Nearest);
        }
        // Without a code this passes a null texture, which takes away the previous code's picture.
        SetTexture(std::move(texture));
    }
    eng::UIImage::Draw(context, item);
}

}  // namespace GameClient
