#include "engine/text/TextLayout.h"

#include <cstdint>

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`; `length` is how many bytes it used (1 for an invalid byte).
char32_t Decode(std::string_view s, size_t pos, size_t& length, bool& valid) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t b0 = byte(pos);
    valid = true;
    length = 1;
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF5 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
    if (extra < 0 || pos + extra >= s.size()) {
        valid = false;
        return kReplacement;
    }
    char32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            valid = false;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        valid = false;
        return kReplacement;
    }
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Characters a line may break before and after: ideographs, kana, hangul, CJK symbols and full-width forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsClosing(char32_t c) {
    switch (c) {
        case 0xFF0C:
        case 0x3002:
        case 0x3001:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x300B:
        case 0x2026:
        case 0xFF0E:
        case 0x201D:
        case 0x2019:
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')':
            return true;
        default:
            return false;
    }
}

bool IsOpening(char32_t c) {
    return c == 0xFF08 || c == 0x300C || c == 0x300E || c == 0x3010 || c == 0x300A || c == 0x201C ||
           c == 0x2018 || c == '(';
}

struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

std::vector<CodePoint> CodePoints(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t pos = 0; pos < s.size();) {
        size_t length = 1;
        bool valid = true;
        char32_t cp = Decode(s, pos, length, valid);
        out.push_back({cp, s.substr(pos, length)});
        pos += length;
    }
    return out;
}

// A piece no line breaks inside: a word, or one CJK character with the punctuation glued to it.
struct Unit {
    std::string lead;  // spaces before it, dropped when it starts a line
    std::string body;
};

std::vector<Unit> Units(std::string_view paragraph) {
    std::vector<Unit> units;
    std::string spaces;
    bool wordOpen = false, afterOpening = false;
    for (const auto& cp : CodePoints(paragraph)) {
        if (IsSpace(cp.value)) {
            spaces += cp.bytes;
            wordOpen = afterOpening = false;
            continue;
        }
        bool cjk = IsCjk(cp.value);
        bool glue = IsClosing(cp.value) || afterOpening || (wordOpen && !cjk);
        if (spaces.empty() && !units.empty() && glue) {
            units.back().body += cp.bytes;
        } else {
            units.push_back({spaces, std::string(cp.bytes)});
            spaces.clear();
        }
        wordOpen = !cjk;
        afterOpening = IsOpening(cp.value);
    }
    return units;
}

// Breaks a piece too wide for a line between characters; full lines go to `lines`, the rest is returned.
std::string SplitByCharacter(std::string_view body, int maxWidth, const MeasureLine& measure,
                             std::vector<std::string>& lines) {
    std::string current;
    for (const auto& cp : CodePoints(body)) {
        std::string candidate = current + std::string(cp.bytes);
        if (current.empty() || measure(candidate) <= maxWidth) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = std::string(cp.bytes);
        }
    }
    return current;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const MeasureLine& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    bool first = true;
    for (const auto& unit : Units(paragraph)) {
        std::string candidate =
            line.empty() ? (first ? unit.lead : std::string()) + unit.body : line + unit.lead + unit.body;
        first = false;
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line = unit.body;
        if (measure(line) > maxWidth) line = SplitByCharacter(unit.body, maxWidth, measure, lines);
    }
    lines.push_back(std::move(line));
}

}  // namespace

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        bool valid = true;
        Decode(text, pos, length, valid);
        if (valid) {
            out.append(text.substr(pos, length));
        } else {
            out += "\xEF\xBF\xBD";
        }
        pos += length;
    }
    return out;
}

std::vector<std::string> WrapLines(std::string_view text, int maxWidth, const MeasureLine& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            WrapParagraph(paragraph, maxWidth, measure, lines);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace eng
