/*
 * Asks the preference store on every call and caches nothing here; a missing or unparsable entry
 * falls through to the current localization language.
 */
#include "progress/common/PlayerLanguage.h"

#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "localization/Localization.h"

namespace GameClient {

KaloPlugin::Localization::LanguageEnum PlayerLanguage() {
    using namespace KaloPlugin;
    if (auto stored = Security::PlayerPrefsAES::GetString(Data::PrefKeys::kLanguage)) {
        if (auto language = Localization::TryParseLanguage(*stored)) return *language;
    }
    return Localization::Localization::Language();
}

}  // namespace GameClient
