/*
 * Walks an ordered list of candidate files and returns the first usable one, after refusing a path
 * that would leave the resource folders. Streaming assets stop at the first copy that is present,
 * even if reading it fails, while text assets go on past a failed or rejected copy. Accepted text
 * replacements go into one map shared by the whole process, which later lookups consult before the
 * disk.
 */
#include "engine/resources/ResourceLoader.h"

#include <map>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetFile.h"
#include "engine/resources/ResourcePaths.h"

namespace eng::resources {
namespace {
// The transparent comparator lets find() search with a string_view, without building a std::string
// first.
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

std::optional<std::filesystem::path> UseTextAsset(std::string_view path, const TextAssetUse& use) {
    if (Refused(path, "LoadTextAsset")) return std::nullopt;
    bool refusedOne = false;
    // True when `use` takes the text of `file`; a refusal is logged.
    const auto offer = [&](const std::filesystem::path& file, const std::string& text) {
        const std::string problem = use(text);
        if (problem.empty()) {
            if (refusedOne)
                Log::Info("[Resources] \"" + std::string(path) + "\" taken from " + file.string());
            return true;
        }
        Log::Error("[Resources] " + file.string() + " cannot be used as \"" + std::string(path) + "\" (" +
                   problem + "); trying the next copy");
        refusedOne = true;
        return false;
    };

    auto& cache = ReplacementCache();
    const auto replacement = ReplacementFile(Paths::DataDir(), path);
    bool replacementOffered = false;
    if (const auto cached = cache.find(path); cached != cache.end()) {
        // The cached text is offered again because this `use` may be stricter than the one that
        // accepted it. A refusal drops the entry, so the next call reads the disk again, and the
        // flag stops the loop below from offering the replacement twice in this call.
        if (offer(replacement, cached->second)) return replacement;
        cache.erase(cached);
        replacementOffered = true;
    }
    for (const auto& file : TextAssetCandidates(Paths::DataDir(), Paths::AssetDirs(), path)) {
        const bool isReplacement = file == replacement;
        if (isReplacement && replacementOffered) continue;
        ReadOutcome read = ReadAssetFile(file);
        if (read.status == ReadStatus::Missing) continue;
        if (read.status == ReadStatus::Failed) {
            Log::Warning("[Resources] LoadTextAsset: " + read.error);
            continue;
        }
        if (!offer(file, read.bytes)) continue;
        // The text is moved only after `use` has seen it. Built-in copies are not stored and are
        // read again on each call.
        if (isReplacement) cache.emplace(std::string(path), std::move(read.bytes));
        return file;
    }
    return std::nullopt;
}

std::optional<std::string> LoadTextAsset(std::string_view path) {
    std::optional<std::string> taken;
    // An empty answer means "taken", so the first readable copy wins, even an empty one.
    UseTextAsset(path, [&taken](const std::string& text) {
        taken = text;
        return std::string();
    });
    return taken;
}

void ClearReplacementCache() {
    ReplacementCache().clear();
}

}  // namespace eng::resources
