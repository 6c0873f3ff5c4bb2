// Packs named bitmaps into atlas textures (shelves, tallest first, 2 px apart so filtering never bleeds
// between cells) and writes "<name>.png", its raw copy "<name>.rgba" (what the game loads) and its index
// "<name>.json" in the game's atlas format:
//   {"sprites": {"btn_green": {"x": 0, "y": 0, "w": 160, "h": 128, "border": [48, 48, 48, 48]}}}
// Sprites may be spread over pages, each its own texture "<name>-<page>.png" / ".rgba" which the game
// loads only when a sprite on it is first drawn; their index entries carry "page": "<page>". Sprites of
// no page are on the main texture.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "draw/Raster.h"

namespace gen {

class AtlasPacker {
  public:
    explicit AtlasPacker(int width = 2048) : width_(width) {}
    // border: left, top, right, bottom (a 9-slice sprite).
    // A name that is already in the atlas keeps its first picture.
    void Add(std::string name, Bitmap bitmap, std::optional<std::array<int, 4>> border = std::nullopt);
    // A second name for a sprite added before (written with the same cell).
    void AddAlias(std::string alias, const std::string& existing);
    // Puts every sprite for which `pageOf` names a page (non-empty) on that page.
    void AssignPages(const std::function<std::string(const std::string& name)>& pageOf);
    bool Write(const std::filesystem::path& folder, const std::string& name) const;
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        std::string name;
        Bitmap bitmap;
        std::optional<std::array<int, 4>> border;
        std::string page;  // empty: the main texture
    };
    // Packs `entries` (indices into entries_) into one texture; false when it cannot be written.
    bool WritePage(const std::filesystem::path& folder, const std::string& file,
                   const std::vector<size_t>& entries, std::vector<std::pair<int, int>>& places) const;
    int width_;
    std::vector<Entry> entries_;
    std::vector<std::pair<std::string, std::string>> aliases_;  // (alias, existing)
};

}  // namespace gen
