// Where the game's files are: the player's data folder and the asset folders.
//
// Data folder: --data-dir, else $GAPRUSH_DATA_DIR, else $XDG_DATA_HOME/gaprush, else ~/.local/share/gaprush;
// on Android the app's internal storage (SDL_GetPrefPath), and the one asset folder is the APK's own
// (the empty path: SDL opens relative paths inside the package).
// Asset folders are searched in order. An installed game keeps text and art in one folder beside its
// executable, <bin>/../share/gaprush/assets; a game run from its build tree uses the shipped text assets
// of the sources, then the build's generated art. --assets DIR goes before all of them and adds to them:
// a file it holds replaces the shipped one, every other file is found where it always is. A path is always
// relative to an asset folder, with "/" separators. Worked example:
//   installed /opt/g/bin/gaprush, /opt/g/share/gaprush/assets exists -> {/opt/g/share/gaprush/assets}
//     with --assets /tmp/mod                                          -> {/tmp/mod,
//     /opt/g/share/gaprush/assets}
//   build tree /src/g/build/gaprush, no /src/g/share                  -> {/src/g/assets, /src/g/build/assets}
//     with --assets /tmp/mod                                          -> {/tmp/mod, /src/g/assets,
//     /src/g/build/assets}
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
    // The asset folders for an executable in `exeDir` (see the example above); `assetsOverride` is the
    // --assets folder or empty. Only asks the file system whether the installed folder exists.
    static std::vector<std::filesystem::path> AssetDirsFor(const std::filesystem::path& exeDir,
                                                           const std::filesystem::path& assetsOverride = {});
    // The running executable's folder, or empty when the system does not tell.
    static std::filesystem::path ExecutableDir();
    // First asset folder holding `relative`, as a full path.
    static std::optional<std::filesystem::path> FindAsset(const std::string& relative);
};

}  // namespace eng
