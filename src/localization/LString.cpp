/*
 * Builds the key array from the key list macro and passes the two dictionary names to the shared
 * LocalizedDict, which merges their texts into one map.
 */
#include "localization/LString.h"

#include "localization/LocalizedDict.h"

namespace KaloPlugin::Localization {

const std::array<std::string_view, LString::kKeyCount>& LString::AllKeys() {
#define KALO_LSTRING_ENTRY(name) LString::name,
    // The views refer to string literals, so they outlive any caller.
    static constexpr std::array<std::string_view, kKeyCount> keys{KALO_LSTRING_KEYS(KALO_LSTRING_ENTRY)};
#undef KALO_LSTRING_ENTRY
    return keys;
}

void LString::Load_ScriptText() {
    LocalizedDict::Instance().Load(ScriptText);
}

void LString::Load_UIPrefabText() {
    LocalizedDict::Instance().Load(UIPrefabText);
}

}  // namespace KaloPlugin::Localization
