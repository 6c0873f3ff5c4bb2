// A game sprite in world units: a sprite from an atlas ("Atlas/Sprite"), drawn centred on its node
// (or at its pivot), one world unit = 100 sprite pixels unless a size is given, tinted by its colour and
// the node's inherited colour, optionally flipped or 9-sliced to its size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"

namespace eng {

class SpriteRenderer : public Drawable {
  public:
    const std::string& SpriteName() const { return spriteName_; }
    // "Atlas/Sprite"; a name without a slash looks in the "UI" atlas.
    void SetSprite(std::string_view name);
    ColorF Color() const { return color_; }
    void SetColor(ColorF color);
    // Size in world units; unset: the sprite's pixel size / 100.
    void SetSize(std::optional<Vec2> size);
    // Fraction of the sprite at the node's position (default the centre).
    void SetPivot(Vec2 pivot);
    void SetFlip(bool x, bool y);
    // Turned, it may be drawn unfiltered (QuadStyle::unfilteredTurn): for fast-moving pieces.
    void SetUnfilteredTurn(bool unfiltered) { unfilteredTurn_ = unfiltered; }

    void Draw(DrawContext& context, const DrawItem& item) override;
    uint64_t DrawSignature() const override;

  private:
    std::string spriteName_;
    ColorF color_;
    std::optional<Vec2> size_;
    Vec2 pivot_{0.5f, 0.5f};
    bool flipX_ = false, flipY_ = false;
    bool unfilteredTurn_ = false;
    std::optional<Sprite> resolved_;
    int lastW_ = -1, lastH_ = -1;
    bool directLast_ = false;
    mutable uint64_t settleNonce_ = 0;
};

// Splits "Atlas/Sprite" (a bare name means the "UI" atlas).
std::pair<std::string_view, std::string_view> SplitSpriteName(std::string_view name);

}  // namespace eng
