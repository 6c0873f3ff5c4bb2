// A UI picture of pixels the game made itself (a QR code, a capture of the screen) rather than a sprite
// of an atlas. The pixels are kept in memory and turned into a texture the first time they are drawn
// after a change, so a screen can set them before any renderer is at hand.
//
// Cannot do: slicing or filling; the picture stretches to the rectangle, or keeps its aspect with
// preserveAspect. Layout settings: preserveAspect (bool), nearest (bool: hard pixel edges, for QR codes).
#pragma once

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UIGraphic.h"

namespace GameClient {

class PixelPicture : public eng::UIGraphic {
  public:
    static constexpr const char* kType = "PixelPicture";

    void Bind(const eng::ComponentData& data);

    void SetPixels(eng::Image pixels);
    const eng::Image& Pixels() const { return pixels_; }
    void SetPreserveAspect(bool on);
    void SetNearest(bool on);

    void Draw(eng::DrawContext& context, const eng::DrawItem& item) override;

  private:
    eng::Image pixels_;
    std::unique_ptr<eng::Texture> texture_;
    bool stale_ = false;
    bool preserveAspect_ = false;
    bool nearest_ = false;
};

}  // namespace GameClient
