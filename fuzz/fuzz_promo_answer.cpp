// Ad server answers as they reach the cross-promotion source: the reading of the body, then the advert
// built from a successful result (its id, its cache file name) and the reward flag of a claim. The first
// byte picks the transport outcome (0xff: failed) and the HTTP status (0xf0 and above: 500); the rest is
// the body. No request goes out and no file is written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourcePaths.h"
#include "platform/login/HttpManager.h"
#include "platform/promo/ZunoAdInfo.h"
#include "platform/promo/ZunoAds.h"

namespace {

bool Setup() {
    eng::Log::SetEcho(false);
    eng::Paths::SetDataDir(std::filesystem::temp_directory_path() / "gaprush-fuzz-promo");
    return true;
}

void CheckAdvert(const KaloPlugin::Data::Json::JTokenPtr& data) {
    std::shared_ptr<GameClient::ZunoAdInfo> ad;
    try {
        ad = GameClient::ZunoAdInfo::FromJson(data ? data->GetObject() : nullptr);
    } catch (const std::exception&) {
        return;  // the failure path of a fetch
    }
    // Whatever the server sent, the cache file stays inside the picture folder.
    const std::filesystem::path folder = eng::Paths::DataDir() / GameClient::ZunoAdInfo::kImageFolder;
    const std::filesystem::path cache = ad->CacheFile();
    if (cache.parent_path() != folder) __builtin_trap();
    if (!eng::resources::IsContainedPath(cache.filename().string())) __builtin_trap();
    (void)ad->ToJson()->ToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    eng::HttpResponse response;
    response.ok = size == 0 || data[0] != 0xff;
    response.status = size > 0 && data[0] >= 0xf0 ? 500 : 200;
    if (!response.ok) response.errorText = "reset";
    if (size > 0) response.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    int calls = 0;
    GameClient::ZunoAds::InterpretAnswer(
        GameClient::HttpManager::ErrorOf(response), response,
        [&](bool ok, const KaloPlugin::Data::Json::JTokenPtr& result, const std::string& error) {
            ++calls;
            if (ok && !error.empty()) __builtin_trap();  // success carries no error text
            if (!ok) return;
            CheckAdvert(result);
            (void)(result->IsObject() && (*result)["reward"]->OptBool(false));
        });
    if (calls != 1) __builtin_trap();
    return 0;
}
