// Text on screen: strings rasterised once with SDL_ttf (HarfBuzz shaping) in the CJK font fontconfig
// finds, kept as textures in a cache keyed by (text, size, style, wrap width, alignment, outline) and
// reused every frame; the least recently used block goes when the cache is over its budget. Colours are
// applied when drawing, so the same block serves every colour, fade and shadow: as tints where the renderer
// tints cheaply, else from copies of the block made once in each colour it is drawn in (DrawLayer).
//
// LIMITATIONS: one font family for every text; bold and italic are FreeType's synthetic styles (text with
// ideographs keeps its outline thin and drops a bold that would close dense characters at small sizes);
// the outline is the glyphs' coverage grown by its width (a second texture, round-cornered), the shadow a
// tinted, offset copy of the text; a block returned by Get is valid until the next Get, Measure or Draw
// (eviction may free it). Without a font nothing is drawn and every size measures zero (logged once with
// the Debian package to install). DEPENDENCIES: SDL2_ttf 2.20 (HarfBuzz), fontconfig through FontLocator,
// Renderer for the textures.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/fs/MappedFile.h"
#include "engine/render/Renderer.h"
#include "engine/text/DrawnTextStore.h"
#include "engine/text/FitMemory.h"
#include "engine/text/FontLocator.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// What changes the rasterised pixels (part of the cache key).
struct TextStyle {
    int size = 28;  // pixels (point size at 72 dpi)
    bool bold = false;
    bool italic = false;
    int wrapWidth = 0;            // 0: lines break only at "\n"
    HAlign align = HAlign::Left;  // of the lines inside the block, and of the block inside a box
    int outline = 0;              // pixels of outline around the glyphs, 0 for none
    auto operator<=>(const TextStyle&) const = default;
};

// What only tints or places the block (not part of the key).
struct TextLook {
    Color color = Color::White();
    Color outlineColor = Color::Black();
    std::optional<Vec2> shadowOffset;
    Color shadowColor{0, 0, 0, 140};
    float alpha = 1;
};

enum class TextLayer { Fill, Stroke };

// One rasterised block: the glyphs in white, and (with an outline) the stroke in white, `outline` pixels
// larger on every side.
struct TextBlock {
    TexturePtr fill;
    TexturePtr stroke;
    int width = 0;  // of the fill
    int height = 0;
    int lineCount = 0;
    int outline = 0;

    const Texture* Layer(TextLayer layer) const {
        return layer == TextLayer::Stroke ? stroke.get() : fill.get();
    }

    // Each layer's coverage, one byte a pixel, and copies of the layers in the colours they were drawn in
    // (most recently used first), for renderers that tint by the pixel (TextSystem::DrawLayer).
    std::vector<uint8_t> fillCoverage, strokeCoverage;
    struct Tinted {
        TextLayer layer = TextLayer::Fill;
        Color colour;
        TexturePtr texture;
    };
    mutable std::vector<Tinted> tinted;
};

struct TextCacheStats {
    size_t hits = 0;
    size_t rasterised = 0;
    size_t evicted = 0;
    size_t entries = 0;
    size_t bytes = 0;
};

// What is on screen at once fits within it (the gift board over the main menu, the busiest, holds about
// 100 blocks and 4 MB); the rest is texts gone by (scores, timers, closed screens), which would
// otherwise pile up over a session: a run's changing scores alone fill any budget within minutes.
struct TextCacheBudget {
    size_t maxEntries = 256;
    size_t maxBytes = 5u << 20;  // of texture pixels, tinted copies included
};

// Where a text system keeps what it learned for the next start; empty paths keep nothing.
struct TextMemoryFiles {
    std::filesystem::path fits;        // best-fit sizes
    std::filesystem::path drawnTexts;  // the blocks a start draws
};

class TextSystem {
  public:
    // Opens `font` (the CJK font from fontconfig by default); with none, draws nothing and says once why.
    // With `memory`, best-fit sizes (FitMemory) and the blocks the start draws (DrawnTextStore) are kept
    // from one start to the next; without, fits are remembered for this process only.
    explicit TextSystem(Renderer& renderer, std::optional<FontFile> font = FindFontForLanguage("zh-cn"),
                        TextCacheBudget budget = {}, TextMemoryFiles memory = {});
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    bool HasFont() const { return font_ != nullptr; }
    const std::optional<FontFile>& Font() const { return fontFile_; }

