// Finds the font the game's texts are drawn with: one that covers a language (simplified Chinese by
// default, which also carries Latin), through fontconfig, the desktop's own font registry. Asking
// fontconfig reads its configuration and caches (about 10 ms), so the answer is remembered in a small
// file in the data folder and checked against the font file itself on the next start.
//
// LIMITATIONS: only installed system fonts are found; no font file is shipped with the game. A match
// counts only when fontconfig says the font really covers the language (fontconfig always returns
// some font). Collections (.ttc) are reported with the face index to open. The remembered answer is
// trusted while the font file keeps its size and modification time; a font installed later that
// fontconfig would prefer is found only once the remembered file changes or goes.
// On Android, which has no fontconfig, the system's CJK font is taken from /system/fonts.
// DEPENDENCIES: fontconfig (only when nothing valid is remembered), engine/fs for the remembered answer.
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

// The same answer, remembered in `cacheFile` (one line per language). A remembered font whose file is
// missing or has another size or modification time is asked for again; a cache that cannot be read or
// written only costs the fontconfig lookup. With an empty `cacheFile`, the same as FindFontForLanguage.
std::optional<FontFile> FindFontForLanguageCached(std::string_view lang,
                                                  const std::filesystem::path& cacheFile);

// The Debian package that provides a CJK font, named when none is found.
inline constexpr const char* kCjkFontPackage = "fonts-wqy-microhei";

}  // namespace eng
