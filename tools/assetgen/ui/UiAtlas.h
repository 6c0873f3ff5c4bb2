// The "UI" atlas: the menus' own art (panels, buttons, icons) and the sprites of the skin, board and
// skill-and-gift families, packed together because the game draws them all from the one "UI" atlas.
#pragma once

#include <filesystem>
#include <vector>

#include "skin/SkinArt.h"

#include "draw/AtlasPacker.h"

namespace gen {

// Writes Atlas/UI.png and Atlas/UI.json under `assets`; false (with a message on stderr) on failure.
bool WriteUiAtlas(const std::filesystem::path& assets, const std::vector<SkinNames>& skins);

// Sprite families drawn into the "UI" atlas by their own files.
void AddDailySprites(AtlasPacker& atlas);    // daily_sprites.cpp
void AddAccountSprites(AtlasPacker& atlas);  // account_sprites.cpp

}  // namespace gen
