// The localized loader: an asset is looked up under the current language's folder first and under its
// plain path second. With the language zh, Load("UI/MainBoard") tries "zh/UI/MainBoard", then
// "UI/MainBoard"; each try goes through the game's resource loader (downloaded replacements first).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "localization/AssetAccess.h"
#include "localization/Localization.h"

namespace KaloPlugin::Localization {

class LResources {
  public:
    // The two tries with any loader of the game (layouts, pictures ...): `load(path)` gives something
    // that tests false when there is nothing at that path (an optional, a pointer).
    template <typename Loader>
    static auto LoadWith(std::string_view path, Loader&& load) -> decltype(load(path)) {
        if (auto found = load(Localization::ConvertAssetPath(path))) return found;
        return load(path);
    }

    // The text asset, or nothing when neither path holds one.
    static std::optional<std::string> Load(std::string_view path);
    // The same two tries; the loader reads local files only, so `onDone` runs before this returns.
    static void LoadAsync(std::string_view path,
                          const std::function<void(std::optional<std::string>)>& onDone);

    // The raw streaming file of the localized path; when that fetch fails, of the plain path.
    static AssetAccess::StreamingFile LoadStreamingAsset(std::string_view path);
    static void LoadStreamingAssetAsync(std::string_view path,
                                        const std::function<void(const AssetAccess::StreamingFile&)>& onDone);
};

}  // namespace KaloPlugin::Localization
