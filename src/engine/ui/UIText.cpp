/*
 * Draws a string, or the localized text of a key, as textured quads inside the node's rectangle.
 * Reading the text first brings a keyed string up to date, so drawing, fitting and the draw
 * signature see the current language. A draw picks a font size in canvas units, turns it into a
 * pixel style, fetches the rasterised block and paints shadow, outline and fill in that order. The
 * fitted size is kept between draws; style setters drop it through one shared helper, and a new
 * text is caught by comparison.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace eng {

const std::string& UIText::Text() const {
    RefreshKey();
    return text_;
}

// Runs from const readers, hence the mutable fields. Without a UI system the generation counts as
// 1 and the key itself becomes the text. It does not call Changed: the new string shows up through
// the hash in DrawSignature and the text comparison in ComputeFontSize.
void UIText::RefreshKey() const {
    if (key_.empty()) return;
    UISystem* ui = UISystem::Of(GetWorld());
    uint64_t generation = ui ? ui->LocalizationGeneration() : 1;
    if (generation == keyGeneration_) return;
    keyGeneration_ = generation;
    text_ = ui ? ui->Localize(key_) : key_;
}

void UIText::Changed() {
    MarkChanged();
    // The outline is not part of FitKey, so this reset is what makes a new outline size lead to a
    // new fit.
    fitKey_.reset();
}

void UIText::SetText(std::string_view text) {
    key_.clear();
    if (text == text_) return;
    text_ = text;
    Changed();
}

void UIText::SetKey(std::string_view key) {
    if (key.empty()) {
        key_.clear();
        return;
    }
    key_ = key;
    // 0 differs from the 1 used without a UI system, so there the next Text() replaces the old
    // string.
    keyGeneration_ = 0;
    Changed();
}

void UIText::SetFontSize(int size) {
    // The lower bound of 1 also keeps the clamps of the best-fit minimum valid, since they use the
    // font size as their upper limit.
    size = std::clamp(size, 1, 400);
    if (size == fontSize_) return;
    fontSize_ = size;
    appliedSize_ = size;
    Changed();
}

void UIText::SetAlignment(HAlign horizontal, VAlign vertical) {
    halign_ = horizontal;
    valign_ = vertical;
    Changed();
}

void UIText::SetWrap(bool wrap) {
    wrap_ = wrap;
    Changed();
}

void UIText::SetBold(bool bold) {
    bold_ = bold;
    Changed();
}

void UIText::SetOutline(std::optional<TextOutline> outline) {
    outline_ = outline;
    Changed();
}

void UIText::SetShadow(std::optional<TextShadow> shadow) {
    shadow_ = shadow;
    Changed();
}

void UIText::SetBestFit(std::optional<int> minSize) {
    bestFitMin_ = minSize;
    Changed();
}

void UIText::OnEnable() {
    RefreshKey();
}

uint64_t UIText::DrawSignature() const {
    return MixHash(UIGraphic::DrawSignature(), static_cast<uint64_t>(std::hash<std::string>{}(Text())));
}

TextStyle UIText::StyleAt(int pixelSize, float canvasScale, float rectWidth) const {
    TextStyle style;
    style.size = std::max(1, pixelSize);
    style.bold = bold_;
    style.align = halign_;
    // Rounded down so lines wrap within the rectangle: 300.5 units at scale 1.5 give 450.75, so
    // 450 pixels. A wrap width of 0 stands for no wrapping.
    style.wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(rectWidth * canvasScale))) : 0;
    // A requested outline keeps at least one pixel on small canvases: size 1 at scale 0.4 rounds
    // to 0 and is raised to 1.
    style.outline = outline_ && outline_->size > 0
                        ? std::max(1, static_cast<int>(std::lround(outline_->size * canvasScale)))
                        : 0;
    return style;
}

// Tries the cheapest answer first: the size from the last call, then the one the text system
// remembers, then a search. Both the search and the remembered size work in canvas units; styleOf
// converts to pixels.
int UIText::ComputeFontSize(TextSystem& text, float canvasScale) {
    if (!bestFitMin_) {
        appliedSize_ = fontSize_;
        return fontSize_;
    }
    const std::string& content = Text();
    LocalRect r = Rect().Rect();
    const FitKey key{fontSize_, *bestFitMin_, r.w, r.h, canvasScale, wrap_, bold_};
    if (fitKey_ && *fitKey_ == key && fitText_ == content) return appliedSize_;
    const std::string remembered = RememberedFitKey(key, content);
    // A remembered size counts only inside the current range; otherwise the search runs. A minimum
    // above the font size is lowered to it.
    if (auto size = text.RememberedFit(remembered);
        size && *size >= std::clamp(*bestFitMin_, 1, fontSize_) && *size <= fontSize_) {
        appliedSize_ = *size;
        fitKey_ = key;
        fitText_ = content;
        return *size;
    }
    // Room in pixels, with half a pixel of slack so rounding does not reject a text that just
    // fits.
    const float roomW = r.w * canvasScale + 0.5f, roomH = r.h * canvasScale + 0.5f;
    // Sizes are tried on the font's design metrics first, and only the size they point to (and its
    // neighbour) is measured by shaping: every shaped size loads its glyphs afresh.
    auto styleOf = [&](int size) {
        return StyleAt(static_cast<int>(std::lround(size * canvasScale)), canvasScale, r.w);
    };
    int measuredLines = 0;  // of the last shaped size
    auto fitsBy = [&](bool shaped) {
        return [&, shaped](int size) {
            TextStyle style = styleOf(size);
            Vec2 m = shaped ? text.MeasureOnly(content, style) : text.Estimate(content, style);
            if (shaped) {
                const TextSystem::LineMetrics lines = text.LineMetricsAt(style.size);
                // Solves height = (lines - 1) * skip + line height for the lines: 102 pixels with
                // height 30 and skip 36 give 72 / 36 + 1 = 3.
                measuredLines =
                    lines.skip > 0 ? static_cast<int>(std::lround((m.y - lines.height) / lines.skip)) + 1 : 1;
            }
            // The stroke sticks out on both sides, so it takes room twice on each axis.
            float stroke = 2.f * style.outline;
            return m.x + stroke <= roomW && m.y + stroke <= roomH;
        };
    };
    // A larger size wraps into no fewer lines: when as many lines are already too tall, it cannot fit.
    auto tooTall = [&](int size) {
        TextStyle style = styleOf(size);
        const TextSystem::LineMetrics lines = text.LineMetricsAt(style.size);
        // Uses the count left by the last shaped measurement: 3 lines at skip 48 and height 40
        // need 136 pixels before the stroke.
        const float height = static_cast<float>((measuredLines - 1) * lines.skip + lines.height);
        return height + 2.f * style.outline > roomH;
    };
    const int best = LargestFitting(std::clamp(*bestFitMin_, 1, fontSize_), fontSize_, fitsBy(false),
                                    fitsBy(true), tooTall);
    appliedSize_ = best;
    fitKey_ = key;
    fitText_ = content;
    text.RememberFit(remembered, best);
    return best;
}

std::string UIText::RememberedFitKey(const FitKey& key, const std::string& content) const {
    // Everything the search above depends on besides the font; floats with all their digits.
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d %d %.9g %.9g %.9g %d %d %d", key.fontSize, key.minSize, key.w,
                  key.h, key.scale, key.wrap, key.bold, outline_ ? outline_->size : 0);
    // The zero character keeps text that ends in digits apart from the numbers that follow.
    return content + '\0' + numbers;
}

void UIText::Draw(DrawContext& context, const DrawItem& item) {
    if (!context.text) return;
    const std::string& content = Text();
    if (content.empty()) return;
    QuadStyle fillStyle = StyleFor(item);
    // A fully transparent fill ends the draw here, so shadow and outline vanish with it.
    if (fillStyle.alpha <= 0) return;
    LocalRect r = Rect().Rect();
    Canvas* canvas = Canvas::RootOf(GetNode());
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    int size = ComputeFontSize(*context.text, scale);
    TextStyle style = StyleAt(static_cast<int>(std::lround(size * scale)), scale, r.w);
    const TextBlock* block = context.text->Get(content, style);
    if (!block) return;

    // The block is measured in pixels; dividing by the scale brings it back to the canvas units of
    // the rectangle.
    const float bw = block->width / scale, bh = block->height / scale;
    float x = r.x;
    if (halign_ == HAlign::Center) x = r.x + (r.w - bw) / 2;
    if (halign_ == HAlign::Right) x = r.x + r.w - bw;
    // y grows upwards and top is the block's upper edge. With r.y 0, height 100 and a block 40
    // high, Middle gives 70, so the text spans 30 to 70.
    float top = r.y + r.h;
    if (valign_ == VAlign::Middle) top = r.y + (r.h + bh) / 2;
    if (valign_ == VAlign::Bottom) top = r.y + bh;

    auto drawBlock = [&](TextLayer layer, Vec2 offset, float grow, eng::Color tint, float alpha) {
        const Texture& texture = *block->Layer(layer);
        // The negative height makes the quad run down from its top edge. grow widens it on all
        // sides: a 100-unit block with grow 4 becomes 108 wide and starts 4 further left.
        Affine2D q = item.world * Affine2D{bw + 2 * grow,        0, 0, -(bh + 2 * grow), x - grow + offset.x,
                                           top + grow + offset.y};
        bool axisAligned = std::abs(q.b) < 1e-3f && std::abs(q.c) < 1e-3f;
        // Only quads within a pixel of the texture's size are snapped; rotated or scaled text
        // keeps its exact transform. The signs are kept so mirrored text stays mirrored.
        if (axisAligned && std::abs(std::abs(q.a) - texture.Width()) < 1.f &&
            std::abs(std::abs(q.d) - texture.Height()) < 1.f) {
            // Unscaled at whole pixels: crisp glyphs and the back end's fastest copy.
            q.a = q.a < 0 ? -static_cast<float>(texture.Width()) : static_cast<float>(texture.Width());
            q.d = q.d < 0 ? -static_cast<float>(texture.Height()) : static_cast<float>(texture.Height());
            q.tx = std::round(q.tx);
            q.ty = std::round(q.ty);
        }
        context.text->DrawLayer(*block, layer, q, tint, alpha);
    };
    auto inherited = [&](ColorF c) {
        ColorF m = c * item.color;
        // Alpha travels apart from the opaque tint, so the callers can multiply in the label's own
        // alpha.
        return std::make_pair(ToColor({m.r, m.g, m.b, 1}), std::clamp(m.a, 0.f, 1.f));
    };
    const float grow = block->outline / scale;
    if (shadow_) {
        auto [tint, alpha] = inherited(shadow_->color);
        // With a stroke, the shadow takes the wider stroke shape, so it matches the outlined
        // letters. The stroke layer is asked for only when the block has one.
        drawBlock(block->stroke ? TextLayer::Stroke : TextLayer::Fill, shadow_->offset,
                  block->stroke ? grow : 0, tint, alpha * Color().a);
    }
    if (block->stroke && outline_) {
        auto [tint, alpha] = inherited(outline_->color);
        drawBlock(TextLayer::Stroke, {}, grow, tint, alpha * Color().a);
    }
    drawBlock(TextLayer::Fill, {}, 0, fillStyle.tint, fillStyle.alpha);
}

}  // namespace eng
