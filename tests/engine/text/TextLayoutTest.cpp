// Line breaking and UTF-8 clean-up, with a measure of 10 pixels per character.
#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"

namespace {

int TenPerCharacter(std::string_view line) {
    int count = 0;
    for (unsigned char c : line) count += (c & 0xC0) != 0x80;
    return count * 10;
}

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

TEST(TextLayoutTest, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    const std::vector<WrapCase> cases = {
        {"fits", "Start game", 100, {"Start game"}},
        {"breaks at the space", "Start game", 60, {"Start", "game"}},
        {"keeps several words a line", "one two three four", 90, {"one two", "three", "four"}},
        {"overlong word is cut", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"CJK breaks between characters", "每日签到领取奖励", 30, {"每日签", "到领取", "奖励"}},
        {"closing punctuation stays with its character",
         "金币不足，请稍后",
         40,
         {"金币不", "足，请稍", "后"}},
        {"opening bracket stays with what follows", "得到「金币」", 30, {"得到", "「金", "币」"}},
        {"mixed scripts", "开始 Start", 50, {"开始", "Start"}},
        {"explicit newline", "a\nb", 0, {"a", "b"}},
        {"empty paragraph kept", "a\n\nb", 100, {"a", "", "b"}},
        {"no width: no wrapping", "a very long line", 0, {"a very long line"}},
        {"CRLF", "a\r\nb", 100, {"a", "b"}},
        {"empty text", "", 50, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::WrapLines(c.text, c.width, TenPerCharacter), c.lines) << c.name;
}

TEST(TextLayoutTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"开始", "开始"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE5\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // truncated sequence at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(eng::SanitizeUtf8(in), out);
}

}  // namespace
