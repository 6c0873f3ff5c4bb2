// Building the save document after a session of purchases: every saving module's ToJsonValue, gathered
// into one object and written as compact text (what Client::SaveData does before the file write).
// Target: under 50 µs. Peer: the same members written straight from the module state with RapidJSON's
// writer, the fastest text this document could be made with.
#include <benchmark/benchmark.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "client/Client.h"
#include "client/EventModule.h"
#include "data/json/Json.h"
#include "data/table/JsonLiteDB.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "progress/currency/GameModule.h"
#include "progress/gift/DebuffModule.h"
#include "progress/gift/GiftModule.h"
#include "progress/sign/DailySignModule.h"
#include "progress/skill/SkillModule.h"
#include "progress/skin/SkinModule.h"
#include "progress/tips/RandomTipModule.h"
#include "progress/wheel/LuckyTurnModule.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;

// A client with the meta-game modules after a session: skins and skills bought, gifts levelled, a sign
// and three spins. It is never marked initialised, so nothing reaches the disk.
class Session {
  public:
    // Log echo, data folder and preferences are set up before the client is created, so the
    // modules are built and initialised against the temporary folder. The process id in its name
    // keeps two runs at the same time apart.
    Session() {
        dir_ = std::filesystem::temp_directory_path() / ("gaprush-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        eng::Log::SetEcho(false);
        eng::Paths::SetDataDir(dir_);
        eng::Preferences::OpenMain(dir_ / "prefs.json");

        client_ = &Client::Create();
        // The typed pointers only borrow the modules, which the client owns; the setup below and
        // the direct writer peer reach the modules through them.
        client_->Event = Add<EventModule>();
        client_->Gift = Add<GiftModule>();
        client_->Skill = Add<SkillModule>();
        client_->Game = Add<GameModule>();
        client_->Debuff = Add<DebuffModule>();
        client_->Skin = Add<SkinModule>();
        client_->Sign = Add<DailySignModule>();
        client_->LuckyTurn = Add<LuckyTurnModule>();
        client_->RandomTip = Add<RandomTipModule>();

        std::ifstream in(std::string(GAPRUSH_SOURCE_DIR) + "/assets/Resources/Data.json", std::ios::binary);
        std::ostringstream tables;
        tables << in.rdbuf();
        client_->Database().Load(tables.str());
        auto save = JObject::New();
        // Init takes the database, so the tables are loaded first. Each module gets the same empty
        // save object, which means a fresh start, and a callback that does nothing.
        for (const auto& module : client_->Modules()) module->Init(client_->Database(), save, [] {});

        GameModule& game = *client_->Game;
        // The balance has to be there before the purchases below, since an item is unlocked only
        // when Buy accepts its price.
        game.AddCoin(100000);
        game.AddDiamond(500);
        for (const Skin& skin : client_->Skin->GetSkins()) {
            // The && skips Buy when there is no price, so an unpriced skin is neither bought nor
            // unlocked here.
            if (auto price = SkinModule::PriceOf(skin); price && game.Buy(price->consumType, price->cost))
                client_->Skin->Unlock(skin.ID);
        }
        for (const Skill& skill : client_->Skill->GetSkills()) {
            if (auto price = SkillModule::PriceOf(skill); price && game.Buy(price->consumType, price->cost))
                client_->Skill->Unlock(skill.ID);
        }
        // Each gift gets at most three steps: step 0 unlocks it, steps 1 and 2 upgrade it. The
        // price is asked for again at every step, after the previous one has taken effect. A
        // missing price or a refused purchase ends the steps of this gift only; the next gift is
        // still tried.
        for (const Gift& gift : client_->Gift->GetGifts()) {
            for (int step = 0; step < 3; ++step) {
                auto price = client_->Gift->NextStepPrice(gift.ID);
                if (!price || !game.Buy(0, *price)) break;
                if (step == 0) {
                    client_->Gift->OnUnlocked(gift.ID);
                } else {
                    client_->Gift->OnUpgraded(gift.ID);
                }
            }
        }
        client_->Sign->Sign(true);
        for (int i = 0; i < 3; ++i) {
            client_->LuckyTurn->Turn();
            // The reward index is the loop counter (0, 1, 2), not the result of Turn, so the same
            // three rewards are requested in every run.
            client_->LuckyTurn->GetReward(i);
        }
        client_->LuckyTurn->Upgrade();
    }
    // Runs at program exit, because the session is a function-local static. The client goes first
    // and its folder last. The error_code overload is used because an exception leaving a
    // destructor would end the program.
    ~Session() {
        client_->Destroy();
        Client::FlushDestroyed();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const Client& client() const { return *client_; }

  private:
    template <class T>
    T* Add() {
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        auto module = std::make_unique<T>();
        T* raw = module.get();
        client_->AddModuleForTest(std::move(module));
        return raw;
    }

    std::filesystem::path dir_;
    Client* client_ = nullptr;
};

Session& TheSession() {
    // Built on the first call and then shared, so both benchmarks read the same state, and the
    // setup stays outside their timed loops.
    static Session session;
    return session;
}

// The document exactly as the client builds it.
std::string BuildSaveText(const Client& client) {
    auto doc = JObject::New();
    for (const auto& module : client.Modules()) {
        std::string key = module->ToJsonKey();
        // A module with an empty key, or with a null value below, adds no member to the document.
        if (key.empty()) continue;
        if (auto value = module->ToJsonValue()) doc->Add(key, value);
    }
    return doc->ToString();
}

void BM_SaveDocumentText(benchmark::State& state) {
    const Client& client = TheSession().client();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = BuildSaveText(client);
        bytes = text.size();
        // Keeps the compiler from dropping the unused string. The string is also freed inside the
        // loop, so that cost is counted.
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveDocumentText)->Unit(benchmark::kMicrosecond);

// Writes one member into the object the caller has open. With outer "GiftInfo" and field
// "GiftLevel", a gift with ID 3 at level 2 gives "GiftInfo":{"3":{"GiftLevel":2}}. Items whose
// value is zero or less are left out, so the inner object can be empty.
template <class Writer, class Items, class Flag>
void WriteFlags(Writer& w, const char* outer, const char* field, const Items& items, Flag flag) {
    w.Key(outer);
    w.StartObject();
    for (const auto& item : items) {
        const int value = flag(item);
        if (value <= 0) continue;
        const std::string id = std::to_string(item.ID);
        w.Key(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
        w.StartObject();
        w.Key(field);
        w.Int(value);
        w.EndObject();
    }
    w.EndObject();
}

// The peer: the same members written directly, without building a document tree.
void BM_SaveDocumentText_DirectWriterPeer(benchmark::State& state) {
    const Client& client = TheSession().client();
    for (auto _ : state) {
        // Buffer and writer are new in each iteration, just as BuildSaveText starts a new tree, so
        // both sides pay for their allocations.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        // The keys are literals here, while BuildSaveText asks the modules for them; a key changed
        // in a module has to be changed here too.
        w.Key("GiftModule");
        w.StartObject();
        WriteFlags(w, "GiftInfo", "GiftLevel", client.Gift->GetGifts(),
                   [](const Gift& g) { return g.GiftLevel; });
        w.EndObject();
        w.Key("SkillModule");
        w.StartObject();
        WriteFlags(w, "SkillInfo", "UnlockFlag", client.Skill->GetSkills(),
                   [](const Skill& s) { return s.UnlockFlag; });
        w.EndObject();
        w.Key("ModGame");
        w.StartObject();
        w.Key("Coin");
        w.Int(client.Game->Coin());
        w.Key("Diamond");
        w.Int(client.Game->Diamond());
        w.Key("TodayTime235959");
        w.Int64(client.Game->TodayTime235959());
        w.EndObject();
        w.Key("SkinModule");
        w.StartObject();
        // The name appears at two levels: the module's own key and, inside it, the object that
        // holds the skins.
        WriteFlags(w, "SkinModule", "UnlockFlag", client.Skin->GetSkins(),
                   [](const Skin& s) { return s.UnlockFlag; });
        w.EndObject();
        w.Key("ModDailySign");
        w.StartObject();
        w.Key("LastSignTime");
        w.Int64(client.Sign->LastSignTime());
        w.Key("DayNum");
        w.Int(client.Sign->DayNum());
        w.EndObject();
        w.Key("ModLuckyTurn");
        w.StartObject();
        w.Key("TodayTurnTimes");
        w.Int(client.LuckyTurn->TodayTurnTimes());
        w.Key("LastTurnTime");
        w.Int64(client.LuckyTurn->LastTurnTime());
        w.Key("UpgradeTimes");
        // Written as a double, so a whole number keeps its fraction: 1 becomes 1.0.
        w.Double(client.LuckyTurn->UpgradeTimes());
        w.EndObject();
        w.EndObject();
        // Copied into a std::string so that the peer ends with the same kind of result as
        // BuildSaveText.
        std::string text(buffer.GetString(), buffer.GetSize());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveDocumentText_DirectWriterPeer)->Unit(benchmark::kMicrosecond);

}  // namespace
