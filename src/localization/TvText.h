// Texts on a TV box: a text that tells the player to tap or touch has a second wording for the remote,
// stored under the same key with "_TV" appended ("GamePanel_FingerSlide_TipText_TV"). In TV mode (the
// client configuration's TVMode) a lookup takes that wording when the dictionary has it, else the plain
// text; outside TV mode, or before the client exists, always the plain text.
#pragma once

#include <string>
#include <string_view>

namespace KaloUI::TvText {

inline constexpr std::string_view kSuffix = "_TV";

bool IsTvMode();
// The key to look up: "<key>_TV" in TV mode when the dictionary holds it, else `key`.
std::string KeyFor(std::string_view key);
// The localized text of KeyFor(key).
std::string T(std::string_view key);

}  // namespace KaloUI::TvText
