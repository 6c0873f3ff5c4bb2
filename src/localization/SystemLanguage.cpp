/*
 * Turns the environment's locale text into a game language in two steps that callers chain
 * themselves. DeviceLocale picks the text; LanguageFromLocale splits it into lower-case parts,
 * decides Chinese by the later parts and looks other languages up by the first part alone.
 */
#include "localization/SystemLanguage.h"

#include <array>
#include <cstdlib>

namespace KaloPlugin::Localization {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "zh_Hant_TW.UTF-8@x" -> parts "zh", "hant", "tw" (lower case, codeset and modifier dropped).
std::array<std::string, 3> SplitLocale(std::string_view locale) {
    // With neither mark present, find_first_of gives npos and substr keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::array<std::string, 3> parts;
    size_t part = 0;
    size_t start = 0;
    while (start <= locale.size() && part < parts.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts[part++] = Lower(locale.substr(start, end - start));
        // After the last piece this steps past the size and ends the loop; "pt_BR" gives "pt",
        // "br" and an empty third part.
        start = end + 1;
    }
    return parts;
}

bool IsTraditionalChinese(const std::array<std::string, 3>& parts) {
    for (size_t i = 1; i < parts.size(); ++i) {
        const auto& p = parts[i];
        if (p == "tw" || p == "hk" || p == "mo" || p == "hant") return true;
    }
    return false;
}

}  // namespace

std::string DeviceLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // Returned as a std::string, so the caller holds a copy that later changes to the
        // environment cannot touch.
        if (value && *value) return value;
    }
    return "C";
}

LanguageEnum LanguageFromLocale(std::string_view locale) {
    auto parts = SplitLocale(locale);
    const std::string& language = parts[0];
    if (language == "zh") return IsTraditionalChinese(parts) ? LanguageEnum::zht : LanguageEnum::zh;
    static constexpr std::array<std::pair<std::string_view, LanguageEnum>, 11> kByCode{{
        {"en", LanguageEnum::en},
        {"fr", LanguageEnum::fr},
        {"vi", LanguageEnum::vi},
        {"ja", LanguageEnum::jp},
        {"ko", LanguageEnum::kr},
        {"de", LanguageEnum::de},
        {"ru", LanguageEnum::ru},
        {"pt", LanguageEnum::pt},
        {"es", LanguageEnum::es},
        {"it", LanguageEnum::it},
        {"nl", LanguageEnum::nl},
    }};
    for (const auto& [code, value] : kByCode)
        if (language == code) return value;
    // "C" is lowered to "c", matches no code and ends here.
    return LanguageEnum::unkonwn;
}

}  // namespace KaloPlugin::Localization
