// The player's language for this start of the game, and what follows from it: the folder prefix of
// localized assets ("zh/" for zh, so "UI/MainBoard" becomes "zh/UI/MainBoard"), the number culture,
// the language code reported to the platform services, and the listeners told of a change.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "localization/Culture.h"
#include "localization/LanguageEnum.h"

namespace KaloPlugin::Localization {

class Localization {
  public:
    using LanguageChanged = std::function<void(LanguageEnum oldLanguage, LanguageEnum newLanguage)>;

    static void Init(LanguageEnum language) { SetLanguage(language); }

    // `unkonwn` until set.
    static LanguageEnum Language();
    // Logs "设置语言:<name>", installs the language's culture as the number format (en-US when it has
    // none) and tells every listener, also when the language stays the same.
    static void SetLanguage(LanguageEnum language);

    // Listeners added or removed while the listeners run take effect at the next change.
    static int AddLanguageChangedListener(LanguageChanged listener);
    static void RemoveLanguageChangedListener(int id);

    // Folder prefix of each language: its name and "/"; the empty prefix for `unkonwn`.
    static const std::map<LanguageEnum, std::string>& LanguagePath();
    static const std::map<LanguageEnum, Culture>& CultureInfos() { return CultureTable(); }
    static const Culture& CurrentCulture() { return CultureFor(Language()); }
    // "zh_CN", "zh_TW", or "en_US" for every other language.
    static std::string LanguageStr();
    static std::string CurrentPath();
    static std::string ConvertAssetPath(std::string_view path);

    // The language the device asks for: the shipped "language.txt" when it names one, else the
    // process locale (see SystemLanguage.h). Logs which source decided.
    static LanguageEnum SystemLang();

    // The language of a start of the game: the stored "lang" preference when it names a language other
    // than `unkonwn` (any language, letter case ignored), else the system language if it is zh, zht or
    // en, else en. A French device without a preference starts in en; a stored "ZHT" gives zht.
    static LanguageEnum ChooseStartLanguage(std::optional<std::string_view> storedLang);
};

}  // namespace KaloPlugin::Localization
