// Reads a shipped asset whole through SDL_RWops. On the desktop an asset is a file like any other; in an
// Android APK the built-in assets are entries of the package, which SDL opens for a relative path and
// std::ifstream cannot. Absolute paths (downloaded replacements in the data folder) are files everywhere.
//
// What it cannot do: tell "absent" from "unreadable" inside an APK (both read as Missing there); on a
// file system an existing path that is not a regular file (a folder) reads as Missing, as if absent.
#pragma once

#include <filesystem>

#include "engine/fs/ReadFile.h"

namespace eng::resources {

ReadOutcome ReadAssetFile(const std::filesystem::path& file);

}  // namespace eng::resources
