// A UI label: literal text, or a localization key whose text comes from the UI system's localizer (and
// follows language changes); font size in canvas units, colour, horizontal and vertical alignment,
// wrapping at the rectangle's width, an outline and a shadow, and best fit, which shrinks the font
// (down to a minimum size) until the text fits the rectangle, so long translations do not clip.
// Text is rasterised at the canvas scale (crisp at every window size) and cached by the text system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Text.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

struct TextOutline {
    int size = 0;  // canvas units
    ColorF color{0, 0, 0, 1};
};

struct TextShadow {
    Vec2 offset{2, -2};  // canvas units, y up
    ColorF color{0, 0, 0, 0.55f};
};

class UIText : public UIGraphic {
  public:
    // Texts are looked up on their nodes every frame (scores, timers): by a bit, not a cast.
    ENG_BEHAVIOUR_KIND(UIText, UIGraphic)
    // The text shown (for a keyed text, the localized one).
    const std::string& Text() const;
    void SetText(std::string_view text);
    // Shows the localized text of `key` ("" clears the key and keeps the current text).
    void SetKey(std::string_view key);
    const std::string& Key() const { return key_; }

    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    void SetAlignment(HAlign horizontal, VAlign vertical);
    HAlign HorizontalAlign() const { return halign_; }
    VAlign VerticalAlign() const { return valign_; }
    void SetWrap(bool wrap);
    void SetBold(bool bold);
    void SetOutline(std::optional<TextOutline> outline);
    void SetShadow(std::optional<TextShadow> shadow);
    // Best fit between minSize and the font size; std::nullopt turns it off.
    void SetBestFit(std::optional<int> minSize);
    // The font size in canvas units used at the last draw (after best fit).
    int AppliedFontSize() const { return appliedSize_; }
    // Works out best fit now with `text` (the draw does it by itself), at a canvas scale.
    int ComputeFontSize(TextSystem& text, float canvasScale);

    void Draw(DrawContext& context, const DrawItem& item) override;
    uint64_t DrawSignature() const override;

  protected:
    void OnEnable() override;

  private:
    void RefreshKey() const;
    TextStyle StyleAt(int pixelSize, float canvasScale, float rectWidth) const;
    void Changed();

    mutable std::string text_;
    std::string key_;
    mutable uint64_t keyGeneration_ = 0;
    int fontSize_ = 40;
    HAlign halign_ = HAlign::Center;
    VAlign valign_ = VAlign::Middle;
    bool wrap_ = false;
    bool bold_ = false;
    std::optional<TextOutline> outline_;
    std::optional<TextShadow> shadow_;
    std::optional<int> bestFitMin_;
    int appliedSize_ = 40;
    // Best fit is worked out again only when one of these changes.
    // What the fitted size was worked out for; the text is kept apart, assigned into the same string,
    // so checking it every frame copies nothing.
    struct FitKey {
        int fontSize = 0, minSize = 0;
        float w = -1, h = -1, scale = 0;
        bool wrap = false, bold = false;
        bool operator==(const FitKey&) const = default;
    };
    std::optional<FitKey> fitKey_;
    std::string fitText_;
    // The key the text system remembers this fit by, across starts.
    std::string RememberedFitKey(const FitKey& key, const std::string& content) const;
};

}  // namespace eng
