// Pure text layout: UTF-8 clean-up and line breaking to a width, given a function that measures a line.
// Lines break at spaces, between CJK characters (never before closing punctuation such as "，" or "。",
// never after opening brackets), at "\n", and inside a word only when the word alone is too wide.
//
// LIMITATIONS: no hyphenation, no bidirectional text, no Unicode line-breaking tables beyond these rules.
// DEPENDENCIES: none.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The text with every invalid UTF-8 sequence replaced by U+FFFD, so outside text cannot upset the font code.
std::string SanitizeUtf8(std::string_view text);

using MeasureLine = std::function<int(std::string_view line)>;

// Lines of `text` no wider than `maxWidth` by `measure` (except a single character that is wider by itself).
// maxWidth <= 0 breaks only at "\n". Trailing spaces are dropped from broken lines.
std::vector<std::string> WrapLines(std::string_view text, int maxWidth, const MeasureLine& measure);

}  // namespace eng
