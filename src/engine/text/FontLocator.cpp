#include "engine/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace eng {

std::optional<FontFile> FindFontForLanguage(std::string_view lang) {
    if (!FcInit()) return std::nullopt;
    // fontconfig keeps its configuration until FcFini; releasing it at exit keeps leak checkers quiet.
    static const bool releaseAtExit = [] { return std::atexit([] { FcFini(); }) == 0; }();
    (void)releaseAtExit;
    std::string tag(lang);
    const auto* fcLang = reinterpret_cast<const FcChar8*>(tag.c_str());
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, fcLang);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FontFile> found;
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
        FcLangSetHasLang(langs, fcLang) == FcLangEqual &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FontFile font;
        font.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) font.index = index;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
            font.family = reinterpret_cast<const char*>(family);
        }
        found = std::move(font);
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace eng
