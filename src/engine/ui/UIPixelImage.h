// A UI picture of pixels the game made in memory (a QR code, a capture of the screen, a downloaded
// advert) rather than a sprite of an atlas. The pixels are kept and turned into a texture the first time
// the picture is drawn after they changed (only drawing reaches the renderer), so a screen can set them
// before any renderer is at hand; the picture shows from that draw on. Until then, or with no pixels,
// the image's sprite shows, or nothing when it has none.
//
// Smooth pictures are drawn like any image, from a copy scaled to their size on screen; nearest ones keep
// hard pixel edges (QR codes): sampled nearest and drawn straight from their texture.
// Layout type "PixelImage", settings: sprite, color, preserveAspect, raycastTarget, nearest.
#pragma once

#include <memory>

#include "engine/render/Image.h"
#include "engine/ui/UIImage.h"

namespace eng {

class ComponentData;

class UIPixelImage : public UIImage {
  public:
    static constexpr const char* kType = "PixelImage";
    // Makes the type known to the layouts (once; later calls do nothing).
    static void Register();

    void Bind(const ComponentData& data);

    // Pixels shared with whoever made them (an advert cache) are not copied. Empty or null: no picture.
    void SetPixels(std::shared_ptr<const Image> pixels);
    void SetPixels(Image pixels);
    void ClearPixels() { SetPixels(std::shared_ptr<const Image>()); }
    bool HasPixels() const { return pixels_ != nullptr; }
    // The pixels shown (nullptr when there are none).
    const Image* Pixels() const { return pixels_.get(); }
    // The current pixels have been made into a texture.
    bool Uploaded() const { return pixels_ && !stale_ && hasTexture_; }

    bool Nearest() const { return nearest_; }
    void SetNearest(bool on);

    void Draw(DrawContext& context, const DrawItem& item) override;

  private:
    void Upload(Renderer& renderer);
    void DrawSharp(DrawContext& context, const DrawItem& item);

    std::shared_ptr<const Image> pixels_;
    std::shared_ptr<Texture> texture_;
    bool hasTexture_ = false;
    bool stale_ = false;
    bool nearest_ = false;
};

}  // namespace eng
