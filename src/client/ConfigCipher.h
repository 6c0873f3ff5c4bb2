// The build configuration's cipher: Base64 text of DES-CBC/PKCS#7 cipher bytes, keyed by the built-in
// resource Resources/DESKey.json ({"key": 8 ASCII bytes, "iv": 8 ASCII bytes}). The build enciphers
// StreamingAssets/Config.json with it (gaprush-tool config-encrypt); the client deciphers it at start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace GameClient {

struct ConfigCipherResult {
    std::optional<std::string> text;
    std::string error;  // why it failed, when text is empty
};

class ConfigCipher {
  public:
    static ConfigCipherResult Decrypt(std::string_view base64);
    static ConfigCipherResult Encrypt(std::string_view plain);
};

}  // namespace GameClient
