#include "client/ConfigCipher.h"

#include "data/json/Json.h"
#include "engine/crypto/Crypto.h"
#include "engine/fs/Paths.h"
#include "engine/resources/AssetFile.h"

namespace GameClient {
namespace {

using KaloPlugin::Data::Json::JObject;

// A non-empty `error` means the key must not be used, even though the strings may be filled.
struct DesKey {
    std::string key, iv, error;
};

DesKey LoadKey() {
    auto path = eng::Paths::FindAsset("Resources/DESKey.json");
    if (!path) return {{}, {}, "key resource Resources/DESKey.json is missing"};
    auto file = eng::resources::ReadAssetFile(*path);  // inside the APK on Android
    if (file.status != eng::ReadStatus::Ok)
        return {{}, {}, "key resource Resources/DESKey.json cannot be read"};
    auto doc = JObject::OptParse(file.bytes, nullptr);
    if (!doc) return {{}, {}, "key resource Resources/DESKey.json is not a JSON object"};
    DesKey k{doc["key"]->OptString(), doc["iv"]->OptString(), {}};
    if (k.key.size() != 8 || k.iv.size() != 8) k.error = "key resource needs an 8-byte key and an 8-byte iv";
    return k;
}

}  // namespace

ConfigCipherResult ConfigCipher::Decrypt(std::string_view base64) {
    DesKey k = LoadKey();
    if (!k.error.empty()) return {std::nullopt, k.error};
    auto cipher = eng::crypto::Base64Decode(base64);
    if (!cipher) return {std::nullopt, "not Base64: " + cipher.error()};
    auto plain = eng::crypto::DesCbcDecrypt(eng::crypto::AsBytes(k.key), eng::crypto::AsBytes(k.iv), *cipher);
    if (!plain) return {std::nullopt, "does not decipher: " + plain.error()};
    return {eng::crypto::ToString(*plain), {}};
}

ConfigCipherResult ConfigCipher::Encrypt(std::string_view plain) {
    DesKey k = LoadKey();
    if (!k.error.empty()) return {std::nullopt, k.error};
    auto cipher = eng::crypto::DesCbcEncrypt(eng::crypto::AsBytes(k.key), eng::crypto::AsBytes(k.iv),
                                             eng::crypto::AsBytes(plain));
    if (!cipher) return {std::nullopt, cipher.error()};
    return {eng::crypto::Base64Encode(*cipher), {}};
}

}  // namespace GameClient
