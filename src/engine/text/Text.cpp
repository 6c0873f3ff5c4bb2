#include "engine/text/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "BuildInfo.h"
#include "engine/log/Log.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextOutline.h"
#include "engine/time/StartupTrace.h"
namespace eng {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

// Adds a rendered line (white glyphs) to `coverage` at (x, y), keeping the stronger coverage where
// lines touch.
void Composite(SDL_Surface* line, CoveragePlane& coverage, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    const int x0 = std::max(0, x), x1 = std::min(coverage.width, x + rgba->w);
    for (int row = 0; row < rgba->h; ++row) {
        const int iy = y + row;
        if (iy < 0 || iy >= coverage.height) continue;
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        uint8_t* dst = &coverage.alpha[static_cast<size_t>(iy) * coverage.width];
        for (int ix = x0; ix < x1; ++ix) dst[ix] = std::max(dst[ix], src[(ix - x) * 4 + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// A layer in `colour`: every pixel that colour, its alpha the coverage scaled by the colour's alpha,
// written straight into the texture (no image in between).
TexturePtr ColouredTexture(Renderer& renderer, const std::vector<uint8_t>& coverage, int width, int height,
                           Color colour) {
    if (coverage.size() != static_cast<size_t>(width) * height) return nullptr;
    struct Layer {
        const std::vector<uint8_t>& coverage;
        int width, height;
        Color colour;
    } layer{coverage, width, height, colour};
    // One reference captured: the fill stays within std::function's own storage.
    return renderer.CreateTextureFilled(
        width, height,
        [&layer](uint8_t* pixels, int pitch) {
            const Color c = layer.colour;
            for (int y = 0; y < layer.height; ++y) {
                uint8_t* p = pixels + static_cast<size_t>(y) * pitch;
                const uint8_t* cov = layer.coverage.data() + static_cast<size_t>(y) * layer.width;
                for (int x = 0; x < layer.width; ++x, p += 4) {
                    p[0] = c.r, p[1] = c.g, p[2] = c.b;
                    p[3] = static_cast<uint8_t>((cov[x] * c.a + 127) / 255);
                }
            }
            return true;
        },
        TextureFilter::Linear);
}

// The room is the block's width less the line's, never negative because the block is as wide as
// its widest line. With 39 pixels of room a centred line starts at 19.
int AlignOffset(HAlign align, int room) {
    switch (align) {
        case HAlign::Center:
            return room / 2;
        case HAlign::Right:
            return room;
        default:
            return 0;
    }
}

// Whether the UTF-8 text holds a character from U+3000 to U+9FFF (CJK punctuation, kana and the common
// ideographs): their lead bytes are 0xE3 to 0xE9. A byte scan, as styles are normalised at every draw.
bool HasIdeographs(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE3 && byte <= 0xE9;
    });
}

// Ideographs pack many strokes close together (繼, 圖, 儲 have twenty and more): FreeType's synthetic
// bold and a wide outline fill the gaps between them, and at small sizes the characters become blobs.
// Text with ideographs keeps its outline to at most one pixel in kIdeographOutlineRatio of its size (never
// less than one), and below kDenseBoldMaxSize pixels it is drawn without the synthetic bold when the bold
// would ink more than kDenseBoldInk of its lines' area (繼續 inks 0.59 at 36 px, 再來一局 0.35, 继续 0.48).
constexpr int kIdeographOutlineRatio = 18;
constexpr int kDenseBoldMaxSize = 48;
constexpr double kDenseBoldInk = 0.5;

// How much of its lines' area (each line's width by the font's height) the rendered text covers.
double InkShare(const CoveragePlane& coverage, const std::vector<int>& widths, int lineHeight) {
    double ink = 0, area = 0;
    for (uint8_t v : coverage.alpha) ink += v / 255.0;
    for (int w : widths) area += static_cast<double>(w) * lineHeight;
    return area > 0 ? ink / area : 0;
}

TextStyle Normalised(TextStyle style, std::string_view text) {
    style.size = std::clamp(style.size, kMinSize, kMaxSize);
    style.wrapWidth = std::max(0, style.wrapWidth);
    style.outline = std::clamp(style.outline, 0, 32);
    if (style.outline > std::max(1, style.size / kIdeographOutlineRatio) && HasIdeographs(text))
        style.outline = std::max(1, style.size / kIdeographOutlineRatio);
    return style;
}

// Gives a value from 0 to 3, which FontFor relies on when it packs size and style into one number.
int StyleBits(const TextStyle& style) {
    return (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
}

}  // namespace

// A FreeType face of its own over the same mapped file, asked only for design-unit advances: they come
// from the font's metrics table without loading, hinting or shaping a glyph, and scale linearly with the
// size, so one number a character serves every size best fit tries.
class TextSystem::DesignMetrics {
  public:
    // The face reads from the given bytes without copying them, so they must stay mapped while
    // this object lives. On failure the face is null, and Valid must be checked before any width
    // or height is asked for.
    DesignMetrics(std::span<const uint8_t> bytes, int index) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        // A face without an em size has no scalable outlines, and the widths and heights below
        // divide by that size.
        if (FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face_) !=
                0 ||
            face_->units_per_EM == 0) {
            if (face_) FT_Done_Face(face_);
            face_ = nullptr;
        }
    }
    ~DesignMetrics() {
        // The face belongs to the library, so it is released first.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    DesignMetrics(const DesignMetrics&) = delete;
    DesignMetrics& operator=(const DesignMetrics&) = delete;

    bool Valid() const { return face_ != nullptr; }
    void Clear() { advances_.clear(); }

    // Width of a line at `size` pixels: the sum of its advances, and for bold the few pixels the
    // emboldened last glyph reaches past its advance.
    int LineWidth(std::string_view line, int size, bool bold) {
        if (line.empty()) return 0;
        DecodeUtf8(line, decoded_);
        long units = 0;
        for (char32_t c : decoded_) units += Advance(c);
        double width = static_cast<double>(units) * size / face_->units_per_EM;
        if (bold) width += size / 24.0;
        return static_cast<int>(std::lround(width));
    }
    // Height of the font and the distance between lines at `size` pixels, in FreeType's fixed point as
    // SDL_ttf works them out from the size's scale.
    int Height(int size) const { return Scaled(face_->ascender - face_->descender, size); }
    int LineSkip(int size) const { return Scaled(face_->height, size); }

  private:
    int Advance(char32_t c) {
        if (auto it = advances_.find(c); it != advances_.end()) return it->second;
        FT_Fixed advance = 0;
        // A character the font lacks maps to glyph 0, so it is as wide as the font's missing-glyph
        // box. An advance that cannot be read counts as 0 and is remembered as such.
        const FT_UInt glyph = FT_Get_Char_Index(face_, c);
        if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        if (advances_.size() >= kMaxAdvances) advances_.clear();
        advances_.emplace(c, static_cast<int>(advance));
        return static_cast<int>(advance);
    }
    // Rounds up to whole pixels. The scale is 16.16 fixed point from units to 1/64 pixel: 1160
    // units at size 20 with 1000 units to the em give 1485 sixty-fourths, or 23.2 pixels, and so
    // 24. Height subtracts the descender because it is negative below the baseline.
    int Scaled(long units, int size) const {
        const FT_Fixed scale = FT_DivFix(static_cast<FT_Long>(size) * 64, face_->units_per_EM);
        return static_cast<int>((FT_MulFix(units, scale) + 63) >> 6);
    }

    static constexpr size_t kMaxAdvances = 16384;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::unordered_map<char32_t, int> advances_;
    std::u32string decoded_;  // the line being measured, its room kept
};

namespace {

// The length and modification time of the file this code was loaded from (the game's program, or on
// Android its library), so that a new build (which may lay out or draw texts differently) never takes an
// old build's drawn texts; empty where it cannot be looked at.
std::string GameBuildStamp() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GameBuildStamp), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path self = info.dli_fname;
    const uint64_t bytes = std::filesystem::file_size(self, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(self, ec);
    if (ec) return {};
    return std::to_string(bytes) + " " + std::to_string(time.time_since_epoch().count());
}

// What the files a text system keeps for the next start hold for: the font file as it is now, the
// libraries that shape and hint it, and the game's build. Empty (nothing is kept across starts) when the
// font file cannot be looked at.
std::string TextFilesWrittenFor(const FontFile& font) {
    std::error_code ec;
    const uint64_t bytes = std::filesystem::file_size(font.path, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(font.path, ec);
    const std::string path = font.path.string();
    if (ec || path.find_first_of("\t\n") != std::string::npos) return {};
    const SDL_version ttf = *TTF_Linked_Version();
    int ftMajor = 0, ftMinor = 0, ftPatch = 0;
    TTF_GetFreeTypeVersion(&ftMajor, &ftMinor, &ftPatch);
    return path + "\t" + std::to_string(font.index) + "\t" + std::to_string(bytes) + "\t" +
           std::to_string(time.time_since_epoch().count()) + "\tSDL_ttf " + std::to_string(ttf.major) + "." +
           std::to_string(ttf.minor) + "." + std::to_string(ttf.patch) + " FreeType " +
           std::to_string(ftMajor) + "." + std::to_string(ftMinor) + "." + std::to_string(ftPatch) +
           "\tgaprush " + build::kVersion + " " + GameBuildStamp();
}

// The name a block is kept under across starts: its text and every field of its (normalised) style.
std::string StoredKey(const std::string& text, const TextStyle& style) {
    return text + '\0' + std::to_string(style.size) + " " + std::to_string(style.bold) + " " +
           std::to_string(style.italic) + " " + std::to_string(style.wrapWidth) + " " +
           std::to_string(static_cast<int>(style.align)) + " " + std::to_string(style.outline);
}

}  // namespace

TextSystem::TextSystem(Renderer& renderer, std::optional<FontFile> font, TextCacheBudget budget,
                       TextMemoryFiles memory)
    : renderer_(renderer), fontFile_(std::move(font)), budget_(budget) {
    StartupTrace::Mark("font found");
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    if (!fontFile_) {
        Log::Warning(std::string("text: no font covering Chinese was found; texts are not drawn. "
                                 "Install the Debian package ") +
                     kCjkFontPackage);
        return;
    }
    // Mapped, not read: FreeType would otherwise seek and read the file for every glyph it loads (and the
    // glyph cache is flushed whenever the size changes, which best-fit layout does often), while a copy
    // of the whole 4-5 MB collection costs its reading and its memory before the first text is drawn.
    fontData_ = MappedFile(fontFile_->path);
    if (fontData_.Mapped() && fontData_.Bytes().size() <= static_cast<size_t>(INT32_MAX)) {
        auto bytes = fontData_.Bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        font_ = rw ? TTF_OpenFontIndexRW(rw, 1, 28, fontFile_->index) : nullptr;
    }
    if (!font_) {
        Log::Warning("text: cannot open font " + fontFile_->path.string() + ": " + TTF_GetError() +
                     "; texts are not drawn. Install the Debian package " + kCjkFontPackage);
        return;
    }
    design_ = std::make_unique<DesignMetrics>(fontData_.Bytes(), fontFile_->index);
    if (!design_->Valid()) design_.reset();  // sizes are then guessed by measuring
    const std::string writtenFor = TextFilesWrittenFor(*fontFile_);
    if (!memory.fits.empty()) fits_ = FitMemory(std::move(memory.fits), writtenFor);
    if (!memory.drawnTexts.empty()) drawn_ = DrawnTextStore(std::move(memory.drawnTexts), writtenFor);
    StartupTrace::Mark("font opened");
    Log::Info("text: font " + fontFile_->family + " (" + fontFile_->path.string() + " #" +
              std::to_string(fontFile_->index) + ")");
}

// The order matters: all fonts are closed before TTF_Quit, and the members, with the mapping the
// fonts read from, are destroyed only after this body.
TextSystem::~TextSystem() {
    ClearCache();
    design_.reset();
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

size_t TextSystem::LayerBytes(const Texture& texture) {
    return static_cast<size_t>(texture.Width()) * texture.Height() * 4;
}

// Coloured copies are made after an entry was sized, so they are not in its bytes. They are added
// to the total when created, and Evict must subtract them separately.
size_t TextSystem::TintedBytes(const TextBlock& block) {
    size_t bytes = 0;
    for (const auto& copy : block.tinted) bytes += LayerBytes(*copy.texture);
    return bytes;
}

void TextSystem::SaveForNextStart() {
    fits_.Save();
    drawn_.Save();
}

void TextSystem::ClearCache() {
    fits_.Clear();
    drawn_.EndStart();
    CloseSizedFonts();
    index_.clear();
    lru_.clear();
    spareEntries_.clear();
    spareIndexNode_ = {};
    widths_.clear();
    if (design_) design_->Clear();
    stats_.entries = 0;
    stats_.bytes = 0;
}

// Compares first because changing the size flushes the font's glyph cache. The returned font keeps
// this size only until the next call with another style.
TTF_Font* TextSystem::ResizedFirstFont(const TextStyle& style) {
    const int styleBits = StyleBits(style);
    if (style.size != measureSize_) {
        TTF_SetFontSize(font_, style.size);
        measureSize_ = style.size;
    }
    if (styleBits != measureStyle_) {
        TTF_SetFontStyle(font_, styleBits);
        measureStyle_ = styleBits;
    }
    return font_;
}

// The result may be resized or closed by a later call, so callers fetch it again after measuring
// instead of holding on to it.
TTF_Font* TextSystem::FontFor(const TextStyle& style) {
    const int styleBits = StyleBits(style);
    // Serves as a clock: the font with the lowest stamp is the one unused for longest.
    ++fontUses_;
    for (SizedFont& f : sizedFonts_) {
        if (f.size == style.size && f.style == styleBits) {
            f.lastUsed = fontUses_;
            return f.font;
        }
    }
    // A size met for the first time is set on the first font; one it comes back to gets a font of its
    // own (opening one costs about as much as loading a text's glyphs again).
    const int key = style.size * 4 + styleBits;
    // Inserting fails when the key was seen before. For sizes 20, 30, 20 the first two calls
    // resize the first font and the third opens a font for 20. Size 20 in bold italic has the key
    // 83; the style needs less than 4, so keys cannot collide.
    if ((style.size == measureSize_ && styleBits == measureStyle_) || firstFontSizes_.insert(key).second)
        return ResizedFirstFont(style);
    const auto bytes = fontData_.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, style.size, fontFile_->index) : nullptr;
    // Without a font of its own the size is still served, at the cost of resizing the first one.
    if (!font) return ResizedFirstFont(style);
    TTF_SetFontStyle(font, styleBits);
    // Makes room before adding, so the list never exceeds its limit.
    if (sizedFonts_.size() >= kMaxSizedFonts) {
        auto oldest =
            std::min_element(sizedFonts_.begin(), sizedFonts_.end(),
                             [](const SizedFont& a, const SizedFont& b) { return a.lastUsed < b.lastUsed; });
        TTF_CloseFont(oldest->font);
        sizedFonts_.erase(oldest);
    }
    sizedFonts_.push_back({style.size, styleBits, font, fontUses_});
    return font;
}

void TextSystem::CloseSizedFonts() {
    for (SizedFont& f : sizedFonts_) TTF_CloseFont(f.font);
    sizedFonts_.clear();
    // Forgetting the sizes seen makes the next use of each count as its first again.
    firstFontSizes_.clear();
}

int TextSystem::LineWidth(std::string_view line, const TextStyle& style) {
    if (line.empty()) return 0;
    // The bar ends the size and style part, so a line that starts with digits or a "b" cannot be
    // mistaken for it: "20bi|Hello".
    std::string key = std::to_string(style.size) + (style.bold ? "b" : "") + (style.italic ? "i" : "") + "|";
    key.append(line);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    std::string z(line);
    // A line that cannot be measured gets width 0, and that answer is remembered too.
    const int width = TTF_SizeUTF8(FontFor(style), z.c_str(), &w, &h) == 0 ? w : 0;
    // The whole map is emptied at the limit; the cost is measuring again.
    if (widths_.size() >= kMaxRememberedWidths) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

std::optional<TextBlock> TextSystem::Rasterise(const std::string& text, const TextStyle& style) {
    std::string clean = SanitizeUtf8(text);
    auto measure = [this, &style](std::string_view line) { return LineWidth(line, style); };
    std::vector<std::string> lines = WrapLines(clean, style.wrapWidth, measure);
    std::vector<int> widths;
    int width = 0;
    for (const auto& line : lines) {
        widths.push_back(measure(line));
        width = std::max(width, widths.back());
    }
    TTF_Font* font = FontFor(style);  // the font is drawn with as it was measured with
    const int skip = TTF_FontLineSkip(font), lineHeight = TTF_FontHeight(font);
    const int height = static_cast<int>(lines.size() - 1) * skip + lineHeight;
    if (width <= 0 || height <= 0) return std::nullopt;

    CoveragePlane coverage{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            Log::Warning(std::string("text: cannot render a line: ") + TTF_GetError());
            continue;
        }
        Composite(surface, coverage, AlignOffset(style.align, width - widths[i]), static_cast<int>(i) * skip);
        SDL_FreeSurface(surface);
    }
    TextBlock block;
    block.width = width;
    block.height = height;
    block.lineCount = static_cast<int>(lines.size());
    block.outline = style.outline;
    if (style.bold && style.size < kDenseBoldMaxSize && HasIdeographs(clean) &&
        InkShare(coverage, widths, lineHeight) > kDenseBoldInk) {
        TextStyle plain = style;
        plain.bold = false;
        return Rasterise(text, plain);
    }
    if (style.outline > 0) {
        CoveragePlane grown = GrowCoverage(coverage, style.outline);
        block.stroke = ColouredTexture(renderer_, grown.alpha, grown.width, grown.height, Color::White());
        block.strokeCoverage = std::move(grown.alpha);
    }
    block.fill = ColouredTexture(renderer_, coverage.alpha, width, height, Color::White());
    block.fillCoverage = std::move(coverage.alpha);
    if (!block.fill) return std::nullopt;
    return block;
}

std::optional<TextBlock> TextSystem::FromStored(StoredTextBlock stored) {
    TextBlock block;
    block.width = stored.width;
    block.height = stored.height;
    block.lineCount = stored.lineCount;
    block.outline = stored.outline;
    // The layers are white, their alpha the coverage: what Rasterise hands the renderer.
    block.fill = ColouredTexture(renderer_, stored.fill, stored.width, stored.height, Color::White());
    if (!block.fill) return std::nullopt;
    block.fillCoverage = std::move(stored.fill);
    if (stored.outline > 0) {
        const int w = stored.width + 2 * stored.outline, h = stored.height + 2 * stored.outline;
        block.stroke = ColouredTexture(renderer_, stored.stroke, w, h, Color::White());
        block.strokeCoverage = std::move(stored.stroke);
    }
    return block;
}

StoredTextBlock TextSystem::ToStored(const TextBlock& block) {
    return {block.width,   block.height,       block.lineCount,
            block.outline, block.fillCoverage, block.strokeCoverage};
}

const TextBlock* TextSystem::Get(std::string_view text, const TextStyle& requested) {
    if (!font_ || text.empty()) return nullptr;
    Key key{std::string(text), Normalised(requested, text)};
    if (auto it = index_.find(key); it != index_.end()) {
        ++stats_.hits;
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->block.fill ? &it->second->block : nullptr;
    }
    // A text that cannot be drawn is remembered too, so it is not retried (and logged) every frame.
    std::optional<TextBlock> block;
    const bool recording = drawn_.Recording();
    const std::string storedKey = recording ? StoredKey(key.text, key.style) : std::string();
    if (recording)
        if (auto stored = drawn_.Take(storedKey)) block = FromStored(std::move(*stored));
    const bool found = block.has_value();
    if (!found) {
        block = Rasterise(key.text, key.style);
        ++stats_.rasterised;
    }
    if (recording && block) drawn_.Record(storedKey, ToStored(*block), found);
    // The entry and its index node are the last evicted ones where there are: a run's changing score
    // makes a new block every few frames, and each would otherwise take and give back both.
    if (spareEntries_.empty()) spareEntries_.emplace_front();
    lru_.splice(lru_.begin(), spareEntries_, spareEntries_.begin());
    Entry& entry = lru_.front();
    entry.key.text.assign(key.text);
    entry.key.style = key.style;
    entry.block = block ? std::move(*block) : TextBlock{};
    entry.bytes = static_cast<size_t>(entry.block.width + 2 * entry.block.outline) *
                      (entry.block.height + 2 * entry.block.outline) * 4 * (entry.block.stroke ? 2 : 1) +
                  entry.block.fillCoverage.size() + entry.block.strokeCoverage.size();
    if (spareIndexNode_.empty()) {
        index_[key] = lru_.begin();
    } else {
        spareIndexNode_.key().text.assign(key.text);
        spareIndexNode_.key().style = key.style;
        spareIndexNode_.mapped() = lru_.begin();
        index_.insert(std::move(spareIndexNode_));
        spareIndexNode_ = {};
    }
    ++stats_.entries;
    stats_.bytes += lru_.front().bytes;
    Evict();
    return lru_.front().block.fill ? &lru_.front().block : nullptr;
}

void TextSystem::Evict() {
    while (lru_.size() > 1 && (lru_.size() > budget_.maxEntries || stats_.bytes > budget_.maxBytes)) {
        Entry& victim = lru_.back();
        stats_.bytes -= victim.bytes + TintedBytes(victim.block);
        spareIndexNode_ = index_.extract(victim.key);
        victim.block = TextBlock{};  // its textures go now
        if (spareEntries_.empty())
            spareEntries_.splice(spareEntries_.begin(), lru_, std::prev(lru_.end()));
        else
            lru_.pop_back();
        --stats_.entries;
        ++stats_.evicted;
    }
}

Vec2 TextSystem::MeasureOnly(std::string_view text, const TextStyle& requested) {
    if (!font_ || text.empty()) return {0, 0};
    TextStyle style = Normalised(requested, text);
    std::string clean = SanitizeUtf8(text);
    auto measure = [this, &style](std::string_view line) { return LineWidth(line, style); };
    std::vector<std::string> lines = WrapLines(clean, style.wrapWidth, measure);
    int width = 0;
    for (const auto& line : lines) width = std::max(width, measure(line));
    if (lines.empty()) return {0, 0};
    TTF_Font* font = FontFor(style);  // line metrics of this size
    int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 TextSystem::Estimate(std::string_view text, const TextStyle& requested) {
    if (!design_) return MeasureOnly(text, requested);
    if (!font_ || text.empty()) return {0, 0};
    TextStyle style = Normalised(requested, text);
    auto measure = [this, &style](std::string_view line) {
        return design_->LineWidth(line, style.size, style.bold);
    };
    std::vector<std::string> lines = WrapLines(SanitizeUtf8(text), style.wrapWidth, measure);
    int width = 0;
    for (const auto& line : lines) width = std::max(width, measure(line));
    if (lines.empty()) return {0, 0};
    const LineMetrics metrics = LineMetricsAt(style.size);
    const int height = static_cast<int>(lines.size() - 1) * metrics.skip + metrics.height;
    return {static_cast<float>(width), static_cast<float>(height)};
}

TextSystem::LineMetrics TextSystem::LineMetricsAt(int size) {
    if (!font_) return {};
    // Clamped here because the size comes straight from the caller, not from a normalised style.
    size = std::clamp(size, kMinSize, kMaxSize);
    if (design_) return {design_->Height(size), design_->LineSkip(size)};
    TextStyle style{.size = size};
    TTF_Font* font = FontFor(style);
    return {TTF_FontHeight(font), TTF_FontLineSkip(font)};
}

// Rasterises on a miss, so drawing the same text and style afterwards finds it in the cache.
Vec2 TextSystem::Measure(std::string_view text, const TextStyle& style) {
    const TextBlock* block = Get(text, style);
    if (!block) return {0, 0};
    return {static_cast<float>(block->width), static_cast<float>(block->height)};
}

void TextSystem::DrawLayer(const TextBlock& block, TextLayer layer, const Affine2D& quad, Color tint,
                           float alpha) {
    const Texture* texture = block.Layer(layer);
    if (!texture) return;
    QuadStyle style;
    style.tint = tint;
    style.alpha = alpha;
    // Joins the tint's alpha and the overall alpha into one byte: 200 at alpha 0.5 becomes 100.
    // The coloured copies are keyed by this, so a fade makes a new copy at each step.
    const Color colour{tint.r, tint.g, tint.b,
                       static_cast<uint8_t>(std::lround(std::clamp(tint.a / 255.f * alpha, 0.f, 1.f) * 255))};
    if (colour.a == 0) return;
    // Where tinting is costly, a copy already in the colour is drawn untinted. Opaque white needs
    // none, and if no copy can be made the tinted draw below is used.
    if (!renderer_.TintsCheaply() && colour != Color::White()) {
        if (const Texture* tinted = TintedLayer(block, layer, colour)) {
            renderer_.DrawQuad(*tinted, quad, {});
            return;
        }
    }
    renderer_.DrawQuad(*texture, quad, style);
}

const Texture* TextSystem::TintedLayer(const TextBlock& block, TextLayer layer, Color colour) {
    auto& copies = block.tinted;
    for (size_t i = 0; i < copies.size(); ++i) {
        if (copies[i].layer == layer && copies[i].colour == colour) {
            std::rotate(copies.begin(), copies.begin() + static_cast<long>(i),
                        copies.begin() + static_cast<long>(i) + 1);
            return copies.front().texture.get();
        }
    }
    const Texture* white = block.Layer(layer);
    const auto& coverage = layer == TextLayer::Stroke ? block.strokeCoverage : block.fillCoverage;
    if (coverage.size() != static_cast<size_t>(white->Width()) * white->Height()) return nullptr;
    TexturePtr texture = ColouredTexture(renderer_, coverage, white->Width(), white->Height(), colour);
    if (!texture) return nullptr;
    copies.reserve(kTintedPerBlock);
    if (copies.size() >= kTintedPerBlock) {
        stats_.bytes -= LayerBytes(*copies.back().texture);
        copies.pop_back();
    }
    stats_.bytes += LayerBytes(*texture);
    copies.insert(copies.begin(), {layer, colour, std::move(texture)});
    return copies.front().texture.get();
}

Rect TextSystem::Draw(std::string_view text, const TextStyle& style, const Rect& box, const TextLook& look,
                      VAlign valign) {
    const TextBlock* block = Get(text, style);
    if (!block) return {};
    const float w = static_cast<float>(block->width), h = static_cast<float>(block->height);
    float x = box.x, y = box.y;
    // A block wider than the box gets a negative offset and sticks out on both sides. With box x
    // 10 and width 200, a block of 61 starts at 79.5, rounded to 80.
    if (style.align == HAlign::Center) x += (box.w - w) / 2;
    if (style.align == HAlign::Right) x += box.w - w;
    if (valign == VAlign::Middle) y += (box.h - h) / 2;
    if (valign == VAlign::Bottom) y += box.h - h;
    // Whole pixels keep glyph edges crisp.
    x = std::round(x);
    y = std::round(y);
    auto drawLayer = [&](TextLayer layer, Rect rect, Color colour) {
        DrawLayer(*block, layer, AffineFromRect(rect), colour, look.alpha);
    };
    const float o = static_cast<float>(block->outline);
    // The shadow takes the stroke's shape when there is one, so it matches the outlined text and
    // not just the thinner fill.
    const TextLayer shape = block->stroke ? TextLayer::Stroke : TextLayer::Fill;
    const float grow = block->stroke ? o : 0;
    if (look.shadowOffset)
        drawLayer(
            shape,
            {x + look.shadowOffset->x - grow, y + look.shadowOffset->y - grow, w + 2 * grow, h + 2 * grow},
            look.shadowColor);
    // Layers go from back to front: shadow, stroke, fill. A 100 by 20 block at (10, 10) with
    // outline 2 has its stroke at (8, 8), sized 104 by 24.
    if (block->stroke) drawLayer(TextLayer::Stroke, {x - o, y - o, w + 2 * o, h + 2 * o}, look.outlineColor);
    drawLayer(TextLayer::Fill, {x, y, w, h}, look.color);
    // The returned rectangle is that of the fill, without outline or shadow.
    return {x, y, w, h};
}

}  // namespace eng
