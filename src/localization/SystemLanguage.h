// The language the device asks for, read from the process locale as a desktop does: LC_ALL, then
// LC_MESSAGES, then LANG (the first that is set and not empty; "C" when none is). A locale names its
// language and territory ("zh_TW.UTF-8", "pt_BR", "sr_RS@latin"); Chinese is traditional for Taiwan,
// Hong Kong, Macau or the Hant script and simplified otherwise. Example: "zh_HK.UTF-8" -> zht.
#pragma once

#include <string>
#include <string_view>

#include "localization/LanguageEnum.h"

namespace KaloPlugin::Localization {

// The locale text of the process environment ("C" when no variable gives one).
std::string DeviceLocale();

// The language of a locale text; `unkonwn` for "C", "POSIX" and languages the game does not know.
LanguageEnum LanguageFromLocale(std::string_view locale);

}  // namespace KaloPlugin::Localization
