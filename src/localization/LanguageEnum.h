// The languages the framework knows, with their stored numbers. The names are written into the
// "lang" preference and "language.txt" and read back by name, so they never change (the first one's
// spelling included).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace KaloPlugin::Localization {

enum class LanguageEnum : int {
    unkonwn = 0,
    zh = 1000,
    zht = 1001,
    en = 2000,
    fr = 3000,
    vi = 4000,
    jp = 5000,
    kr = 6000,
    de = 7000,
    ru = 8000,
    pt = 9000,
    es = 10000,
    it = 20000,
    nl = 30000,
};

inline constexpr std::array kAllLanguages{
    LanguageEnum::unkonwn, LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en, LanguageEnum::fr,
    LanguageEnum::vi,      LanguageEnum::jp, LanguageEnum::kr,  LanguageEnum::de, LanguageEnum::ru,
    LanguageEnum::pt,      LanguageEnum::es, LanguageEnum::it,  LanguageEnum::nl,
};

// The member name ("zh", "unkonwn" ...); the decimal number for a value outside the list.
std::string LanguageName(LanguageEnum language);

// A language from its name (any letter case) or its number, surrounding white space ignored.
// Numbers that name no language are refused: they would select a language with no folder or culture.
std::optional<LanguageEnum> TryParseLanguage(std::string_view text);

}  // namespace KaloPlugin::Localization
