// Where a resource is looked up, as pure functions of the path and the folders (no file access).
// The loaders in ResourceLoader.h try the candidates in the order given here and read the first that is
// a regular file. Downloaded replacements live flat in <data>/Update/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng::resources {

// A resource path stays inside the folder it is looked up in: relative, not empty, no "." or ".."
// segment, no NUL and no backslash. "UI/MainBoard" is fine; "/etc/passwd", "../SaveData", "UI/../x",
// "C:\\x" are not.
bool IsContainedPath(std::string_view path);

// The file name of a downloaded replacement of a resource path: every "/" becomes "_!_".
//   "UI/MainBoard" -> "UI_!_MainBoard";  "Data" -> "Data"
std::string ReplacementFileName(std::string_view path);

// The replacement file of a resource path.
//   ("/home/p/.local/share/gaprush", "UI/MainBoard") -> "/home/p/.local/share/gaprush/Update/UI_!_MainBoard"
std::filesystem::path ReplacementFile(const std::filesystem::path& dataDir, std::string_view path);

// The path's file name without its extension (text after the last "." of the last segment).
//   "Config.json" -> "Config";  "Sub/Settings.json" -> "Settings";  "language.txt" -> "language";
//   "a.b.c" -> "a.b";  ".hidden" -> ""  (no replacement name)
std::string FileNameWithoutExtension(std::string_view path);

// The files LoadStreamingAsset(path) tries, in order: the replacement <data>/Update/<file name without
// extension>, then StreamingAssets/<path> in each asset folder.
//   ("/d", {"/a", "/g"}, "Config.json") -> "/d/Update/Config", "/a/StreamingAssets/Config.json",
//                                          "/g/StreamingAssets/Config.json"
// Empty when the path is not contained (see IsContainedPath).
std::vector<std::filesystem::path> StreamingAssetCandidates(
    const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& assetDirs,
    std::string_view path);

// The files LoadTextAsset(path) tries, in order: the replacement, then Resources/<path>.json in each asset
// folder, then Resources/<path>.txt in each asset folder.
//   ("/d", {"/a"}, "UI/MainBoard") -> "/d/Update/UI_!_MainBoard", "/a/Resources/UI/MainBoard.json",
//                                     "/a/Resources/UI/MainBoard.txt"
// Empty when the path is not contained.
std::vector<std::filesystem::path> TextAssetCandidates(const std::filesystem::path& dataDir,
                                                       const std::vector<std::filesystem::path>& assetDirs,
                                                       std::string_view path);

// The stable 32-bit hash of a URL that names its cache file: FNV-1a over the UTF-8 bytes (offset basis
// 2166136261, prime 16777619), read as a signed 32-bit number. The same on every run and build.
//   "" -> -2128831035;  "a" -> -468965076
int32_t UrlHash(std::string_view url);

// The cache file of a downloaded URL: the folder text followed by UrlHash(url) in signed decimal (the
// folder is expected to end with "/").
//   ("/d/ADImages/", "a") -> "/d/ADImages/-468965076"
std::string UrlCacheFile(std::string_view folder, std::string_view url);

}  // namespace eng::resources
