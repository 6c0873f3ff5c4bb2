#include "engine/text/TextLayout.h"

#include <cctype>

#include <algorithm>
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

// Greedy filling: each line takes units while the line with the next unit still fits. The widths of a
// line's candidates grow with every unit added (a glyph adds its advance; no font kerns a pair by more
// than an advance), so the first unit that does not fit is found by galloping and halving instead of
// measuring every candidate: a few measurements a line instead of one per unit, which matters because
// every measurement shapes the whole candidate and best-fit texts are wrapped at several sizes.
constexpr size_t kScanUnits = 4;

// A paragraph of Chinese that ends on a line of one or two characters ("越多。" alone under two full
// lines) reads as broken off. The last line takes characters from the end of the line above until it
// holds kOrphanMinChars (punctuation does not count), as long as only CJK characters and whole numbers or
// words move, the line above keeps at least as many, no line then starts with closing punctuation or
// ends on an opening bracket, and the last line still fits.
constexpr size_t kOrphanMinChars = 3;

void AvoidOrphan(std::vector<std::string>& lines, size_t firstLine, int maxWidth,
                 const MeasureLine& measure) {
    if (lines.size() < firstLine + 2) return;
    std::string& above = lines[lines.size() - 2];
    std::string& last = lines.back();
    const std::vector<CodePoint> lastPoints = CodePoints(last);
    auto counted = [](const std::vector<CodePoint>& points, size_t from) {
        size_t n = 0;
        for (size_t i = from; i < points.size(); ++i)
            if (!IsClosing(points[i].value) && !IsOpening(points[i].value) && !IsSpace(points[i].value)) ++n;
        return n;
    };
    size_t have = counted(lastPoints, 0);
    if (have == 0 || have >= kOrphanMinChars) return;
    if (!std::all_of(lastPoints.begin(), lastPoints.end(), [](const CodePoint& c) { return IsCjk(c.value); }))
        return;
    const std::vector<CodePoint> abovePoints = CodePoints(above);
    size_t cut = abovePoints.size();
    auto isWordChar = [](char32_t c) { return c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == '%'); };
    while (cut > 0 && have < kOrphanMinChars) {
        const char32_t c = abovePoints[cut - 1].value;
        if (isWordChar(c)) {
            // A number or a word ("8" of "8秒") moves whole.
            while (cut > 0 && isWordChar(abovePoints[cut - 1].value)) --cut;
            ++have;
            continue;
        }
        if (!IsCjk(c)) return;
        --cut;
        if (!IsClosing(c) && !IsOpening(c)) ++have;
    }
    // Closing punctuation stays with the character before it; an opening bracket goes with what follows.
    while (cut > 0 && IsClosing(abovePoints[cut].value)) --cut;
    while (cut > 0 && IsOpening(abovePoints[cut - 1].value)) --cut;
    if (cut == 0 || counted(abovePoints, 0) - counted(abovePoints, cut) < kOrphanMinChars) return;
    std::string moved, kept;
    for (size_t i = 0; i < abovePoints.size(); ++i) (i < cut ? kept : moved).append(abovePoints[i].bytes);
    std::string longer = moved + last;
    if (measure(longer) > maxWidth) return;
    above = std::move(kept);
    last = std::move(longer);
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const MeasureLine& measure,
                   std::vector<std::string>& lines) {
    const size_t firstLine = lines.size();
    const std::vector<Unit> units = Units(paragraph);
    std::string line;
    bool first = true;
    size_t k = 0, lastCount = 0, lineUnits = 0;  // units on the last full line and on this one
    while (k < units.size()) {
        // The line with units k..j appended, as the unit-by-unit filling would build it.
        auto candidate = [&](size_t j) {
            std::string text = line.empty()
                                   ? (first && k == 0 ? units[k].lead : std::string()) + units[k].body
                                   : line + units[k].lead + units[k].body;
            for (size_t t = k + 1; t <= j; ++t) text += units[t].lead + units[t].body;
            return text;
        };
        // fits(j) holds for j < stop and fails from stop on. Lines of a few units are scanned unit by
        // unit (no search is cheaper); otherwise the first probe is where the last line broke (as many
        // units again), or the paragraph's end on its first line: a one-line text takes one measurement,
        // and lines of even text (CJK) two or three.
        size_t fitting = k;  // units k..fitting-1 are known to fit
        size_t stop = units.size();
        if (lastCount > 0 && lastCount <= kScanUnits) {
            while (fitting < units.size() && measure(candidate(fitting)) <= maxWidth) ++fitting;
            stop = fitting;
        } else {
            const size_t wanted = lastCount > lineUnits ? lastCount - lineUnits : 1;
            const size_t guess = std::min(units.size() - 1, k + (lastCount > 0 ? wanted : units.size()) - 1);
            if (measure(candidate(guess)) <= maxWidth) {
                fitting = guess + 1;
                for (size_t step = 1; fitting < units.size(); step *= 2) {
                    const size_t probe = std::min(units.size() - 1, fitting + step - 1);
                    if (measure(candidate(probe)) > maxWidth) {
                        stop = probe;
                        break;
                    }
                    fitting = probe + 1;
                }
            } else {
                stop = guess;
            }
        }
        // The first failure lies in [fitting, stop].
        while (fitting < stop) {
            const size_t mid = fitting + (stop - fitting) / 2;
            if (measure(candidate(mid)) <= maxWidth) {
                fitting = mid + 1;
            } else {
                stop = mid;
            }
        }
        if (fitting > k) {
            line = candidate(fitting - 1);
            first = false;
            lineUnits += fitting - k;
            k = fitting;
            continue;
        }
        // Unit k does not fit after what the line holds: it starts the next line.
        first = false;
        if (!line.empty()) {
            lines.push_back(std::move(line));
            lastCount = lineUnits;
        }
        lineUnits = 1;
        line = units[k].body;
        if (measure(line) > maxWidth) line = SplitByCharacter(units[k].body, maxWidth, measure, lines);
        ++k;
    }
    lines.push_back(std::move(line));
    AvoidOrphan(lines, firstLine, maxWidth, measure);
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

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        bool valid = true;
        out.push_back(Decode(text, pos, length, valid));
        pos += length;
    }
}

namespace {

// The largest size in [low, high] that `fits`, low - 1 when none does.
int SearchFitting(int low, int high, const FitsAt& fits) {
    int best = low - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace

int LargestFitting(int low, int high, const FitsAt& roughlyFits, const FitsAt& fits,
                   const FitsAt& surelyTooBig) {
    if (high <= low) return low;
    const int guess = roughlyFits(high) ? high : std::max(low, SearchFitting(low, high - 1, roughlyFits));
    if (fits(guess)) {
        if (guess == high || (surelyTooBig && surelyTooBig(guess + 1)) || !fits(guess + 1)) return guess;
        return std::max(guess + 1, SearchFitting(guess + 2, high, fits));
    }
    if (guess == low) return low;
    return std::max(low, SearchFitting(low, guess - 1, fits));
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
