/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Each direction decodes a
 * character to its code point and encodes that again, replacing bad input as it goes, so a
 * conversion does not stop early. The checks sit on the decoding side: EncodeUtf8 tests nothing
 * itself and relies on Utf16ToUtf8 to keep surrogates from it.
 */
#include "platform/native/jni/JniText.h"

#include <cstdint>

namespace GameClient::Jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of a sequence from its lead byte, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    // C0 and C1 are left out because they could only start an overlong form, and F5 upward because
    // it would pass U+10FFFF.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one character at `i` and moves past it; a malformed sequence yields U+FFFD and skips one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int length = SequenceLength(lead);
    // The length is tested against the end here so that the loop below cannot read past the view.
    if (length == 0 || i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    if (length == 1) {
        ++i;
        return lead;
    }
    // Keeps only the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for
    // three, 0x07 for four.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // The least value that needs each length, indexed by length. E0 80 80 decodes to 0, below
    // 0x800, so it is overlong; ED A0 80 gives 0xD800, a surrogate.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = c < kSmallest[length];
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

void EncodeUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves v = 0xF600, whose upper part 0x3D gives D83D and lower part 0x200
            // gives DE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // A single unit takes at most three bytes and a pair takes four, so the string never has to
    // regrow.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            EncodeUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00), out);
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            EncodeUtf8(kReplacement, out);
        } else {
            EncodeUtf8(u, out);
        }
    }
    return out;
}

}  // namespace GameClient::Jni
