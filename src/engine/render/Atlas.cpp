/*
 * Reads sprite indexes, loads the texture pages they refer to on demand, and draws single sprites
 * plain, sliced or transformed. Load parses the index into cells that each carry a page number,
 * but touches no texture. The first Get for a sprite on an untried page goes through EnsurePage,
 * which loads the texture and removes the cells that turn out unusable. After that, a cell still
 * present on a tried page has a texture behind it, and Get relies on this. A sprite that cannot be
 * had comes back without a texture, which DrawSprite checks before anything else.
 */
#include "engine/render/Atlas.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/render/RawRgba.h"
#include "engine/resources/AssetFile.h"
#include "engine/time/StartupTrace.h"

namespace eng {
namespace {

// Leaves `out` untouched on failure. IsInt refuses numbers written with a fraction, such as 1.0,
// and those beyond the range of int.
bool ReadInt(const rapidjson::Value& object, const char* key, int& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt()) return false;
    out = it->value.GetInt();
    return true;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    ReadOutcome read = resources::ReadAssetFile(file);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.bytes);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads `file` (the raw form, see RawRgba.h) straight into a texture; nullptr with `why` set when the
// file is not a whole, well-formed raw image.
TexturePtr LoadRawTexture(Renderer& renderer, const std::filesystem::path& file, std::string& why) {
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        why = "cannot be opened";
        return nullptr;
    }
    uint8_t header[RawRgba::kHeaderSize];
    auto size = std::fread(header, 1, sizeof header, in.get()) == sizeof header
                    ? RawRgba::DecodeHeader(header)
                    : std::nullopt;
    if (!size) {
        why = "has no valid header";
        return nullptr;
    }
    std::error_code ec;
    uint64_t fileSize = std::filesystem::file_size(file, ec);
    // Comparing the whole file size with the header before creating the texture catches a cut-off
    // or overlong file without reading any pixels.
    if (ec || fileSize != RawRgba::kHeaderSize + size->PixelBytes()) {
        why = "is " + std::to_string(ec ? 0 : fileSize) + " bytes, its header announces " +
              std::to_string(size->width) + "x" + std::to_string(size->height);
        return nullptr;
    }
    // Unbuffered from here: the pixels go from the page cache into the texture in one copy.
    std::setvbuf(in.get(), nullptr, _IONBF, 0);
    const size_t row = static_cast<size_t>(size->width) * 4;
    // The stream already stands just past the header, so the callback reads pixels only. When the
    // texture's rows are packed, one read takes them all. Otherwise each row is placed at its own
    // pitch: a width of 100 is 400 bytes a row, and with a pitch of 512 the last 112 bytes of each
    // row are skipped.
    auto texture = renderer.CreateTextureFilled(size->width, size->height, [&](uint8_t* pixels, int pitch) {
        if (static_cast<size_t>(pitch) == row)
            return std::fread(pixels, 1, row * size->height, in.get()) == row * size->height;
        for (int y = 0; y < size->height; ++y) {
            if (std::fread(pixels + static_cast<size_t>(y) * pitch, 1, row, in.get()) != row) return false;
        }
        return true;
    });
    if (!texture) why = "cannot be read into a texture";
    return texture;
}

// The atlas texture: the raw file beside the PNG when there is one as new (within a second: the build
// writes the PNG and then the raw copy, and the file system may stamp the PNG a few milliseconds after
// the raw copy), else the PNG, which is what changed when a picture was replaced by hand.
TexturePtr LoadAtlasTexture(Renderer& renderer, const std::string& name, const std::filesystem::path& png) {
    std::filesystem::path raw = png;
    raw.replace_extension(".rgba");
    std::error_code rawError, pngError;
    auto rawTime = std::filesystem::last_write_time(raw, rawError);
    auto pngTime = std::filesystem::last_write_time(png, pngError);
    // With no readable time for the raw file the PNG is used without a log line, as a raw copy is
    // optional. When only the PNG's time is unreadable, the raw file is still tried.
    if (!rawError) {
        // A PNG stamped 0.4 seconds after the raw file still counts as the same build; one stamped
        // 5 seconds after it wins.
        if (!pngError && rawTime + std::chrono::seconds(1) < pngTime) {
            Log::Warning("atlas \"" + name + "\": " + raw.string() + " is older than its PNG; using the PNG");
        } else {
            std::string why;
            if (auto texture = LoadRawTexture(renderer, raw, why)) return texture;
            Log::Warning("atlas \"" + name + "\": " + raw.string() + " " + why + "; using the PNG");
        }
    }
    return renderer.LoadTexture(png.string());
}

}  // namespace

