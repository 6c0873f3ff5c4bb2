#include "engine/resources/ResourceLoader.h"

#include <map>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetFile.h"
#include "engine/resources/ResourcePaths.h"

namespace eng::resources {
namespace {
std::map<std::string, std::string, std::less<>>& ReplacementCache() {
    static std::map<std::string, std::string, std::less<>> cache;
    return cache;
}

bool Refused(std::string_view path, std::string_view loader) {
    if (IsContainedPath(path)) return false;
    Log::Warning("[Resources] " + std::string(loader) + ": refused the path \"" + std::string(path) +
                 "\", it leaves the resource folders");
    return true;
}
}  // namespace

StreamingAssetResult LoadStreamingAsset(std::string_view path) {
    if (Refused(path, "LoadStreamingAsset")) return {"", "refused path " + std::string(path)};
    for (const auto& file : StreamingAssetCandidates(Paths::DataDir(), Paths::AssetDirs(), path)) {
        ReadOutcome read = ReadAssetFile(file);
        if (read.status == ReadStatus::Missing) continue;
        if (read.status == ReadStatus::Failed) return {"", read.error};
        return {std::move(read.bytes), ""};
    }
    return {"", "StreamingAssets/" + std::string(path) + " not found"};
}

std::optional<std::string> LoadTextAsset(std::string_view path) {
    if (Refused(path, "LoadTextAsset")) return std::nullopt;
    auto& cache = ReplacementCache();
    if (const auto cached = cache.find(path); cached != cache.end()) return cached->second;

    const auto replacement = ReplacementFile(Paths::DataDir(), path);
    for (const auto& file : TextAssetCandidates(Paths::DataDir(), Paths::AssetDirs(), path)) {
        ReadOutcome read = ReadAssetFile(file);
        if (read.status == ReadStatus::Missing) continue;
        if (read.status == ReadStatus::Failed) {
            Log::Warning("[Resources] LoadTextAsset: " + read.error);
            continue;
        }
        if (file == replacement) cache.emplace(std::string(path), read.bytes);
        return std::move(read.bytes);
    }
    return std::nullopt;
}

void ClearReplacementCache() {
    ReplacementCache().clear();
}

}  // namespace eng::resources
