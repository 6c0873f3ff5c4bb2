// Account-service and update-check answers as they reach the client: the first byte picks the handler
// and the transport outcome, the rest is the body. The account handler stores what a good answer
// carries (user name in the preferences, password in a file credential store); the update handler may
// announce patches but no request ever goes out (the frame loop's Poll is never run).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/credentials/CredentialStore.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "platform/login/HttpManager.h"
#include "platform/login/RVPassLogin.h"
#include "platform/update/UpdateManager.h"

namespace {

namespace fs = std::filesystem;

// Hears every outcome and asks for the patches like the menu does, so the download path is reached too.
class Listener : public KaloPlugin::Update::IUpdateListener {
  public:
    void OnPassUpdate() override {}
    void OnFindMainUpdate(const std::string&) override {}
    void OnFindPatchUpdate(const std::string&, float) override {
        KaloPlugin::Update::UpdateManager::Ins().GotoPatchUpdate();
    }
    void OnPatchDownloadProgress(const std::string&, float, int, int) override {}
    void OnPatchDownloadFail(const std::string&) override {}
    void OnPatchDownloadFinish() override {}
    void OnVerifyStart() override {}
    void OnVerifyFail() override {}
    void OnVerifySuccess() override {}
    void OnError(const std::string&) override {}
};

std::unique_ptr<eng::CredentialStore> store;

bool Setup() {
    eng::Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("gaprush-fuzz-account-" + std::to_string(getpid()));
    fs::create_directories(dir);
    eng::Paths::SetDataDir(dir);
    eng::Paths::SetAssetDirs({fs::path(GAPRUSH_SOURCE_DIR) / "assets"});
    eng::Preferences::OpenMain(dir / "prefs.json");
    setenv("GAPRUSH_CREDENTIAL_STORE", "file", 1);
    store = eng::CredentialStore::Open(dir);
    GameClient::RVPassLogin::SetCredentialStore(store.get());
    GameClient::RVPassLogin::SetShowTip([](const std::string&) {});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    uint8_t head = size > 0 ? data[0] : 0;
    eng::HttpResponse response;
    response.ok = (head & 0x0f) != 0x0f;
    response.status = (head & 0x70) == 0x70 ? 500 : 200;
    if (!response.ok) {
        response.error = (head & 0x40) ? eng::HttpError::TimedOut : eng::HttpError::Transport;
        response.errorText = "reset";
    }
    if (size > 0) response.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (head & 0x80) {
        auto& updates = KaloPlugin::Update::UpdateManager::Ins();
        updates.ResetForTest();
        updates.CheckUpdate("", nullptr, std::make_shared<Listener>());  // offline: fails on a Poll never run
        updates.OnCheckAnswer(response);
        // Whatever was announced, nothing outside plain names is ever queued or installed.
        for (const auto& [name, patch] : updates.LocalIndex().Patches)
            if (!KaloPlugin::Update::UpdateManager::IsSafePatchName(name)) __builtin_trap();
        if (updates.AnnouncedIndex())
            for (const auto& [name, patch] : updates.AnnouncedIndex()->Patches)
                if (!KaloPlugin::Update::UpdateManager::IsSafePatchName(name)) __builtin_trap();
        updates.ResetForTest();
    } else {
        auto result =
            GameClient::RVPassLogin::RequestCallback(GameClient::HttpManager::ErrorOf(response), response);
        if (result && result["type"]->OptString() != "zuno") __builtin_trap();
    }
    return 0;
}