namespace {

struct IndexCell {
    SpriteCell cell;
    std::string page;
};

// The cells of an index with their pages, checked for everything but the texture's size.
std::map<std::string, IndexCell> ParseCells(std::string_view json, std::vector<std::string>& problems) {
    std::map<std::string, IndexCell> cells;
    rapidjson::Document doc;
    // The iterative parser keeps deep nesting from using up the call stack, and parsing stops at
    // the end of the root value, so text after it is ignored. The length is passed because the
    // view need not end in a NUL.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        problems.push_back(std::string("malformed index: ") +
                           rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
                           std::to_string(doc.GetErrorOffset()));
        return cells;
    }
    // The order matters: RapidJSON allows member lookups on objects only, so the type is tested
    // first.
    if (!doc.IsObject() || !doc.HasMember("sprites") || !doc["sprites"].IsObject()) {
        problems.push_back("index has no \"sprites\" object");
        return cells;
    }
    for (const auto& member : doc["sprites"].GetObject()) {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        const auto& v = member.value;
        IndexCell entry;
        SpriteCell& cell = entry.cell;
        if (!v.IsObject() || !ReadInt(v, "x", cell.rect.x) || !ReadInt(v, "y", cell.rect.y) ||
            !ReadInt(v, "w", cell.rect.w) || !ReadInt(v, "h", cell.rect.h)) {
            problems.push_back("sprite \"" + name + "\" needs integer x, y, w and h");
            continue;
        }
        const IntRect& r = cell.rect;
        // Only the left and top edges can be judged here; the right and bottom ones wait for
        // FitsTexture, once a texture size is known.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0) {
            problems.push_back("sprite \"" + name + "\" lies outside the texture");
            continue;
        }
        // Without a "page" member the name stays empty, which stands for the main page. An
        // explicit empty string is refused.
        if (auto page = v.FindMember("page"); page != v.MemberEnd()) {
            // A page name becomes part of a file name: plain letters, digits, '-' and '_' only.
            const bool ok =
                page->value.IsString() && page->value.GetStringLength() > 0 &&
                std::all_of(page->value.GetString(), page->value.GetString() + page->value.GetStringLength(),
                            [](char c) {
                                // Without the cast, a char with a negative value would be outside
                                // what isalnum accepts.
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                            });
            if (!ok) {
                problems.push_back("sprite \"" + name + "\" names an unusable page");
                continue;
            }
            entry.page.assign(page->value.GetString(), page->value.GetStringLength());
        }
        if (auto b = v.FindMember("border"); b != v.MemberEnd()) {
            const auto& a = b->value;
            bool ok = a.IsArray() && a.Size() == 4 && std::all_of(a.Begin(), a.End(), [](const auto& e) {
                          return e.IsInt() && e.GetInt() >= 0;
                      });
            if (ok) cell.border = {a[0].GetInt(), a[1].GetInt(), a[2].GetInt(), a[3].GetInt()};
            // Borders may use up the whole cell but not overlap: 12 + 12 in a width of 96 leaves a
            // centre of 72, while 50 + 50 is refused. A bad border costs the sprite only its
            // slicing, not its place in the index.
            if (!ok || cell.border.left + cell.border.right > r.w ||
                cell.border.top + cell.border.bottom > r.h) {
                problems.push_back("sprite \"" + name + "\" has a border that does not fit; drawn unsliced");
                cell.border = {};
            }
        }
        // When a name occurs twice, the last entry that passes the checks wins.
        cells[name] = std::move(entry);
    }
    return cells;
}

// Subtracting from the texture size avoids the overflow that x + w could hit with a huge x. A cell
// 220 wide in a texture 1024 wide may start at 804 at most; one wider than the texture gives a
// negative limit, which a non-negative x always exceeds.
bool FitsTexture(const IntRect& r, int textureW, int textureH) {
    return r.x <= textureW - r.w && r.y <= textureH - r.h;
}

}  // namespace

