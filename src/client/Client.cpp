#include "client/Client.h"

#include <algorithm>

#include "client/AsyncExt.h"
#include "data/save/SaveStore.h"
#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceLoader.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JTokenPtr;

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

// `e` must not be null, since rethrowing a null pointer is undefined; callers pass a caught
// exception or test first.
std::string DescribeException(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

// Loads the table database from the "Data" asset. A downloaded replacement that does not load (not
// JSON, or tables of the wrong shape) is passed over for the built-in copy, logged; with no usable copy
// the database stays empty and the modules that need tables fail their Init.
void LoadTables(JsonLiteDB& db) {
    const auto used = eng::resources::UseTextAsset("Data", [&db](const std::string& text) {
        try {
            db.Load(text);
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    });
    if (!used) eng::Log::Error("table asset Data: no usable copy; the modules start without tables");
}

// The save document; the store has already set aside an unreadable file and fallen back to the
// previous good copy or to "{}".
JObjectPtr LoadSaveDocument() {
    std::string text = KaloPlugin::Data::SaveStore::ReadSaveText();
    // Text that is not an object becomes an empty document, so modules are handed an object rather
    // than null.
    if (auto doc = JObject::OptParse(text, nullptr)) return doc;
    return JObject::New();
}

// A saving module whose member is missing from a save that holds others started from its defaults: worth
// a line, since it usually means the save was damaged or written by another build. Asked once the modules
// are initialised, so modules that save nothing are not named.
void LogMissingMembers(const JObject& save, const std::vector<std::unique_ptr<BaseModule>>& modules) {
    if (save.Empty()) return;
    for (const auto& module : modules) {
        const std::string key = module->ToJsonKey();
        if (key.empty() || save.Contains(key)) continue;
        bool saves = false;
        try {
            saves = static_cast<bool>(module->ToJsonValue());
        } catch (const std::exception&) {
        }
        if (saves)
            eng::Log::Warning("[Save Data] the save has no member \"" + key +
                              "\"; it started from its defaults");
    }
}

}  // namespace

Client* Client::Ins() {
    return Registry().current;
}

bool Client::IsInited() {
    return Ins() && Ins()->Inited;
}

Client& Client::Create() {
    auto client = std::unique_ptr<Client>(new Client());
    Client& ref = *client;
    Registry().alive.push_back(std::move(client));
    Registry().current = &ref;
    return ref;
}

void Client::FlushDestroyed() {
    auto& alive = Registry().alive;
    // Clients leave the registry before their destructors run, so a module that creates a client
    // while being destroyed does not disturb the loop over `alive`.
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
    // A restart may already have made a new client current; that pointer must stay when the old
    // client dies later.
    if (Registry().current == this) Registry().current = nullptr;
}

void Client::Init(InitDone onDone) {
    eng::Log::Info("客户端开始初始化");
    if (!modulesAdded_) registerModules(*this);
    if (Inited || initStarted_) return;
    initStarted_ = true;
    onDone_ = std::move(onDone);
    waitingFrame_ = true;  // start-up begins on the next frame
}

void Client::Add(std::unique_ptr<BaseModule> module) {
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
    LoadTables(*db_);
    loadedSave_ = LoadSaveDocument();
    // What is kept is a copy of its own, so nothing the modules do to theirs changes it.
    keptSave_ = JObject::OptParse(loadedSave_->ToString());

    std::vector<BaseModule*> modules;
    for (auto& module : modList_) modules.push_back(module.get());
    AsyncExt::ForEachAsync<BaseModule*>(
        modules,
        [this](BaseModule* module, std::function<void()> next) {
            // One broken module cannot stop start-up: it is set aside and the next one starts.
            try {
                module->Init(*db_, loadedSave_, next);
            } catch (...) {
                SetAside(*module, "init", std::current_exception());
                next();
            }
        },
        [this] { FinishInit(); });
}

void Client::FinishInit() {
    for (auto& module : modList_) {
        try {
            module->Ready();
        } catch (...) {
            SetAside(*module, "ready", std::current_exception());
        }
    }
    LogMissingMembers(*keptSave_, modList_);
    if (setAside_.empty()) {
        eng::Log::Info("[客户端]初始化完成");
    } else {
        eng::Log::Warning("[客户端]初始化完成, " + std::to_string(setAside_.size()) +
                          " module(s) could not start");
    }
    Inited = true;
    if (onDone_) {
        auto done = std::move(onDone_);
        done(exception);
    }
}

void Client::SetAside(const BaseModule& module, std::string_view step, const std::exception_ptr& error) {
    setAside_.insert(&module);
    const std::string key = module.ToJsonKey();
    eng::Log::Error(
        "module " + std::string(step) + " failed: " + DescribeException(error) +
        (key.empty() ? std::string() : "; its saved member \"" + key + "\" is kept as it was loaded"));
}

// A module that could not start, or that gives nothing, keeps the member it had.
JTokenPtr Client::SavedMember(const BaseModule& module, const std::string& key) const {
    JTokenPtr value = setAside_.contains(&module) ? nullptr : module.ToJsonValue();
    if (!value && keptSave_) value = keptSave_->TryGet(key);
    return value;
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
            JTokenPtr value = SavedMember(*module, key);
            if (value) doc->Add(key, value);
        }
        if (keptSave_) {
            for (const JTokenPtr& member : *keptSave_) {
                if (!doc->Contains(member->Name())) doc->Add(member->Name(), member);
            }
        }
        // The store logs a failed write itself; the success line only follows a write that happened.
        const std::string text = doc->ToString();
        if (!KaloPlugin::Data::SaveStore::WriteSaveText(text)) return;
        keptSave_ = JObject::OptParse(text);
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

void Client::Destroy() {
    destroyRequested_ = true;
}

void Client::OnApplicationPause(bool pause) {
    if (!IsInited()) return;
    for (auto& module : modList_) {
        try {
            module->OnApplicationPause(pause);
        } catch (const std::exception& e) {
            eng::Log::Exception("module pause", e);
        }
    }
    if (!pause && Inited) SaveData();
}

void Client::OnApplicationQuit() {
    // Quitting during start-up writes nothing, so half-loaded state cannot replace the player's
    // save.
    if (Inited) SaveData();
}

}  // namespace GameClient
