// Puts the localized text of a key into a text widget when its node wakes. The host behaviour hands
// over the widget's text setter; an empty key leaves the layout's own text alone.
#pragma once

#include <functional>
#include <string>

namespace KaloPlugin::Localization {

class TextHelper {
  public:
    std::string Key;
    // The text typed in the layout, kept for editing only.
    std::string OriginStringValue;

    void Apply(const std::function<void(std::string)>& setText) const;
};

}  // namespace KaloPlugin::Localization
