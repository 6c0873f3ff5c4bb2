// Line breaking and UTF-8 clean-up, with a measure of 10 pixels per character; the search for the largest
// size that fits.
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
        {"a Chinese paragraph does not end on two characters",
         "能量满时失误不再受罚越多。",
         50,
         {"能量满时失", "误不再受", "罚越多。"}},
        {"the line above keeps three", "每日签到领取奖励", 30, {"每日签", "到领取", "奖励"}},
        {"a number moves whole", "随后慢慢恢复原速持续8秒。", 60, {"随后慢慢恢复", "原速持", "续8秒。"}},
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

// The unit-by-unit filling the wrapper must agree with: each unit goes onto the line while the line with
// it still fits. Units are split the wrapper's way by wrapping each with an unbounded width first.
std::vector<std::string> FillOneByOne(const std::vector<std::string>& words, int width,
                                      const eng::MeasureLine& measure) {
    std::vector<std::string> lines;
    std::string line;
    for (const auto& word : words) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = word;
    }
    lines.push_back(line);
    return lines;
}

TEST(TextLayoutTest, FewerMeasurementsGiveTheSameLinesAsFillingWordByWord) {
    // Words of varied widths, measured with a per-character width table (wider letters, narrow ones).
    auto measure = [](std::string_view line) {
        int w = 0;
        for (char c : line) w += c == ' ' ? 4 : (c == 'm' || c == 'w' ? 13 : (c == 'i' || c == 'l' ? 3 : 8));
        return w;
    };
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const char letters[] = "abcdefghilmnoprstuw";
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> words;
        const int count = 1 + static_cast<int>(next() % 30);
        for (int i = 0; i < count; ++i) {
            std::string word;
            const int length = 1 + static_cast<int>(next() % 7);
            for (int c = 0; c < length; ++c) word += letters[next() % (sizeof letters - 1)];
            words.push_back(word);
        }
        std::string text;
        for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
        // Wide enough for any single word, so no word is cut inside.
        const int width = 91 + static_cast<int>(next() % 200);  // the widest word is 7 x 13
        EXPECT_EQ(eng::WrapLines(text, width, measure), FillOneByOne(words, width, measure))
            << text << " at " << width;
    }
    // Long lines of CJK, where every character is a unit: a few measurements a line, not one a character.
    std::string cjk;
    for (int i = 0; i < 60; ++i) cjk += "每";
    int calls = 0;
    auto counted = [&](std::string_view line) {
        ++calls;
        return TenPerCharacter(line);
    };
    EXPECT_EQ(eng::WrapLines(cjk, 150, counted).size(), 4u);
    EXPECT_LE(calls, 30) << "unit by unit it takes 64";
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

struct FittingCase {
    const char* name;
    int low, high;
    int largest;  // the largest size that really fits
    int guessed;  // the largest size the guess lets through
    int result;
    int maxChecks;
};

TEST(TextLayoutTest, LargestFittingFindsWhatABinarySearchFindsWhateverTheGuess) {
    const std::vector<FittingCase> cases = {
        {"right guess", 10, 48, 30, 30, 30, 2},
        {"the largest size fits", 10, 48, 48, 48, 48, 1},
        {"guess too small", 10, 48, 30, 27, 30, 6},
        {"guess far too small", 10, 48, 40, 10, 40, 8},
        {"guess too large", 10, 48, 30, 33, 30, 6},
        {"guess says nothing fits", 10, 48, 25, 9, 25, 8},
        {"nothing fits: the minimum", 10, 48, 5, 12, 10, 6},
        {"empty range", 20, 20, 0, 0, 20, 0},
        {"minimum above the maximum", 30, 20, 0, 0, 30, 0},
    };
    for (const auto& c : cases) {
        int checks = 0;
        auto fits = [&](int size) {
            ++checks;
            return size <= c.largest;
        };
        auto roughly = [&](int size) { return size <= c.guessed; };
        EXPECT_EQ(eng::LargestFitting(c.low, c.high, roughly, fits), c.result) << c.name;
        EXPECT_LE(checks, c.maxChecks) << c.name;
    }
}

TEST(TextLayoutTest, LargestFittingSkipsTheNeighbourKnownTooBig) {
    int checks = 0;
    auto fits = [&](int size) {
        ++checks;
        return size <= 30;
    };
    auto roughly = [](int size) { return size <= 30; };
    EXPECT_EQ(eng::LargestFitting(10, 48, roughly, fits, [](int size) { return size > 30; }), 30);
    EXPECT_EQ(checks, 1);
    checks = 0;
    EXPECT_EQ(eng::LargestFitting(10, 48, roughly, fits, [](int) { return false; }), 30);
    EXPECT_EQ(checks, 2) << "unsure: the neighbour is measured";
}

}  // namespace
