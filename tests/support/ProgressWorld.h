// A small world for tests of the meta-game modules: a fresh data folder, a pinned wall clock in a fixed
// time zone, the client's timers on a hand-driven clock, and a client holding the event bus and the
// nine meta-game modules in their registration order, started from a table text and a save text
// through the client's own start-up (the tables as the built-in "Data" asset, the save as the file).
// Restart() saves, throws the client away and starts a new one from the file it wrote, with the play
// parameters' memory reset as in a new process. The world provides the modules' analytics (recorded as
// "id|label|value") and the advert question (no video ready until told otherwise).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Client.h"
#include "client/Utility.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "progress/currency/GameModule.h"
#include "progress/gift/DebuffModule.h"
#include "progress/gift/GiftModule.h"
#include "progress/sign/DailySignModule.h"
#include "progress/skill/SkillModule.h"
#include "progress/skin/SkinModule.h"
#include "progress/tips/RandomTipModule.h"
#include "progress/today/TodayBoardModule.h"
#include "progress/wheel/LuckyTurnModule.h"
#include "support/ScratchDataDir.h"
#include "support/TempFolder.h"
#include "support/TimeFixtures.h"

namespace testsupport {

// 2024-03-10 12:00:00 in UTC+8 ("CST-8").
inline constexpr int64_t kNoonMarch10 = 1710043200;
inline constexpr int64_t kDay = 86400;

// The shipped table asset, assets/Resources/Data.json.
std::string ShippedTables();

class ProgressWorld {
  public:
    explicit ProgressWorld(std::string tables = ShippedTables(), int64_t unixNow = kNoonMarch10);
    ~ProgressWorld();
    ProgressWorld(const ProgressWorld&) = delete;
    ProgressWorld& operator=(const ProgressWorld&) = delete;

    // Creates the client and starts it from `saveText` written as the save file ("" = no save file).
    void Start(std::string_view saveText = "{}");
    // Writes the save document, destroys the client and starts again from what was written.
    void Restart();
    // The save document the client would write now (compact text).
    std::string SaveText();
    // Moves the wall clock.
    void SetNow(int64_t unixNow);
    // Lets `seconds` of real time pass in short frames, running the client's timers (a one-second
    // timer fires within any two seconds).
    void RunTimers(double seconds);

    GameClient::Client& Client() { return *client_; }
    GameClient::GameModule& Game() { return *client_->Game; }
    GameClient::SkinModule& Skin() { return *client_->Skin; }
    GameClient::SkillModule& Skill() { return *client_->Skill; }
    GameClient::GiftModule& Gift() { return *client_->Gift; }
    GameClient::DebuffModule& Debuff() { return *client_->Debuff; }
    GameClient::DailySignModule& Sign() { return *client_->Sign; }
    GameClient::LuckyTurnModule& Wheel() { return *client_->LuckyTurn; }
    GameClient::RandomTipModule& Tips() { return *client_->RandomTip; }
    GameClient::TodayBoardModule& Today() { return *client_->TodayBoard; }

    const ScratchDataDir& Data() const { return data_; }
    eng::LogCapture& Log() { return *log_; }
    // Lines logged as warnings or errors since the capture began (or was cleared).
    std::vector<std::string> Problems() const;
    // The analytics events the modules reported, "id|label|value".
    const std::vector<std::string>& Events() const { return events_; }
    // What the advert module answers when asked whether a video is ready.
    void SetVideoReady(bool ready) { videoReady_ = ready; }

  private:
    void Stop();

    ScratchDataDir data_;
    TempFolder assets_;
    std::vector<std::filesystem::path> savedAssetDirs_;
    ScopedTimeZone zone_{"CST-8"};
    ScopedUnixNow now_;
    eng::Clock clock_;
    std::unique_ptr<GameClient::Utility> timers_;
    std::unique_ptr<eng::LogCapture> log_;
    GameClient::Client* client_ = nullptr;
    std::vector<std::string> events_;
    bool videoReady_ = false;
};

}  // namespace testsupport
