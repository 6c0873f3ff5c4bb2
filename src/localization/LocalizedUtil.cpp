/*
 * Provides text helpers for localization: numbers as format arguments, line breaks to and from a
 * placeholder, and a check for Chinese or Latin letters. The letter checks decode UTF-8 one code
 * point at a time and skip broken bytes, while the line break methods can work on bytes because
 * the characters they look for are ASCII.
 */
#include "localization/LocalizedUtil.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "util/NumberFormat.h"

namespace KaloPlugin::Localization {
namespace detail {

std::string NumberArg(double value) {
    return GameClient::FormatGeneral(value);
}

// A float is written with the fewest digits that read back as the same float (0.1f gives "0.1").
std::string NumberArg(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return GameClient::FormatGeneral(value);
    // Goes through the short decimal text because widening 0.1f directly would give
    // 0.10000000149011612.
    return GameClient::FormatGeneral(std::strtod(std::string(buffer, end).c_str(), nullptr));
}

}  // namespace detail

namespace {

// The code point starting at text[pos], advancing pos; nothing for a broken sequence (pos moves one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    // The top bits of the first byte give the sequence length: 0xE4 >> 4 is 0xE, so 3. A
    // continuation byte in first place matches no case and gives 0.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return std::nullopt;
    }
    // The mask keeps the payload bits of the first byte, 0x0F for length 3. The bytes E4 B8 AD
    // give 0x4, then 0x138, then 0x4E2D.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Moves one byte only, so a valid character right after a broken lead byte is still
            // decoded.
            ++pos;
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return cp;
}

bool IsChinese(char32_t cp) {
    // Covers this one range, both ends included; ideographs in the extension blocks do not count.
    return cp >= 0x4E00 && cp <= 0x9FA5;
}
bool IsLatinLetter(char32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
}

template <typename Predicate>
bool AnyCodePoint(std::string_view text, Predicate predicate) {
    size_t pos = 0;
    while (pos < text.size()) {
        auto cp = NextCodePoint(text, pos);
        // Broken sequences are passed over and the search goes on; an empty text gives false.
        if (cp && predicate(*cp)) return true;
    }
    return false;
}

}  // namespace

std::string LocalizedUtil::ReplaceNewLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Takes "\r\n" as one break: "a\r\nb" gets a single placeholder, not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += NEWLINE_PLACEHOLDER;
        } else if (text[i] == '\n') {
            out += NEWLINE_PLACEHOLDER;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string LocalizedUtil::RecoverNewLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t found = text.find(NEWLINE_PLACEHOLDER, pos);
        // On the last round found is npos and the length is huge; substr cuts it at the end of the
        // text, which copies the tail.
        out.append(text.substr(pos, found - pos));
        if (found == std::string_view::npos) break;
        out += '\n';
        // Continues behind the placeholder, so "$$$$" becomes a line break followed by "$".
        pos = found + NEWLINE_PLACEHOLDER.size();
    }
    return out;
}

bool LocalizedUtil::ContainChinese(std::string_view text) {
    return AnyCodePoint(text, IsChinese);
}

bool LocalizedUtil::ContainChineseOrEnglish(std::string_view text) {
    return AnyCodePoint(text, [](char32_t cp) { return IsChinese(cp) || IsLatinLetter(cp); });
}

}  // namespace KaloPlugin::Localization
