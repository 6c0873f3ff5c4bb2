/*
 * Keeps preferences as encrypted text: a value is turned into a string, enciphered with AES-CBC,
 * written as Base64 and stored under the MD5 hex of its name. The typed setters go through
 * SetString and the typed getters through GetString, whose text is then parsed; whatever cannot be
 * read or parsed becomes the caller's default. The key and IV are shared by all calls, read from a
 * JSON asset on first use and kept until ReloadCipherKey.
 */
#include "data/prefs/PlayerPrefsAES.h"

#include <charconv>
#include <cmath>
#include <set>

#include "data/json/Json.h"
#include "engine/crypto/Crypto.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/AssetFile.h"

namespace KaloPlugin::Security {
namespace {

namespace Json = KaloPlugin::Data::Json;
namespace crypto = eng::crypto;

constexpr std::string_view kKeyAsset = "Resources/AESKey.json";
const std::string kLogPrefix = "[PlayerPrefsAES] ";

struct CipherKey {
    std::string key;
    std::string iv;
};

std::optional<CipherKey> LoadCipherKey() {
    auto path = eng::Paths::FindAsset(std::string(kKeyAsset));
    if (!path) {
        eng::Log::Error(kLogPrefix + "key resource " + std::string(kKeyAsset) +
                        " not found; encrypted preferences are read as defaults and not written");
        return std::nullopt;
    }
    auto read = eng::resources::ReadAssetFile(*path);  // inside the APK on Android
    // A failed read is replaced by a new object, so it ends in the same "not usable" error below
    // as a file with bad fields.
    Json::JObjectPtr doc =
        read.status == eng::ReadStatus::Ok ? Json::JObject::OptParse(read.bytes) : Json::JObject::New();
    auto field = [&](std::string_view name) -> std::optional<std::string> {
        Json::JTokenPtr value = (*doc)[name];
        if (!value || !value->IsString()) return std::nullopt;
        return value->AsString();
    };
    auto key = field("key");
    auto iv = field("iv");
    // Sizes count the string's bytes as they stand, with no hex or Base64 decoding: 32 hex digits
    // make a 32-byte AES-256 key, not a 16-byte one. The IV is one AES block.
    const bool usable =
        key && iv && (key->size() == 16 || key->size() == 24 || key->size() == 32) && iv->size() == 16;
    if (!usable) {
        eng::Log::Error(
            kLogPrefix + "key resource " + path->string() +
            " needs string \"key\" of 16, 24 or 32 bytes and \"iv\" of 16 bytes; encrypted preferences "
            "are read as defaults and not written");
        return std::nullopt;
    }
    return CipherKey{std::move(*key), std::move(*iv)};
}

// loaded with an empty key means the load was tried and failed. Remembering that keeps later
// accesses from reading the asset and logging the error again.
struct KeyState {
    bool loaded = false;
    std::optional<CipherKey> key;
};
KeyState& Keys() {
    static KeyState state;
    return state;
}
// The pointer leads into the shared state, so it must not be kept across ReloadCipherKey. Null
// means there is no usable key.
const CipherKey* CurrentKey() {
    KeyState& s = Keys();
    if (!s.loaded) {
        s.key = LoadCipherKey();
        s.loaded = true;
    }
    return s.key ? &*s.key : nullptr;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        size_t extra;
        uint32_t min;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // n - i still counts the lead byte, so a sequence needs more than extra bytes left. A lone
        // 0xC3 at the end has n - i = 1 and extra = 1, and is refused before s[i + 1] is read.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // min catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach. ED A0 80 gives 0xD800, a surrogate.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Warns once per preference name for the life of the process; reloading the key does not clear the
// set.
void LogUnreadableOnce(std::string_view key, std::string_view why) {
    static std::set<std::string, std::less<>> reported;
    if (reported.find(key) != reported.end()) return;
    reported.emplace(key);
    eng::Log::Warning(kLogPrefix + "stored value of \"" + std::string(key) + "\" " + std::string(why) +
                      "; using the default");
}

std::string_view TrimAsciiSpace(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Surrounding white space and a leading '+' are allowed in number texts; from_chars takes neither.
std::optional<std::string_view> NumberBody(std::string_view text) {
    text = TrimAsciiSpace(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its plus and be read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

bool PlayerPrefsAES::HasCipherKey() {
    return CurrentKey() != nullptr;
}

// Only forgets the key; the asset is read again at the next access that needs it.
void PlayerPrefsAES::ReloadCipherKey() {
    Keys() = KeyState{};
}

// An empty result means the digest failed, which SetString treats as a reason not to store.
std::string PlayerPrefsAES::StoredKey(std::string_view key) {
    auto digest = crypto::Md5Hex(key);
    return digest ? *digest : std::string();
}

std::optional<std::string> PlayerPrefsAES::EncodeValue(std::string_view text) {
    const CipherKey* k = CurrentKey();
    if (!k) return std::nullopt;
    auto cipher =
        crypto::AesCbcZeroEncrypt(crypto::AsBytes(k->key), crypto::AsBytes(k->iv), crypto::AsBytes(text));
    if (!cipher) return std::nullopt;
    return crypto::Base64Encode(*cipher);
}

std::optional<std::string> PlayerPrefsAES::DecodeValue(std::string_view stored) {
    const CipherKey* k = CurrentKey();
    if (!k) return std::nullopt;
    auto bytes = crypto::Base64Decode(stored);
    if (!bytes) return std::nullopt;
    auto plain = crypto::AesCbcZeroDecrypt(crypto::AsBytes(k->key), crypto::AsBytes(k->iv), *bytes);
    if (!plain) return std::nullopt;
    // Trailing NULs are dropped after deciphering, so a text that itself ended in NULs comes back
    // without them. A text of nothing but NULs becomes an empty string, which is still a value.
    std::string text = crypto::ToString(*plain);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    // Bytes deciphered with a different key are rarely valid UTF-8, so this check usually turns
    // them into nullopt instead of handing out noise.
    if (!IsValidUtf8(text)) return std::nullopt;
    return text;
}

// Name and value are both prepared before anything is written, so a failure leaves the earlier
// stored value in place.
void PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
    auto storedKey = StoredKey(key);
    auto storedValue = EncodeValue(value);
    if (storedKey.empty() || !storedValue) {
        eng::Log::Error(kLogPrefix + "\"" + std::string(key) + "\" not stored: no usable cipher key");
        return;
    }
    eng::Preferences::Main().SetString(storedKey, *storedValue);
}

std::optional<std::string> PlayerPrefsAES::GetString(std::string_view key) {
    // Checked first so that a missing key is not also reported as an unreadable value for each
    // preference.
    if (!HasCipherKey()) return std::nullopt;
    auto stored = eng::Preferences::Main().FindString(StoredKey(key));
    if (!stored || stored->empty()) return std::nullopt;
    auto text = DecodeValue(*stored);
    if (!text) LogUnreadableOnce(key, "is not Base64 or does not decipher with the current key");
    return text;
}

// A stored empty text is returned as it is; the default stands in only for nullopt.
std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = GetString(key);
    return text ? std::move(*text) : std::string(defaultValue);
}

void PlayerPrefsAES::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}
void PlayerPrefsAES::SetFloat(std::string_view key, float value) {
    SetString(key, FloatText(value));
}
void PlayerPrefsAES::SetBool(std::string_view key, bool value) {
    SetString(key, value ? "True" : "False");
}

// Text that deciphers but is no int, such as "3.5", gives the default without a warning.
int PlayerPrefsAES::GetInt(std::string_view key, int defaultValue) {
    auto text = GetString(key);
    auto value = text ? ParseInt(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

float PlayerPrefsAES::GetFloat(std::string_view key, float defaultValue) {
    auto text = GetString(key);
    auto value = text ? ParseFloat(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

bool PlayerPrefsAES::GetBool(std::string_view key, bool defaultValue) {
    auto text = GetString(key);
    auto value = text ? ParseBool(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

std::string PlayerPrefsAES::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::optional<int> PlayerPrefsAES::ParseInt(std::string_view text) {
    auto body = NumberBody(text);
    if (!body) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(body->data(), body->data() + body->size(), value);
    // from_chars stops at the first character that does not fit, so "12abc" would pass as 12
    // without the end check. 2147483648 overflows int and is refused through ec.
    if (ec != std::errc() || end != body->data() + body->size()) return std::nullopt;
    return value;
}

std::optional<float> PlayerPrefsAES::ParseFloat(std::string_view text) {
    auto body = NumberBody(text);
    if (!body) return std::nullopt;
    if (EqualsIgnoringCase(*body, "Infinity")) return INFINITY;
    if (EqualsIgnoringCase(*body, "-Infinity")) return -INFINITY;
    float value = 0;
    auto [end, ec] = std::from_chars(body->data(), body->data() + body->size(), value);
    // A number beyond float range, such as "1e39", is refused and does not become infinity.
    if (ec != std::errc() || end != body->data() + body->size()) return std::nullopt;
    return value;
}

// Only the two words count, in any letter case; "1" and "0" give nullopt.
std::optional<bool> PlayerPrefsAES::ParseBool(std::string_view text) {
    text = TrimAsciiSpace(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace KaloPlugin::Security
