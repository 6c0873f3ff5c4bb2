// The focus frame: a bright rounded outline, with a dark rim so it reads on light and dark art alike,
// drawn around the control the remote has focused (UINavigation of the world's UI system) while the frame
// is visible. It sits on a node of its own at the top of the UI's draw order; where that node is does not
// matter, the outline follows the focused control's rectangle on screen.
#pragma once

#include "engine/render/Drawable.h"

namespace eng {

class UIFocusFrame : public Drawable {
  public:
    ColorF color{1.0f, 0.83f, 0.25f, 1};
    ColorF rim{0.08f, 0.05f, 0.16f, 0.9f};
    // Thickness of the bright line and the gap around the control, in reference units (scaled like the UI).
    float thickness = 10;
    float margin = 8;

    // Where the outline goes now in window pixels (empty when nothing shows).
    IntRect Outline() const;

    void Draw(DrawContext& context, const DrawItem& item) override;
    uint64_t DrawSignature() const override;

  private:
    float Scale() const;
};

}  // namespace eng
