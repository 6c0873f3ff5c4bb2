// Small named values kept in the engine preferences with key and value disguised: the stored key is the
// MD5 hex of the key name, the stored value Base64 of the AES-CBC (zero padded) enciphered UTF-8 text.
// Key and IV come from the built-in asset "Resources/AESKey.json" ({"key": "...", "iv": "..."}). Without
// a usable key, reads give their defaults and writes are refused with a log line. A stored value that is
// not Base64, does not decipher or is not UTF-8 reads as the default (logged once per key).
// Writes go through to eng::Preferences::Main() at once; the engine decides when they reach the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KaloPlugin::Security {

class PlayerPrefsAES {
  public:
    static void SetString(std::string_view key, std::string_view value);
    // The stored text, or nothing when absent, empty or unreadable (the "null" default).
    static std::optional<std::string> GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // Stored as text: decimal digits, the shortest text that reads back as the same float, "True"/"False".
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);
    // The stored text parsed as the type (booleans "true"/"false" in any case), else the default.
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);

    // The disguised forms, for the store itself, tools and tests.
    static std::string StoredKey(std::string_view key);
    static std::optional<std::string> EncodeValue(std::string_view text);
    static std::optional<std::string> DecodeValue(std::string_view stored);

    static bool HasCipherKey();
    // Reads the key asset again (tests, a replaced asset folder).
    static void ReloadCipherKey();

    // Text forms of values, shared with the parsing above.
    static std::string FloatText(float value);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);
};

}  // namespace KaloPlugin::Security
