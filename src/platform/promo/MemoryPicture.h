// Puts a picture held in memory (a downloaded advert, a QR code) onto the UIImage of its node. Textures
// belong to the renderer, which only drawing reaches, so the texture is made the first time the node is
// drawn after Show; the picture appears from the next frame on. Show(nullptr) takes it off again.
#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Image.h"

namespace GameClient {

class MemoryPicture : public eng::Drawable {
  public:
    void Show(std::shared_ptr<const eng::Image> picture);
    const std::shared_ptr<const eng::Image>& Picture() const { return picture_; }
    // A texture has been made from the current picture and handed to the image.
    bool Uploaded() const { return uploaded_; }

    void Draw(eng::DrawContext& context, const eng::DrawItem& item) override;

  private:
    std::shared_ptr<const eng::Image> picture_;
    bool uploaded_ = false;
};

}  // namespace GameClient
