// Base of what a UI node draws (images, texts): a colour, whether it takes pointer hits (raycastTarget),
// a state tint that controls apply on top of the colour (pressed, disabled), and the clip of masks above.
#pragma once

#include "engine/render/Drawable.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class UIGraphic : public Drawable {
  public:
    ENG_BEHAVIOUR_KIND(UIGraphic, Drawable)

    ColorF Color() const { return color_; }
    void SetColor(ColorF color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplies the colour; set by controls for their pressed and disabled looks.
    ColorF StateTint() const { return stateTint_; }
    void SetStateTint(ColorF tint);

    // The node's rectangle (the RectTransform is added on wake when missing).
    RectTransform& Rect() const { return *rect_; }

    uint64_t DrawSignature() const override;
    std::optional<IntRect> Clip() const override;

  protected:
    void Awake() override;
    // Colour, state tint and the node's inherited colour, as one 8-bit colour and an alpha.
    QuadStyle StyleFor(const DrawItem& item) const;

  private:
    ColorF color_;
    ColorF stateTint_;
    bool raycastTarget_ = true;
    RectTransform* rect_ = nullptr;
};

}  // namespace eng