// Page names play no part here: every cell is measured against the one size given. Problems are
// appended, so what the caller's vector already holds is kept.
std::map<std::string, SpriteCell> Atlas::ParseIndex(std::string_view json, int textureW, int textureH,
                                                    std::vector<std::string>& problems) {
    std::map<std::string, SpriteCell> cells;
    for (auto& [name, entry] : ParseCells(json, problems)) {
        if (!FitsTexture(entry.cell.rect, textureW, textureH)) {
            problems.push_back("sprite \"" + name + "\" lies outside the texture");
            continue;
        }
        cells[name] = entry.cell;
    }
    return cells;
}

std::unique_ptr<Atlas> Atlas::Load(Renderer& renderer, std::string_view name, std::string_view folder) {
    const std::string atlas(name);
    const std::string base = std::string(folder) + "/" + atlas;
    auto index = Paths::FindAsset(base + ".json");
    std::optional<std::string> text = index ? ReadText(*index) : std::nullopt;
    if (!text) {
        Log::Warning("atlas \"" + atlas + "\" " + (index ? "cannot be read" : "not found") + " (" + base +
                     ".json)");
        return std::unique_ptr<Atlas>(new Atlas(&renderer, atlas, {}, {}));
    }
    std::vector<std::string> problems;
    std::vector<Page> pages;
    // Page 0 is the main page and exists even if no cell uses it; its texture is then never
    // loaded.
    pages.push_back({"", base, nullptr, false});
    std::map<std::string, PagedCell> cells;
    for (auto& [sprite, entry] : ParseCells(*text, problems)) {
        // Finds the cell's page or adds it at the end. Cells keep the page's index, not a pointer,
        // because the vector may move its elements as it grows.
        size_t page = 0;
        while (page < pages.size() && pages[page].name != entry.page) ++page;
        if (page == pages.size()) pages.push_back({entry.page, base + "-" + entry.page, nullptr, false});
        cells[sprite] = {entry.cell, page};
    }
    for (const auto& p : problems) Log::Warning("atlas \"" + atlas + "\": " + p);
    return std::unique_ptr<Atlas>(new Atlas(&renderer, atlas, std::move(pages), std::move(cells)));
}

// The cells are copied as a range because cells_ has a different comparator type, one that allows
// lookup by string_view, so the map cannot be moved over whole.
Atlas::Atlas(Renderer* renderer, std::string name, std::vector<Page> pages,
             std::map<std::string, PagedCell> cells)
    : renderer_(renderer),
      name_(std::move(name)),
      pages_(std::move(pages)),
      cells_(cells.begin(), cells.end()) {}

// Although const, this changes the mutable pages and cells: Size() may shrink, and iterators to
// dropped cells become invalid.
bool Atlas::EnsurePage(size_t index) const {
    Page& page = pages_[index];
    if (page.tried) return page.texture != nullptr;
    // Set before loading, so a page that fails is neither tried nor logged again.
    page.tried = true;
    const std::string label = page.name.empty() ? "" : " page \"" + page.name + "\"";
    if (auto png = Paths::FindAsset(page.base + ".png")) {
        page.texture = LoadAtlasTexture(*renderer_, name_, *png);
        if (!page.texture) Log::Warning("atlas \"" + name_ + "\"" + label + " cannot be read");
    } else {
        Log::Warning("atlas \"" + name_ + "\"" + label + " not found (" + page.base + ".png)");
    }
    // Cells of other pages stay as they are. erase returns the next cell, so the loop steps
    // forward itself only when it keeps one. A page without a texture loses all its cells, which
    // turns its sprites into missing ones.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->second.page != index) {
            ++it;
        } else if (!page.texture) {
            it = cells_.erase(it);
        } else if (!FitsTexture(it->second.cell.rect, page.texture->Width(), page.texture->Height())) {
            Log::Warning("atlas \"" + name_ + "\": sprite \"" + it->first + "\" lies outside the texture");
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    if (StartupTrace::Enabled()) StartupTrace::Mark("atlas " + name_ + label + " loaded");
    return page.texture != nullptr;
}