    // The cached block for the text, rasterised on first use; nullptr for empty text or without a font.
    const TextBlock* Get(std::string_view text, const TextStyle& style);
    // Width and height of the block (without outline) that Draw would place.
    Vec2 Measure(std::string_view text, const TextStyle& style);
    // The same size worked out from the font's metrics without rasterising (best fit tries many sizes).
    Vec2 MeasureOnly(std::string_view text, const TextStyle& style);
    // A guess at MeasureOnly from the font's design advances scaled to the size: no glyph is loaded,
    // shaped or hinted, so it costs little at any size but may be a few pixels off (hinting rounds each
    // advance; kerning and synthetic bold are left out). For searching sizes; check the choice with
    // MeasureOnly. Zero without a font.
    Vec2 Estimate(std::string_view text, const TextStyle& style);
    // The height of one line and the distance between lines at `size` pixels, as SDL_ttf works them out
    // (a block of n lines is (n - 1) * skip + height tall), without setting the font's size. Zeros
    // without a font.
    struct LineMetrics {
        int height = 0, skip = 0;
    };
    LineMetrics LineMetricsAt(int size);
    // Draws one layer of a block through `quad` in `tint` at `alpha`. Where the renderer tints by the pixel
    // (SDL's software renderer: several times slower than a plain blend), the layer is drawn from a copy
    // made once in that colour and kept with the block; making one costs less than one tinted draw.
    void DrawLayer(const TextBlock& block, TextLayer layer, const Affine2D& quad, Color tint, float alpha);
    // Draws the text aligned inside `box` (style.align horizontally, `valign` vertically); returns the
    // rectangle the fill covers.
    Rect Draw(std::string_view text, const TextStyle& style, const Rect& box, const TextLook& look = {},
              VAlign valign = VAlign::Top);

    // The best-fit size found before for `key` (which names the text, its box and everything else the
    // fit depends on, but not the font: the memory belongs to this system's font), and remembering one.
    std::optional<int> RememberedFit(const std::string& key) { return fits_.Find(key); }
    void RememberFit(const std::string& key, int size) { fits_.Remember(key, size); }
    // The start has drawn its first frame: blocks made from now on are not kept for the next start.
    void EndStart() { drawn_.EndStart(); }
    // Writes what the next start should find (fits learned, blocks the start had to make), if anything.
    void SaveForNextStart();

    const TextCacheStats& Stats() const { return stats_; }
    // Forgets every block, measured width, sized font and remembered fit, as a first start would have none.
    void ClearCache();

  private:
    struct Key {
        std::string text;
        TextStyle style;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Key key;
        TextBlock block;
        size_t bytes = 0;
    };

    std::optional<TextBlock> Rasterise(const std::string& text, const TextStyle& style);
    // A block made from, or turned into, the coverage planes a DrawnTextStore keeps.
    std::optional<TextBlock> FromStored(StoredTextBlock stored);
    static StoredTextBlock ToStored(const TextBlock& block);
    // Line widths are remembered by size, style and line: best fit measures a text at several sizes and
    // then wraps it again at the size it chose, and a layout pass measures the same texts every time.
    int LineWidth(std::string_view line, const TextStyle& style);
    // The font at the style's size and style. A font's glyph cache is flushed whenever its size changes,
    // and best fit measures texts at several sizes: the sizes it comes back to get fonts of their own,
    // kept open while in use, so one font resized back and forth does not load every glyph again.
    TTF_Font* FontFor(const TextStyle& style);
    // The first font set to the style's size and style (only when they change).
    TTF_Font* ResizedFirstFont(const TextStyle& style);
    void CloseSizedFonts();
    void Evict();
    const Texture* TintedLayer(const TextBlock& block, TextLayer layer, Color colour);
    static constexpr size_t kTintedPerBlock = 4;  // fill, stroke, shadow and one colour on its way in
    static size_t LayerBytes(const Texture& texture);
    static size_t TintedBytes(const TextBlock& block);

    class DesignMetrics;  // the font's unscaled advances, read without loading glyphs

    Renderer& renderer_;
    std::optional<FontFile> fontFile_;
    MappedFile fontData_;  // the font file, which the open font reads from
    TTF_Font* font_ = nullptr;
    std::unique_ptr<DesignMetrics> design_;
    int measureSize_ = 28, measureStyle_ = 0;  // what font_ is set to
    struct SizedFont {
        int size = 0, style = 0;
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    static constexpr size_t kMaxSizedFonts = 12;
    std::vector<SizedFont> sizedFonts_;
    uint64_t fontUses_ = 0;
    std::unordered_set<int> firstFontSizes_;  // sizes and styles the first font has been set to
    static constexpr size_t kMaxRememberedWidths = 8192;
    std::unordered_map<std::string, int> widths_;
    bool ttfStarted_ = false;
    TextCacheBudget budget_;
    FitMemory fits_;
    DrawnTextStore drawn_;
    std::list<Entry> lru_;  // most recently used first
    std::map<Key, std::list<Entry>::iterator> index_;
    // The last evicted entry and its index node, emptied, for the next block made.
    std::list<Entry> spareEntries_;
    std::map<Key, std::list<Entry>::iterator>::node_type spareIndexNode_;
    TextCacheStats stats_;
};

}  // namespace eng
