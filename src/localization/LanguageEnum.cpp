/*
 * Converts languages to and from text through one table of names. Parsing trims the text, compares
 * it with the names and only then reads it as a number, which must again belong to a table entry.
 * Both directions share the table, so a name that is written out is also read back.
 */
#include "localization/LanguageEnum.h"

#include <charconv>
#include <string>

namespace KaloPlugin::Localization {
namespace {

struct NamedLanguage {
    std::string_view name;
    LanguageEnum value;
};

// Sized by kAllLanguages, so a surplus row fails to compile. A forgotten row would compile as an
// empty name with the value unkonwn, so extend both lists together.
constexpr std::array<NamedLanguage, kAllLanguages.size()> kNames{{
    {"unkonwn", LanguageEnum::unkonwn},
    {"zh", LanguageEnum::zh},
    {"zht", LanguageEnum::zht},
    {"en", LanguageEnum::en},
    {"fr", LanguageEnum::fr},
    {"vi", LanguageEnum::vi},
    {"jp", LanguageEnum::jp},
    {"kr", LanguageEnum::kr},
    {"de", LanguageEnum::de},
    {"ru", LanguageEnum::ru},
    {"pt", LanguageEnum::pt},
    {"es", LanguageEnum::es},
    {"it", LanguageEnum::it},
    {"nl", LanguageEnum::nl},
}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, which keeps the result independent of the process locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<LanguageEnum> FromNumber(std::string_view text) {
    // from_chars accepts a minus sign but no plus, so one leading plus is removed here: "+1000"
    // gives zh.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses trailing characters such as "1000x"; a number too large for int sets
    // the error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    for (const auto& entry : kNames)
        if (static_cast<int>(entry.value) == number) return entry.value;
    return std::nullopt;
}

}  // namespace

std::string LanguageName(LanguageEnum language) {
    for (const auto& entry : kNames)
        if (entry.value == language) return std::string(entry.name);
    return std::to_string(static_cast<int>(language));
}

std::optional<LanguageEnum> TryParseLanguage(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    for (const auto& entry : kNames)
        if (EqualsIgnoringCase(entry.name, text)) return entry.value;
    return FromNumber(text);
}

}  // namespace KaloPlugin::Localization
