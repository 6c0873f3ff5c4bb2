// The menu's side of the update check: what the player sees of each outcome. A full update opens the
// store page; a patch set downloads in the background and, once the following check has verified it,
// restarts the game (Client::RestartGame). A check that passed is not repeated within three hours.
// The menu module owns one and calls OnApplicationResume when the game returns from the background.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/json/Json.h"
#include "platform/update/UpdateManager.h"

namespace GameClient {

class MenuUpdateListener : public KaloPlugin::Update::IUpdateListener,
                           public std::enable_shared_from_this<MenuUpdateListener> {
  public:
    static constexpr int64_t kCheckIntervalSeconds = 10800;

    enum PatchState { kNoPatch = 0, kFetching = 1, kRestartDue = 2 };

    // Unix seconds of the last check that passed (0 until one has); shared by every menu of the process.
    static int64_t passUpdateTime;
    int hasPatch = kNoPatch;

    void OnPassUpdate() override;
    void OnFindMainUpdate(const std::string& info) override;
    void OnFindPatchUpdate(const std::string& info, float size) override;
    void OnPatchDownloadProgress(const std::string&, float, int, int) override {}
    void OnPatchDownloadFail(const std::string&) override {}
    void OnPatchDownloadFinish() override {}
    void OnVerifyStart() override {}
    void OnVerifyFail() override {}
    void OnVerifySuccess() override {}
    void OnError(const std::string& error) override;

    void RestartIfUpdate();
    // Sends the check when more than three hours have passed since the last one that passed.
    void CheckUpdateIfNeed();
    // Sends the check now (the build decides when the first one goes out).
    void CheckUpdate();
    // The game is in front again: checks when one has passed before and the client is ready.
    void OnApplicationResume();

    // {"appId", "pkgType", "udid"} of this game and device.
    static KaloPlugin::Data::Json::JObjectPtr CustomData();
    // The platform centre's check address, or the one the server configuration gave.
    static std::string CheckUpdateURL();
};

}  // namespace GameClient
