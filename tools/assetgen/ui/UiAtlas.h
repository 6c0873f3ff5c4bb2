// The "UI" atlas family (menus, dialogs, icons).
#pragma once

#include <filesystem>

#include "draw/AtlasPacker.h"

namespace gen {

// Writes Atlas/UI.png and Atlas/UI.json under `assets`; false (with a message on stderr) on failure.
bool WriteUiAtlas(const std::filesystem::path& assets);

// Sprite families drawn into the "UI" atlas by their own files.
void AddDailySprites(AtlasPacker& atlas);  // daily_sprites.cpp

}  // namespace gen
