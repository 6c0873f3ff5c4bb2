/*
 * Runs the meta-game modules in a client whose tables, save and clocks belong to the test. The
 * constructor puts the test's tables into the asset folders and ties the analytics and advert
 * hooks to this object. Start builds a client, registers the modules and drives its start-up.
 * Restart and SaveText dereference that client, so they need an earlier Start. Stop ends it for
 * Start, Restart and the destructor alike.
 */
#include "support/ProgressWorld.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "client/EventModule.h"
#include "data/save/SaveStore.h"
#include "data/table/JsonLiteDB.h"
#include "engine/fs/Paths.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/ProgressServices.h"
#include "progress/currency/GameModule.h"
#include "progress/gift/DebuffModule.h"
#include "progress/gift/GiftModule.h"
#include "progress/sign/DailySignModule.h"
#include "progress/skill/SkillModule.h"
#include "progress/skin/SkinModule.h"
#include "progress/tips/RandomTipModule.h"
#include "progress/wheel/LuckyTurnModule.h"

namespace testsupport {

using namespace GameClient;

std::string ShippedTables() {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/Data.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
template <class T>
T* AddTo(Client& client) {
    auto module = std::make_unique<T>();
    // Taken before the move, which leaves `module` null; the client field assigned from it does
    // not own the module.
    T* raw = module.get();
    client.AddModuleForTest(std::move(module));
    return raw;
}
}  // namespace

ProgressWorld::ProgressWorld(std::string tables, int64_t unixNow)
    : savedAssetDirs_(eng::Paths::AssetDirs()),
      now_(unixNow),
      timers_(Utility::Create(clock_)),
      log_(std::make_unique<eng::LogCapture>()) {
    assets_.Write("Resources/Data.json", tables);
    std::vector<std::filesystem::path> dirs{assets_.Path()};
    dirs.insert(dirs.end(), savedAssetDirs_.begin(), savedAssetDirs_.end());
    eng::Paths::SetAssetDirs(dirs);
    CommonDefine::Reload();
    ProgressServices::reportEvent = [this](std::string_view id, std::string_view label, int value) {
        events_.push_back(std::string(id) + "|" + std::string(label) + "|" + std::to_string(value));
    };
    ProgressServices::isVideoReady = [this](std::string_view) { return videoReady_; };
}

ProgressWorld::~ProgressWorld() {
    Stop();
    timers_->Destroy();
    eng::Paths::SetAssetDirs(savedAssetDirs_);
    // Reloads only once the earlier asset folders are back, just as the constructor reloads only
    // after switching them.
    CommonDefine::Reload();
}

void ProgressWorld::Stop() {
    // Lets Start and the destructor call this unconditionally, even when no client was ever
    // started.
    if (!client_) return;
    client_->Destroy();
    GameClient::Client::FlushDestroyed();
    client_ = nullptr;
}

void ProgressWorld::Start(std::string_view saveText) {
    Stop();
    GameClient::Client& client = GameClient::Client::Create();
    client_ = &client;
    client.Event = AddTo<EventModule>(client);
    client.Gift = AddTo<GiftModule>(client);
    client.Skill = AddTo<SkillModule>(client);
    client.Game = AddTo<GameModule>(client);
    client.Debuff = AddTo<DebuffModule>(client);
    client.Skin = AddTo<SkinModule>(client);
    client.Sign = AddTo<DailySignModule>(client);
    client.LuckyTurn = AddTo<LuckyTurnModule>(client);
    client.RandomTip = AddTo<RandomTipModule>(client);
    client.TodayBoard = AddTo<TodayBoardModule>(client);

    // The file must be in place before Init. An empty text writes nothing, while "{}" writes an
    // empty document.
    if (!saveText.empty()) KaloPlugin::Data::SaveStore::WriteSaveText(saveText);
    client.Init({});
    client.Update();  // start-up runs on the frame after Init
    if (!client.Inited) throw std::logic_error("a module did not call back from Init");
}

void ProgressWorld::Restart() {
    client_->SaveData();
    // Read before Stop and written again by Start, so the new client begins from this text
    // whatever the teardown does to the file.
    const std::string text = KaloPlugin::Data::SaveStore::ReadSaveText();
    Stop();
    CommonDefine::Reload();
    Start(text);
}

std::string ProgressWorld::SaveText() {
    client_->SaveData();
    return KaloPlugin::Data::SaveStore::ReadSaveText();
}

void ProgressWorld::SetNow(int64_t unixNow) {
    now_.Set(unixNow);
}

// Moves only the timers' clock, not the wall clock of SetNow. The frame count is rounded: 2
// seconds give 20.5, cut to 20 frames, while 0.04 gives 0.9, cut to none.
void ProgressWorld::RunTimers(double seconds) {
    // Frames of a tenth of a second: the timers look at most once per second of real time.
    for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame) {
        clock_.Advance(0.1);
        timers_->Update();
    }
}

std::vector<std::string> ProgressWorld::Problems() const {
    std::vector<std::string> lines;
    for (const auto& line : log_->Lines()) {
        if (line.starts_with("WARN ") || line.starts_with("ERROR ")) lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
