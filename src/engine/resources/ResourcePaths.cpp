/*
 * Turns resource paths into ordered lists of files to try, and URLs into cache file names, by
 * string work alone. Both candidate builders check IsContainedPath first and return an empty list
 * for a refused path, so a caller's loop simply finds nothing.
 */
#include "engine/resources/ResourcePaths.h"

namespace eng::resources {
namespace {
const std::filesystem::path kUpdateFolder = "Update";
const std::filesystem::path kStreamingFolder = "StreamingAssets";
const std::filesystem::path kResourcesFolder = "Resources";
}  // namespace

// The check must come before joining: with operator/ an absolute right side replaces the folder,
// so "/a" / "/etc/passwd" would give "/etc/passwd".
bool IsContainedPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    size_t start = 0;
    // Whole segments are compared, so "a..b" passes while "a/.." does not. For "UI/" start reaches
    // 3, equal to the size, and the last segment is empty, which is accepted.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string ReplacementFileName(std::string_view path) {
    std::string name;
    name.reserve(path.size());
    for (char c : path) {
        if (c == '/')
            name += "_!_";
        else
            name += c;
    }
    return name;
}

std::filesystem::path ReplacementFile(const std::filesystem::path& dataDir, std::string_view path) {
    return dataDir / kUpdateFolder / ReplacementFileName(path);
}

std::string FileNameWithoutExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::vector<std::filesystem::path> StreamingAssetCandidates(
    const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& assetDirs,
    std::string_view path) {
    std::vector<std::filesystem::path> candidates;
    if (!IsContainedPath(path)) return candidates;
    const std::string replacement = FileNameWithoutExtension(path);
    // Stripping the extension can produce a name the containment check never saw: "...txt" passes
    // it but becomes "..", and ".hidden" becomes "". Joined to the update folder these would name
    // a directory, so such paths get no replacement candidate.
    if (!replacement.empty() && replacement != "." && replacement != "..")
        candidates.push_back(dataDir / kUpdateFolder / replacement);
    for (const auto& dir : assetDirs) candidates.push_back(dir / kStreamingFolder / std::string(path));
    return candidates;
}

std::vector<std::filesystem::path> TextAssetCandidates(const std::filesystem::path& dataDir,
                                                       const std::vector<std::filesystem::path>& assetDirs,
                                                       std::string_view path) {
    std::vector<std::filesystem::path> candidates;
    if (!IsContainedPath(path)) return candidates;
    candidates.push_back(ReplacementFile(dataDir, path));
    // The extension is the outer loop, so a .json in the last folder beats a .txt in the first.
    // With folders /a and /g the order is /a .json, /g .json, /a .txt, /g .txt.
    for (const char* extension : {".json", ".txt"}) {
        for (const auto& dir : assetDirs)
            candidates.push_back(dir / kResourcesFolder / (std::string(path) + extension));
    }
    return candidates;
}

int32_t UrlHash(std::string_view url) {
    uint32_t hash = 2166136261u;
    // Reading bytes as unsigned char keeps values above 127 from being sign-extended into the
    // upper hash bits. The unsigned product wraps modulo 2^32; for "a" it ends at 3826002220,
    // which reads as -468965076 when signed.
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

std::string UrlCacheFile(std::string_view folder, std::string_view url) {
    return std::string(folder) + std::to_string(UrlHash(url));
}

}  // namespace eng::resources
