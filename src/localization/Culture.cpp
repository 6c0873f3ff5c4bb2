/*
 * Keeps one fixed map from language to number separators, built on first use, and answers lookups
 * with references into it that stay valid until the process ends.
 */
#include "localization/Culture.h"

namespace KaloPlugin::Localization {
namespace {
// Spelled as UTF-8 bytes because both characters look like a plain space in an editor.
constexpr const char* kNoBreakSpace = "\xC2\xA0";            // U+00A0
constexpr const char* kNarrowNoBreakSpace = "\xE2\x80\xAF";  // U+202F
}  // namespace

const std::map<LanguageEnum, Culture>& CultureTable() {
    // Vietnamese writes decimals with a comma and groups with a point (vi-VN).
    static const std::map<LanguageEnum, Culture> table{
        {LanguageEnum::en, {"en-US", ".", ","}},
        {LanguageEnum::zh, {"zh-CN", ".", ","}},
        {LanguageEnum::zht, {"zh-TW", ".", ","}},
        {LanguageEnum::fr, {"fr-FR", ",", kNarrowNoBreakSpace}},
        {LanguageEnum::vi, {"vi-VN", ",", "."}},
        {LanguageEnum::jp, {"ja-JP", ".", ","}},
        {LanguageEnum::kr, {"ko-KR", ".", ","}},
        {LanguageEnum::de, {"de-DE", ",", "."}},
        {LanguageEnum::ru, {"ru-RU", ",", kNoBreakSpace}},
        {LanguageEnum::pt, {"pt-PT", ",", "."}},
        {LanguageEnum::es, {"es-ES", ",", "."}},
        {LanguageEnum::it, {"it-IT", ",", "."}},
        {LanguageEnum::nl, {"nl-NL", ",", "."}},
    };
    return table;
}

const Culture& CultureFor(LanguageEnum language) {
    const auto& table = CultureTable();
    auto found = table.find(language);
    // The fallback relies on the en row: at() would throw std::out_of_range without it. For
    // example, unkonwn has no row and gets "." and ",", while fr is found and gets ",".
    return found != table.end() ? found->second : table.at(LanguageEnum::en);
}

}  // namespace KaloPlugin::Localization
