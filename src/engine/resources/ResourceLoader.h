// Loading text resources by path: downloaded replacements in <data>/Update/ first, then the files shipped
// in the asset folders (eng::Paths), read through SDL_RWops so that an APK's built-in assets load too
// (AssetFile.h). The search orders are the pure rules of ResourcePaths.h.
// A path that would leave its folder (absolute, "..") is refused with a log line and loads nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng::resources {

struct StreamingAssetResult {
    std::string text;
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
};

// A raw file shipped beside the game (StreamingAssets/<path>), or its downloaded replacement.
StreamingAssetResult LoadStreamingAsset(std::string_view path);

// A text asset by path without extension ("Data", "UI/MainBoard"): the replacement, else the built-in
// Resources/<path>.json, else Resources/<path>.txt; nothing when none exists or the path is refused.
// A text read from a replacement is kept and served again for that path until ClearReplacementCache().
std::optional<std::string> LoadTextAsset(std::string_view path);
void ClearReplacementCache();

// Says what is wrong with a text asset's content, or returns an empty text when it took the content.
using TextAssetUse = std::function<std::string(const std::string& text)>;
// Offers the copies LoadTextAsset(path) would read, in the same order, to `use` until it takes one, and
// returns the file taken (nothing when none was). A copy `use` refuses is logged with the reason and the
// next one is offered, so a broken download falls back to the built-in asset. Only a replacement that was
// taken is kept for LoadTextAsset.
std::optional<std::filesystem::path> UseTextAsset(std::string_view path, const TextAssetUse& use);

}  // namespace eng::resources
