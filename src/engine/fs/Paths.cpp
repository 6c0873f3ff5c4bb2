/*
 * Works out where the player's data and the shipped assets live, and keeps both answers in one
 * process-wide state. The first call that touches that state fills in the defaults; afterwards
 * only the two setters change it. FindAsset walks the stored folder list in order, so a folder's
 * place in the list decides which copy of a file wins.
 */
#include "engine/fs/Paths.h"

#include <cstdlib>

#include "BuildInfo.h"

#ifdef __ANDROID__
#include <SDL_filesystem.h>
#include <SDL_rwops.h>
#include <SDL_stdinc.h>
#endif

namespace eng {
namespace {
// The initialisers read the environment and the executable's location once, on first use, even
// when that first use is a setter that overwrites the result.
struct PathState {
    std::filesystem::path dataDir = Paths::DefaultDataDir();
    std::vector<std::filesystem::path> assetDirs = Paths::AssetDirsFor(Paths::ExecutableDir());
};
PathState& State() {
    static PathState state;
    return state;
}
}  // namespace

// A variable that is set but empty counts as unset. The folder is only named here, not created.
std::filesystem::path Paths::DefaultDataDir() {
#ifdef __ANDROID__
    // The app's own internal storage; SDL asks the activity for it.
    if (char* pref = SDL_GetPrefPath("brenmor", "gaprush")) {
        std::filesystem::path dir(pref);
        // SDL allocates the string, so it is copied into the path before being freed.
        SDL_free(pref);
        return dir;
    }
#endif
    if (const char* dir = std::getenv("GAPRUSH_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "gaprush";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/gaprush";
    return std::filesystem::current_path() / "gaprush-data";
}

const std::filesystem::path& Paths::DataDir() {
    return State().dataDir;
}
void Paths::SetDataDir(std::filesystem::path dir) {
    State().dataDir = std::move(dir);
}

std::vector<std::filesystem::path> Paths::AssetDirsFor(const std::filesystem::path& exeDir,
                                                       const std::filesystem::path& assetsOverride) {
#ifdef __ANDROID__
    // The built-in assets are the APK's: SDL opens a relative path there.
    (void)exeDir;
    if (!assetsOverride.empty()) return {assetsOverride, std::filesystem::path()};
    return {std::filesystem::path()};
#endif
    std::error_code ec;
    // Without the guard, an empty exeDir would give a relative path and the lookup would depend on
    // the working directory.
    const auto installed =
        exeDir.empty() ? std::filesystem::path() : exeDir.parent_path() / "share/gaprush/assets";
    const bool isInstalled = !installed.empty() && std::filesystem::is_directory(installed, ec);
    std::vector<std::filesystem::path> dirs;
    if (isInstalled) {
        dirs = {installed};
    } else {
        dirs = {build::kSourceAssets, build::kGeneratedAssets};
    }
    // A folder of changes goes first and adds to the shipped assets: what it lacks is found as shipped.
    if (!assetsOverride.empty()) dirs.insert(dirs.begin(), assetsOverride);
    return dirs;
}

std::filesystem::path Paths::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

const std::vector<std::filesystem::path>& Paths::AssetDirs() {
    return State().assetDirs;
}
void Paths::SetAssetDirs(std::vector<std::filesystem::path> dirs) {
    State().assetDirs = std::move(dirs);
}

std::optional<std::filesystem::path> Paths::FindAsset(const std::string& relative) {
    for (const auto& dir : State().assetDirs) {
        // An error on one folder counts as "not there", so the search goes on to the next.
        std::error_code ec;
        auto full = dir / relative;
        if (std::filesystem::is_regular_file(full, ec)) return full;
#ifdef __ANDROID__
        // The file system cannot see inside the package, so opening the file through SDL is the
        // existence test; the handle is closed at once.
        if (full.is_relative()) {
            if (SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb")) {
                SDL_RWclose(rw);
                return full;
            }
        }
#endif
    }
    return std::nullopt;
}

}  // namespace eng
