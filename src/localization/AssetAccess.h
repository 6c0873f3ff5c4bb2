// The three things localization needs from the rest of the game, in one place: reading a text asset by
// path, fetching a raw streaming file, and installing the number format. Each forwards to the game's
// resource loader or number formatting; nothing here knows about languages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "localization/Culture.h"

namespace KaloPlugin::Localization::AssetAccess {

// The text asset at `path` (no extension), replacements first; nothing when there is none.
std::optional<std::string> LoadText(std::string_view path);

struct StreamingFile {
    std::string text;
    std::string error;  // empty when the fetch succeeded
    bool Ok() const { return error.empty(); }
};
// The raw file shipped beside the game at `path` (with extension), replacements first.
StreamingFile LoadStreaming(std::string_view path);

void InstallNumberFormat(const Culture& culture);

}  // namespace KaloPlugin::Localization::AssetAccess
