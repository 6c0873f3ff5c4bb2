// Where the game's files are: the player's data folder and the asset folders.
//
// Data folder: --data-dir, else $GAPRUSH_DATA_DIR, else $XDG_DATA_HOME/gaprush, else ~/.local/share/gaprush.
// Asset folders are searched in order: the --assets folder (or the shipped text assets), then the
// generated art of the build. A path is always relative to an asset folder, with "/" separators.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Paths {
public:
    static const std::filesystem::path& DataDir();
    static void SetDataDir(std::filesystem::path dir);
    // The default data folder from the environment (no --data-dir).
    static std::filesystem::path DefaultDataDir();

    static const std::vector<std::filesystem::path>& AssetDirs();
    static void SetAssetDirs(std::vector<std::filesystem::path> dirs);
    // First asset folder holding `relative`, as a full path.
    static std::optional<std::filesystem::path> FindAsset(const std::string& relative);
};

}  // namespace eng
