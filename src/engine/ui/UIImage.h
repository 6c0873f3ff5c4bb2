// A UI picture: a sprite from an atlas by "Atlas/Sprite" name (or a texture of the game's own, such as a
// QR code or a downloaded advert), or a plain colour block when it has neither. Simple images stretch to
// the rectangle (or keep the sprite's aspect with preserveAspect), sliced ones keep their 9-slice borders,
// filled ones show only fillAmount of the picture from the left or right (energy bars). Steady images are
// drawn from a copy already scaled to their on-screen size.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Atlas.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, FilledHorizontal };
enum class FillOrigin { Left, Right };

class UIImage : public UIGraphic {
  public:
    // Looked up on their nodes as often as texts are (icons, bars).
    ENG_BEHAVIOUR_KIND(UIImage, UIGraphic)
    const std::string& SpriteName() const { return spriteName_; }
    // "Atlas/Sprite"; a bare name looks in the "UI" atlas; "" shows the plain colour.
    void SetSprite(std::string_view name);
    // A texture the caller keeps alive as long as the image shows it (nullptr: back to the sprite).
    void SetTexture(std::shared_ptr<Texture> texture);

    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    float FillAmount() const { return fill_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    void SetFillOrigin(FillOrigin origin);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize(DrawContext* context = nullptr);
    // The resolved sprite (atlases come from the draw context the first time it is drawn).
    const std::optional<Sprite>& ResolvedSprite() const { return sprite_; }

    void Draw(DrawContext& context, const DrawItem& item) override;
    uint64_t DrawSignature() const override;

  private:
    const Sprite* Resolve(DrawContext& context);
    void DrawPlain(DrawContext& context, const Affine2D& quad, const QuadStyle& style);

    std::string spriteName_;
    std::shared_ptr<Texture> texture_;
    std::optional<Sprite> sprite_;
    std::optional<Sprite> textureSprite_;
    bool directLast_ = false;
    mutable uint64_t settleNonce_ = 0;
    bool resolved_ = false;
    ImageType type_ = ImageType::Simple;
    float fill_ = 1;
    FillOrigin origin_ = FillOrigin::Left;
    bool preserveAspect_ = false;
    int lastW_ = -1, lastH_ = -1;  // pixel size last drawn at (a changing size is drawn uncached)
};

// The largest rectangle of width / height `aspect` centred in `r`.
LocalRect FitAspect(LocalRect r, float aspect);

}  // namespace eng
