// Text across the Java bridge. Java strings are UTF-16; the JNI "UTF" calls speak modified UTF-8, which
// writes a character outside the Basic Multilingual Plane (an emoji, a rare CJK character) as two
// three-byte surrogates and U+0000 as two bytes, so it is not the UTF-8 the game's texts are in. The
// bridge therefore goes through UTF-16 both ways (NewString / GetStringRegion) with these conversions.
// Malformed input (a stray byte, an unpaired surrogate) becomes U+FFFD rather than failing.
#pragma once

#include <string>
#include <string_view>

namespace GameClient::Jni {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace GameClient::Jni
