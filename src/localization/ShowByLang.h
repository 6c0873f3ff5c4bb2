// Shows or hides nodes by language when its node wakes: with `show` true the targets are active only in
// the listed languages, with `show` false only outside them. The host passes one set-active callback
// per target (its own node's when the layout names no targets).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "localization/LanguageEnum.h"

namespace KaloPlugin::Localization {

class ShowByLang {
  public:
    using SetActive = std::function<void(bool active)>;

    std::vector<LanguageEnum> langs;
    bool show = true;

    // Whether the targets should be active in the current language.
    bool TargetsActive() const;
    void Apply(std::span<const SetActive> targets) const;
};

}  // namespace KaloPlugin::Localization
