// Composite formatting of localized texts: "{0}" is the first argument, "{1}" the second; "{{" and "}}"
// write single braces. An item may carry an alignment ("{0,5}" pads on the left, "{0,-5}" on the
// right, counted in code points) and a format part ("{0:0.0}"); the arguments arrive as finished text,
// so the format part is accepted and left unused. Text that breaks these rules raises FormatError.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace KaloPlugin::Localization {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string FormatComposite(std::string_view format, std::span<const std::string> args);

}  // namespace KaloPlugin::Localization