size_t Atlas::PagesLoaded() const {
    return static_cast<size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

// Answers from the index without loading a page, so a sprite reported here can still be gone once
// its page has been tried.
bool Atlas::Has(std::string_view sprite) const {
    return cells_.find(sprite) != cells_.end();
}

Sprite Atlas::Get(std::string_view sprite) const {
    auto it = cells_.find(sprite);
    // Loading the page may drop cells that do not fit its texture, this one among them.
    if (it != cells_.end() && !pages_[it->second.page].tried) {
        EnsurePage(it->second.page);
        it = cells_.find(sprite);
    }
    if (it == cells_.end()) {
        // insert reports true only for a name not yet in the set, which limits the log to one line
        // per name even if the sprite is asked for every frame.
        if (reportedMissing_.insert(std::string(sprite)).second) {
            Log::Warning("atlas \"" + name_ + "\" has no sprite \"" + std::string(sprite) + "\"");
        }
        return Sprite{nullptr, {}, {}, std::string(sprite)};
    }
    // The texture pointer is borrowed from the page, so the sprite must not be used after its
    // atlas is destroyed.
    return Sprite{pages_[it->second.page].texture.get(), it->second.cell.rect, it->second.cell.border,
                  it->first};
}

Atlas& AtlasSet::Get(std::string_view atlas) {
    auto it = atlases_.find(atlas);
    if (it == atlases_.end())
        it = atlases_.emplace(std::string(atlas), Atlas::Load(renderer_, atlas, folder_)).first;
    return *it->second;
}

namespace {

void DrawMissing(Renderer& renderer, const Rect& dst) {
    renderer.FillRect(dst, Color::Magenta());
}

void DrawSliced(Renderer& renderer, const Sprite& s, const Rect& dst, QuadStyle style) {
    const Border& b = s.border;
    // Edges keep their size unless the destination is too small for both; then they shrink together.
    float sx = std::min(1.f, dst.w / std::max(1, b.left + b.right));
    // The max keeps an axis without borders from dividing by zero. With borders of 12 and 12, a
    // destination 200 wide keeps the scale at 1 and leaves a centre of 176; one 16 wide gives 16 /
    // 24, so each edge shrinks to 8 and no centre is left.
    float sy = std::min(1.f, dst.h / std::max(1, b.top + b.bottom));
    // Four cut lines per axis bound three columns and three rows. A cell at x 0, 96 wide with
    // borders of 12, is cut at 0, 12, 84 and 96.
    const int srcX[4] = {s.rect.x, s.rect.x + b.left, s.rect.x + s.rect.w - b.right, s.rect.x + s.rect.w};
    const int srcY[4] = {s.rect.y, s.rect.y + b.top, s.rect.y + s.rect.h - b.bottom, s.rect.y + s.rect.h};
    const float dstX[4] = {dst.x, dst.x + b.left * sx, dst.x + dst.w - b.right * sx, dst.x + dst.w};
    const float dstY[4] = {dst.y, dst.y + b.top * sy, dst.y + dst.h - b.bottom * sy, dst.y + dst.h};
    // A flip would mirror each of the nine pieces in its own place instead of the picture as a
    // whole.
    style.flip = Flip::None;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            style.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            Rect piece{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // Pieces vanish where a border is 0, where the borders fill the cell, or where the
            // edges take up the whole destination.
            if (style.src.Empty() || piece.w <= 0 || piece.h <= 0) continue;
            renderer.DrawTexture(*s.texture, piece, style);
        }
    }
}

}  // namespace

void DrawSprite(Renderer& renderer, const Sprite& sprite, const Rect& dst, const QuadStyle& style) {
    if (!sprite.Valid()) return DrawMissing(renderer, dst);
    if (sprite.border.Any()) return DrawSliced(renderer, sprite, dst, style);
    QuadStyle s = style;
    s.src = sprite.rect;
    renderer.DrawTexture(*sprite.texture, dst, s);
}

void DrawSprite(Renderer& renderer, const Sprite& sprite, const Affine& dst, const QuadStyle& style) {
    if (!sprite.Valid()) {
        // The box covers the transformed quad's bounds, so a missing sprite is seen wherever it was meant to
        // be.
        Vec2 p[4] = {dst.Apply({0, 0}), dst.Apply({1, 0}), dst.Apply({0, 1}), dst.Apply({1, 1})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        // An affine map turns the unit square into a parallelogram, so its four corners are enough
        // to find the bounds.
        for (const auto& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return DrawMissing(renderer, {x0, y0, x1 - x0, y1 - y0});
    }
    // The cell is drawn as one quad and its border is ignored, since slices are laid out along the
    // axes.
    QuadStyle s = style;
    s.src = sprite.rect;
    renderer.DrawQuad(*sprite.texture, dst, s);
}

}  // namespace eng
