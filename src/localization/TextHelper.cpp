/*
 * Looks the key up at the time of the call; without a setter no lookup is made.
 */
#include "localization/TextHelper.h"

#include "localization/LocalizedUtil.h"

namespace KaloPlugin::Localization {

void TextHelper::Apply(const std::function<void(std::string)>& setText) const {
    if (Key.empty() || !setText) return;
    setText(LocalizedUtil::ToLocalized(Key));
}

}  // namespace KaloPlugin::Localization
