#include "client/Client.h"

#include <algorithm>

#include "client/AsyncExt.h"
#include "data/save/SaveStore.h"
#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "platform/analytics/AnalytcsModule.h"
#include "platform/notification/NotificationModule.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;

namespace {

struct ClientRegistry {
    Client* current = nullptr;
    // Clients whose destruction was asked for; deleted at the end of the frame, never inside a call
    // that came from one of their modules.
    std::vector<std::unique_ptr<Client>> alive;
};

ClientRegistry& Registry() {
    static ClientRegistry registry;
    return registry;
}

std::string DescribeException(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

// The table asset parsed as an object; a broken asset leaves the database empty (and says so) rather
// than stopping the game before the menu.
JObjectPtr LoadTablesAsset() {
    auto asset = eng::resources::LoadTextAsset("Data");
    if (!asset) {
        eng::Log::Error("table asset Data not found");
        return JObject::New();
    }
    try {
        if (auto tables = JObject::Parse(*asset)) return tables;
        eng::Log::Error("table asset Data is not a JSON object");
    } catch (const std::exception& e) {
        eng::Log::Exception("table asset Data does not parse", e);
    }
    return JObject::New();
}

// The save document; the store has already set aside an unreadable file and fallen back to the
// previous good copy or to "{}".
JObjectPtr LoadSaveDocument() {
    std::string text = KaloPlugin::Data::SaveStore::ReadSaveText();
    if (auto doc = JObject::OptParse(text, nullptr)) return doc;
    return JObject::New();
}

}  // namespace

Client* Client::Ins() { return Registry().current; }

bool Client::IsInited() { return Ins() && Ins()->Inited; }

Client& Client::Create() {
    auto client = std::unique_ptr<Client>(new Client());
    Client& ref = *client;
    Registry().alive.push_back(std::move(client));
    Registry().current = &ref;
    return ref;
}

void Client::FlushDestroyed() {
    auto& alive = Registry().alive;
    std::vector<std::unique_ptr<Client>> dying;
    for (auto& client : alive) {
        if (client->destroyRequested_) dying.push_back(std::move(client));
    }
    std::erase(alive, nullptr);
    dying.clear();  // each destructor runs the modules' Destroy in order
}


Client::Client() : Config(ClientConfig::Load()), db_(std::make_unique<JsonLiteDB>()) {}

Client::~Client() {
    for (auto& module : modList_) {
        try {
            module->Destroy();
        } catch (const std::exception& e) {
            eng::Log::Exception("module destroy", e);
        }
    }
    if (Registry().current == this) Registry().current = nullptr;
}

void Client::Init(InitDone onDone) {
    eng::Log::Info("客户端开始初始化");
    if (!modulesAdded_) AddModules();
    if (Inited || initStarted_) return;
    initStarted_ = true;
    onDone_ = std::move(onDone);
    waitingFrame_ = true;  // start-up begins on the next frame
}

void Client::AddModuleForTest(std::unique_ptr<BaseModule> module) {
    modulesAdded_ = true;
    modList_.push_back(std::move(module));
}

void Client::Update() {
    if (!waitingFrame_) return;
    waitingFrame_ = false;
    StartInit();
}

void Client::StartInit() {
    exception = nullptr;
    db_->Load(LoadTablesAsset());
    JObjectPtr save = LoadSaveDocument();

    std::vector<BaseModule*> modules;
    for (auto& module : modList_) modules.push_back(module.get());
    AsyncExt::ForEachAsync<BaseModule*>(
        modules,
        [this, save](BaseModule* module, std::function<void()> next) {
            // A module that throws is reported and skipped, so one broken module cannot stop start-up.
            try {
                module->Init(*db_, save, next);
            } catch (...) {
                exception = std::current_exception();
                eng::Log::Error("module init failed: " + DescribeException(exception));
                next();
            }
        },
        [this] { FinishInit(); });
}

void Client::FinishInit() {
    for (auto& module : modList_) module->Ready();
    if (exception) {
        eng::Log::Error("[客户端]初始化异常: " + DescribeException(exception));
    } else {
        eng::Log::Info("[客户端]初始化完成");
    }
    Inited = true;
    if (onDone_) {
        auto done = std::move(onDone_);
        done(exception);
    }
}

void Client::Save(InitDone) {
    if (Inited) SaveData();
}

void Client::SaveData() {
    try {
        auto doc = JObject::New();
        for (auto& module : modList_) {
            std::string key = module->ToJsonKey();
            if (key.empty()) continue;
            JObjectPtr value = module->ToJsonValue();
            if (!value) continue;
            doc->Add(key, value);
        }
        KaloPlugin::Data::SaveStore::WriteSaveText(doc->ToString());
        eng::Log::Info("[Save Data]");
    } catch (...) {
        exception = std::current_exception();
        eng::Log::Error("[Save Data] failed: " + DescribeException(exception));
    }
}

void Client::RestartGame() {
    Destroy();
    loadScene("Menu");
}

void Client::Destroy() { destroyRequested_ = true; }

void Client::OnApplicationPause(bool pause) {
    if (!IsInited()) return;
    if (pause) {
        if (Analytcs) Analytcs->OnEnd();
        if (Notification && Notification->IsPushOn()) Notification->Register();
    } else {
        if (Analytcs) Analytcs->OnStart();
        if (Notification) Notification->Clean();
        if (Inited) SaveData();
    }
}

void Client::OnApplicationQuit() {
    if (Inited) SaveData();
}

}  // namespace GameClient
