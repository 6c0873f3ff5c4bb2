// The language the meta-game's texts are shown in: the stored "lang" preference read by name (any
// letter case), else the current localization language. Each table chooses its own text column from
// it (the columns exist for zh, zht and en; what other languages fall back to differs per table).
#pragma once

#include "localization/LanguageEnum.h"

namespace GameClient {

KaloPlugin::Localization::LanguageEnum PlayerLanguage();

}  // namespace GameClient
