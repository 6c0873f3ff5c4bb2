// Sprite atlases: one texture "<folder>/<name>.png" plus its index "<folder>/<name>.json", both found
// through Paths::FindAsset, e.g. "Atlas/UI.png". The index is
//   {"sprites": {"btn_start": {"x": 0, "y": 0, "w": 96, "h": 48, "border": [12, 12, 12, 12]}}}
// where the optional border (left, top, right, bottom, in pixels) marks a 9-slice sprite. A raw copy of the
// texture, "<name>.rgba" beside the PNG (see RawRgba.h), is read instead of decoding the PNG when it is
// not older than the PNG; a raw file that is short, oversized or has a bad header is logged and the PNG
// is used.
//
// LIMITATIONS: no rotated or trimmed packing; a 9-slice sprite is drawn axis-aligned and unflipped (its
// edges keep their pixel size, the centre stretches); a sprite that is missing, or lies outside its
// texture, draws as a magenta box and is logged once per name.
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
    // Never fails: a missing or unreadable atlas is logged and holds no sprites.
    static std::unique_ptr<Atlas> Load(Renderer& renderer, std::string_view name,
                                       std::string_view folder = "Atlas");
    // Reads an index; cells outside a `textureW` x `textureH` texture or with impossible borders are left out
    // and described in `problems`. A malformed document gives no cells and one problem.
    static std::map<std::string, SpriteCell> ParseIndex(std::string_view json, int textureW, int textureH,
                                                        std::vector<std::string>& problems);

    const std::string& Name() const { return name_; }
    size_t Size() const { return cells_.size(); }
    bool Has(std::string_view sprite) const;
    // The named sprite, or a missing one (logged once per name).
    Sprite Get(std::string_view sprite) const;

  private:
    Atlas(std::string name, TexturePtr texture, std::map<std::string, SpriteCell> cells);
    std::string name_;
    TexturePtr texture_;
    std::map<std::string, SpriteCell, std::less<>> cells_;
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
