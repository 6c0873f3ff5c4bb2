/*
 * Compares whether the current language is listed with the `show` flag, then passes that single
 * answer to the callbacks.
 */
#include "localization/ShowByLang.h"

#include <algorithm>

#include "localization/Localization.h"

namespace KaloPlugin::Localization {

bool ShowByLang::TargetsActive() const {
    bool listed = std::ranges::find(langs, Localization::Language()) != langs.end();
    // Equality covers both modes: unlisted with `show` false gives true.
    return listed == show;
}

void ShowByLang::Apply(std::span<const SetActive> targets) const {
    bool active = TargetsActive();
    for (const auto& setActive : targets)
        if (setActive) setActive(active);
}

}  // namespace KaloPlugin::Localization
