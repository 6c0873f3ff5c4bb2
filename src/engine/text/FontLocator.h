// Finds the font the game's texts are drawn with: one that covers a language (simplified Chinese by
// default, which also carries Latin), through fontconfig, the desktop's own font registry.
//
// LIMITATIONS: only installed system fonts are found; no font file is shipped with the game. A match
// counts only when fontconfig says the font really covers the language (fontconfig always returns
// some font). Collections (.ttc) are reported with the face index to open.
// DEPENDENCIES: fontconfig.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct FontFile {
    std::filesystem::path path;
    int index = 0;  // face inside a collection
    std::string family;
};

// The best installed font covering `lang` (an RFC-3066 tag as fontconfig spells it, e.g. "zh-cn").
std::optional<FontFile> FindFontForLanguage(std::string_view lang = "zh-cn");

// The Debian package that provides a CJK font, named when none is found.
inline constexpr const char* kCjkFontPackage = "fonts-wqy-microhei";

}  // namespace eng
