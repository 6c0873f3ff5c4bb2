// The number culture of a language: how decimal fractions and digit groups are written. It is ours and
// small on purpose: the game only ever writes numbers (counts, prices, multipliers), never dates by
// culture. The current one is installed as the process's number format when the language is set.
#pragma once

#include <map>
#include <string>

#include "localization/LanguageEnum.h"

namespace KaloPlugin::Localization {

struct Culture {
    std::string name;              // "en-US", "fr-FR" ...
    std::string decimalSeparator;  // UTF-8 text
    std::string groupSeparator;    // UTF-8 text

    bool operator==(const Culture&) const = default;
};

// Culture of every language that has one; `unkonwn` has none.
const std::map<LanguageEnum, Culture>& CultureTable();

// The language's culture, or en-US when it has none.
const Culture& CultureFor(LanguageEnum language);

}  // namespace KaloPlugin::Localization
