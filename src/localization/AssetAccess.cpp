/*
 * Passes each call on to the engine's resource loader or the number formatter, converting only the
 * types in between.
 */
#include "localization/AssetAccess.h"

#include "engine/resources/ResourceLoader.h"
#include "util/NumberFormat.h"

namespace KaloPlugin::Localization::AssetAccess {

std::optional<std::string> LoadText(std::string_view path) {
    return eng::resources::LoadTextAsset(path);
}

StreamingFile LoadStreaming(std::string_view path) {
    auto result = eng::resources::LoadStreamingAsset(path);
    // The result is a local, so its strings are moved out rather than copied.
    return {std::move(result.text), std::move(result.error)};
}

void InstallNumberFormat(const Culture& culture) {
    GameClient::NumberFormat::SetCurrent({culture.decimalSeparator, culture.groupSeparator});
}

}  // namespace KaloPlugin::Localization::AssetAccess
