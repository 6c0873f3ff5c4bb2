#include "engine/fs/Paths.h"

#include <cstdlib>

#include "BuildInfo.h"

namespace eng {
namespace {
struct PathState {
    std::filesystem::path dataDir = Paths::DefaultDataDir();
    std::vector<std::filesystem::path> assetDirs = Paths::AssetDirsFor(Paths::ExecutableDir());
};
PathState& State() {
    static PathState state;
    return state;
}
}  // namespace

std::filesystem::path Paths::DefaultDataDir() {
    if (const char* dir = std::getenv("GAPRUSH_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gaprush";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/gaprush";
    return std::filesystem::current_path() / "gaprush-data";
}

const std::filesystem::path& Paths::DataDir() { return State().dataDir; }
void Paths::SetDataDir(std::filesystem::path dir) { State().dataDir = std::move(dir); }

std::vector<std::filesystem::path> Paths::AssetDirsFor(const std::filesystem::path& exeDir,
                                                     const std::filesystem::path& assetsOverride) {
    std::error_code ec;
    const auto installed = exeDir.empty() ? std::filesystem::path() : exeDir.parent_path() / "share/gaprush/assets";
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

const std::vector<std::filesystem::path>& Paths::AssetDirs() { return State().assetDirs; }
void Paths::SetAssetDirs(std::vector<std::filesystem::path> dirs) { State().assetDirs = std::move(dirs); }

std::optional<std::filesystem::path> Paths::FindAsset(const std::string& relative) {
    for (const auto& dir : State().assetDirs) {
        std::error_code ec;
        auto full = dir / relative;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return std::nullopt;
}

}  // namespace eng
