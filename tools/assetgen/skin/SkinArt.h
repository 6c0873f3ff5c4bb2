// Every skin's pictures, skin n drawn from theme n under the names the table "Skin" gives them:
//   "UI" atlas:      Skin/n/Block (shot block), Skin/n/Preview (the skin board's little board),
//                    Skin/n/Block_zh, _zht, _en (title pictures with the skin's name), Skin/n/BlockBg
//                    (row cell), Skin/n/Color (button)
//   "Texture" atlas: Skin/n/GameBg (board background), Skin/n/BlockBg (cell shards), Skin/n/Trail,
//                    Skin/n/Explode (particle pictures); the game asks for them as "Texture/Skin/n/..."
//   "Share" atlas:   Skin/n/Share (the share card)
// plus skin 0 under the board's built-in names (Block_0, Ball_0, Explode_0, Trail_0, GameBg_0).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "draw/AtlasPacker.h"

namespace gen {

struct SkinNames {
    std::string zh, zht, en;
};

// The skins' names from the table "Skin" of Data.json; an empty list (logged) when it cannot be read.
std::vector<SkinNames> ReadSkinNames(const std::filesystem::path& dataJson);

void AddSkinSprites(AtlasPacker& ui, const std::vector<SkinNames>& names);
bool WriteTextureAtlas(const std::filesystem::path& assets);
bool WriteShareAtlas(const std::filesystem::path& assets);

}  // namespace gen
