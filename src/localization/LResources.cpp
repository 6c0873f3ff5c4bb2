/*
 * Loads text and raw files by trying the current language's folder before the plain path. The two
 * Async methods do the load on the calling thread and then hand over the result, so callers must
 * be ready for a callback that runs at once.
 */
#include "localization/LResources.h"

#include "localization/Localization.h"

namespace KaloPlugin::Localization {

std::optional<std::string> LResources::Load(std::string_view path) {
    return LoadWith(path, [](std::string_view p) { return AssetAccess::LoadText(p); });
}

void LResources::LoadAsync(std::string_view path,
                           const std::function<void(std::optional<std::string>)>& onDone) {
    auto text = Load(path);
    if (onDone) onDone(std::move(text));
}

AssetAccess::StreamingFile LResources::LoadStreamingAsset(std::string_view path) {
    auto localized = AssetAccess::LoadStreaming(Localization::ConvertAssetPath(path));
    // A localized file that loads ends the search; otherwise the result of the plain path is
    // returned as it is, failed or not, so callers still check Ok().
    if (localized.Ok()) return localized;
    return AssetAccess::LoadStreaming(path);
}

void LResources::LoadStreamingAssetAsync(
    std::string_view path, const std::function<void(const AssetAccess::StreamingFile&)>& onDone) {
    auto file = LoadStreamingAsset(path);
    if (onDone) onDone(file);
}

}  // namespace KaloPlugin::Localization
