// Sprite atlases: an index "<folder>/<name>.json" and one or more texture pages, all found through
// Paths::FindAsset, e.g. "Atlas/UI.json" and "Atlas/UI.png". The index is
//   {"sprites": {"btn_start": {"x": 0, "y": 0, "w": 96, "h": 48, "border": [12, 12, 12, 12]},
//                "Skin/3/Block": {"x": 0, "y": 0, "w": 220, "h": 120, "page": "skin3"}}}
// where the optional border (left, top, right, bottom, in pixels) marks a 9-slice sprite and the optional
// page names the texture "<name>-<page>.png" the cell lies on (without one: "<name>.png"). Only the index
// is read when the atlas is loaded; a page's texture is loaded when one of its sprites is first asked
// for, so a screen pays (in time and memory) only for the pages it draws from. A raw copy of a page,
// "<file>.rgba" beside its PNG (see RawRgba.h), is read instead of decoding the PNG when it is not older
// than the PNG; a raw file that is short, oversized or has a bad header is logged and the PNG is used.
//
// LIMITATIONS: no rotated or trimmed packing; a 9-slice sprite is drawn axis-aligned and unflipped (its
// edges keep their pixel size, the centre stretches); a sprite that is missing, or lies outside its
// texture, draws as a magenta box and is logged once per name; a page that cannot be loaded is logged
// once and its sprites are missing ones. Pages stay loaded for the life of the atlas.
// DEPENDENCIES: RapidJSON for the index, Renderer for the texture, engine/fs/Paths for lookup.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

struct Border {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// A cell of an atlas. A sprite without a texture is a missing one: it still draws, as a magenta box.
struct Sprite {
    const Texture* texture = nullptr;
    IntRect rect{};
    Border border{};
    std::string name;
    bool Valid() const { return texture != nullptr; }
};

struct SpriteCell {
    IntRect rect{};
    Border border{};
};

class Atlas {
  public:
    // Never fails: a missing or unreadable index is logged and the atlas holds no sprites.
    static std::unique_ptr<Atlas> Load(Renderer& renderer, std::string_view name,
                                       std::string_view folder = "Atlas");
    // Reads an index for one `textureW` x `textureH` texture; cells outside it or with impossible borders
    // are left out and described in `problems`. A malformed document gives no cells and one problem.
    static std::map<std::string, SpriteCell> ParseIndex(std::string_view json, int textureW, int textureH,
                                                        std::vector<std::string>& problems);

    const std::string& Name() const { return name_; }
    size_t Size() const { return cells_.size(); }
    bool Has(std::string_view sprite) const;
    // The named sprite (its page is loaded first if need be), or a missing one (logged once per name).
    Sprite Get(std::string_view sprite) const;
    // Pages whose texture has been loaded so far, of PageCount().
    size_t PagesLoaded() const;
    size_t PageCount() const { return pages_.size(); }

  private:
    struct Page {
        std::string name;  // "" for the main page
        std::string base;  // "<folder>/<atlas>" or "<folder>/<atlas>-<page>"
        TexturePtr texture;
        bool tried = false;
    };
    struct PagedCell {
        SpriteCell cell;
        size_t page = 0;
    };
    Atlas(Renderer* renderer, std::string name, std::vector<Page> pages,
          std::map<std::string, PagedCell> cells);
    // Loads the page's texture on first use and drops its cells that do not fit it; false without one.
    bool EnsurePage(size_t page) const;

    Renderer* renderer_;
    std::string name_;
    mutable std::vector<Page> pages_;
    mutable std::map<std::string, PagedCell, std::less<>> cells_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

// Atlases by name, each loaded on first use and kept for the life of the set.
class AtlasSet {
  public:
    explicit AtlasSet(Renderer& renderer, std::string folder = "Atlas")
        : renderer_(renderer), folder_(std::move(folder)) {}
    Atlas& Get(std::string_view atlas);
    Sprite GetSprite(std::string_view atlas, std::string_view sprite) { return Get(atlas).Get(sprite); }

  private:
    Renderer& renderer_;
    std::string folder_;
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> atlases_;
};

// Draws into `dst`; a sprite with a border is drawn 9-sliced. `style.src` is ignored (the sprite's cell is).
void DrawSprite(Renderer& renderer, const Sprite& sprite, const Rect& dst, const QuadStyle& style = {});
// Draws through an arbitrary transform of the unit square (rotation, mirroring); never 9-sliced.
void DrawSprite(Renderer& renderer, const Sprite& sprite, const Affine& dst, const QuadStyle& style = {});

}  // namespace eng
