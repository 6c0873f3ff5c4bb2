// The encrypted preference store reading arbitrary stored text (Base64 decoding, deciphering, UTF-8
// checking, then the typed parsers), and the round trip of arbitrary text through it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/prefs/PlayerPrefsAES.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

using KaloPlugin::Security::PlayerPrefsAES;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Log::SetEcho(false);
        // Never flushed: the store only lives in memory here.
        eng::Preferences::OpenMain(std::filesystem::temp_directory_path() / "fuzz-aes-store-unused.json");
        return PlayerPrefsAES::HasCipherKey();
    }();
    if (!ready) std::abort();

    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& prefs = eng::Preferences::Main();
    prefs.SetString(PlayerPrefsAES::StoredKey("k"), text);
    auto value = PlayerPrefsAES::GetString("k");
    PlayerPrefsAES::GetInt("k", 0);
    PlayerPrefsAES::GetFloat("k", 0);
    PlayerPrefsAES::GetBool("k", false);
    if (value && PlayerPrefsAES::DecodeValue(*PlayerPrefsAES::EncodeValue(*value)) != value) std::abort();

    // Any text stored through the store reads back without its trailing zeros, when it is UTF-8.
    PlayerPrefsAES::SetString("k", text);
    auto back = PlayerPrefsAES::GetString("k");
    std::string expected(text);
    while (!expected.empty() && expected.back() == '\0') expected.pop_back();
    if (back && *back != expected) std::abort();
    return 0;
}
