/*
 * Expands a format string in one pass from left to right. FormatComposite copies plain text and
 * doubled braces itself and hands each single opening brace to an ItemReader, which returns the
 * padded argument and the position to go on from. Inserted arguments are not scanned again, so
 * braces inside them are plain text.
 */
#include "localization/CompositeFormat.h"

#include <cstddef>

namespace KaloPlugin::Localization {
namespace {

constexpr size_t kMaxIndex = 1'000'000;
constexpr size_t kMaxWidth = 1'000'000;

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
    // once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Reads one format item after its opening brace; `pos` ends after the closing brace.
class ItemReader {
  public:
    ItemReader(std::string_view format, size_t pos) : format_(format), pos_(pos) {}

    std::string Read(std::span<const std::string> args) {
        // The index must follow the brace directly: "{ 0}" throws, while "{0 }" is accepted.
        size_t index = ReadNumber("index");
        if (index >= args.size())
            throw FormatError("index " + std::to_string(index) + " beyond " + std::to_string(args.size()) +
                              " argument(s)");
        SkipSpaces();
        long width = 0;
        if (Peek() == ',') {
            ++pos_;
            SkipSpaces();
            bool left = Peek() == '-';
            if (left) ++pos_;
            width = static_cast<long>(ReadNumber("alignment"));
            if (left) width = -width;
            SkipSpaces();
        }
        if (Peek() == ':') SkipFormatPart();
        if (Peek() != '}') throw FormatError("format item not closed");
        ++pos_;
        return Align(args[index], width);
    }

    size_t Position() const { return pos_; }

  private:
    // The end of the text reads as a zero character, which matches no expected sign, so a cut-off
    // item ends in a FormatError instead of a read past the end.
    char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    void SkipSpaces() {
        while (Peek() == ' ') ++pos_;
    }

    size_t ReadNumber(const char* what) {
        size_t start = pos_;
        size_t value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + static_cast<size_t>(Peek() - '0');
            // Checking after each digit keeps the value under a million, so the next
            // multiplication by ten cannot overflow.
            if (value >= kMaxIndex) throw FormatError(std::string(what) + " too large");
            ++pos_;
        }
        if (pos_ == start) throw FormatError(std::string("format item without ") + what);
        return value;
    }

    // The format part runs to the first lone "}"; "{{" and "}}" inside it are escapes.
    void SkipFormatPart() {
        ++pos_;
        while (pos_ < format_.size()) {
            char c = format_[pos_];
            // Pairs are taken from the left, so in "{0:0}}" the two braces form an escape and the
            // item counts as not closed.
            bool doubled = pos_ + 1 < format_.size() && format_[pos_ + 1] == c;
            if (c == '}' && !doubled) return;
            if (c == '{' && !doubled) throw FormatError("unexpected '{' in format part");
            pos_ += (c == '{' || c == '}') ? 2 : 1;
        }
    }

    static std::string Align(const std::string& text, long width) {
        size_t target = static_cast<size_t>(width < 0 ? -width : width);
        if (target > kMaxWidth) target = kMaxWidth;
        size_t length = CodePointCount(text);
        // Longer text is never cut; the width is only a minimum.
        if (length >= target) return text;
        std::string padding(target - length, ' ');
        return width < 0 ? text + padding : padding + text;
    }

    std::string_view format_;
    size_t pos_;
};

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        bool doubled = pos + 1 < format.size() && format[pos + 1] == c;
        if (c == '}') {
            if (!doubled) throw FormatError("lone '}' at " + std::to_string(pos));
            out += '}';
            pos += 2;
        } else if (c == '{') {
            // The doubled brace must be tested before an item is read, or "{{" would fail as an
            // item without an index.
            if (doubled) {
                out += '{';
                pos += 2;
                continue;
            }
            ItemReader item(format, pos + 1);
            out += item.Read(args);
            pos = item.Position();
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}

}  // namespace KaloPlugin::Localization
