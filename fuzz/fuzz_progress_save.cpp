// The save document is the player's file and may hold anything: starting the meta-game modules from any
// bytes (as the whole document, and as each module's member) and writing their state back must never
// crash, only log; what they write back must always parse again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "client/Client.h"
#include "client/EventModule.h"
#include "data/json/Json.h"
#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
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
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JToken;

// The raw pointer is taken before the move, because ownership then passes to the client. The
// caller gets a typed pointer to the same object and must not delete it.
template <class T>
T* Add(Client& client) {
    auto module = std::make_unique<T>();
    T* raw = module.get();
    client.AddModuleForTest(std::move(module));
    return raw;
}

// The client is built once, on the first call, and shared by all later inputs, so the tables are
// loaded a single time and the same module objects are started again and again.
Client& FuzzClient() {
    static Client* client = [] {
        eng::Log::SetEcho(false);
        Client& c = Client::Create();
        c.Event = Add<EventModule>(c);
        c.Gift = Add<GiftModule>(c);
        c.Skill = Add<SkillModule>(c);
        c.Game = Add<GameModule>(c);
        c.Debuff = Add<DebuffModule>(c);
        c.Skin = Add<SkinModule>(c);
        c.Sign = Add<DailySignModule>(c);
        c.LuckyTurn = Add<LuckyTurnModule>(c);
        c.RandomTip = Add<RandomTipModule>(c);
        std::ifstream in(std::string(GAPRUSH_SOURCE_DIR) + "/assets/Resources/Data.json", std::ios::binary);
        std::ostringstream tables;
        tables << in.rdbuf();
        c.Database().Load(tables.str());
        return &c;
    }();
    return *client;
}

// Runs one full life cycle: every module is initialised from the same save before any is asked for
// its state, and all are destroyed at the end, so the next call starts on the same objects after a
// Destroy.
void StartFrom(Client& client, const JObjectPtr& save) {
    for (const auto& module : client.Modules()) module->Init(client.Database(), save, [] {});
    auto doc = JObject::New();
    for (const auto& module : client.Modules()) {
        // A module that returns no value or has an empty key adds nothing to the document.
        if (auto value = module->ToJsonValue(); value && !module->ToJsonKey().empty())
            doc->Add(module->ToJsonKey(), value);
    }
    // The trap turns unparsable output into a crash that the fuzzer reports.
    if (!JObject::Parse(doc->ToString())) __builtin_trap();
    for (const auto& module : client.Modules()) module->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Client& client = FuzzClient();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = JToken::OptParse(text);
    if (!value) return 0;
    // A parsed value that is not an object, such as 5, skips this run and is tried only as a
    // member below.
    if (auto doc = value->GetObject()) StartFrom(client, doc);
    // The same value as every module's member.
    auto wrapped = JObject::New();
    // For the input 5 this builds {"GiftModule":5,"SkillModule":5,...}, which puts a plain number
    // under each of these keys.
    for (const char* key :
         {"GiftModule", "SkillModule", "ModGame", "SkinModule", "ModDailySign", "ModLuckyTurn"})
        wrapped->Add(key, value);
    StartFrom(client, wrapped);
    return 0;
}
