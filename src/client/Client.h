// The one root of the game's client: it owns the configuration and one instance of every module,
// registers them in a fixed order, starts them one after another from the tables and the save document,
// writes their state back into that document, and can tear the whole game down and start again.
//
// The client knows nothing of the engine: its host (ClientHost) lives on a persistent scene node and
// forwards frames, application pause/quit and destruction to it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientConfig.h"
#include "client/RequiredService.h"

namespace KaloPlugin::Data {
class JsonLiteDB;
}

namespace GameClient {

class NativeModule;
class EventModule;
class AdsModule;
class AnalytcsModule;
class LoginModule;
class NotificationModule;
class GiftModule;
class SkillModule;
class GameModule;
class DebuffModule;
class SkinModule;
class DailySignModule;
class TodayBoardModule;
class LuckyTurnModule;
class RandomTipModule;

class Client {
  public:
    using InitDone = std::function<void(std::exception_ptr)>;

    // The current client, or null before Create and after the client is destroyed.
    static Client* Ins();
    static bool IsInited();
    // Makes a new client (its configuration is loaded at once) and makes it the current one.
    static Client& Create();
    // Destroys clients whose Destroy was asked for; the host calls it at the end of a frame.
    static void FlushDestroyed();
    // Replaces the loaded scenes with the named one (the app's scene manager); used by RestartGame.
    static inline RequiredService<void(const std::string& scene)> loadScene{"Client::loadScene"};
    // Registers every module of the game in its fixed order (the composition root knows the module
    // types; the client only their common contract). Called by the first Init.
    static inline RequiredService<void(Client& client)> registerModules{"Client::registerModules"};

    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    void Init(InitDone onDone);
    // Writes the save document when the client is initialised; `onDone` is never called.
    void Save(InitDone onDone = {});
    void SaveData();
    // Tears everything down and loads the "Menu" scene, whose start step creates a new client.
    // Does not save first: callers that changed saved state save before.
    void RestartGame();
    // Asks for this client's destruction at the end of the frame.
    void Destroy();

    // Engine notifications, forwarded by the host.
    void Update();
    void OnApplicationPause(bool pause);
    void OnApplicationQuit();

    bool Inited = false;
    std::exception_ptr exception;
    ClientConfig Config;

    NativeModule* Native = nullptr;
    EventModule* Event = nullptr;
    AdsModule* Ads = nullptr;
    AnalytcsModule* Analytcs = nullptr;
    LoginModule* Login = nullptr;
    NotificationModule* Notification = nullptr;
    GiftModule* Gift = nullptr;
    SkillModule* Skill = nullptr;
    GameModule* Game = nullptr;
    DebuffModule* Debuff = nullptr;
    SkinModule* Skin = nullptr;
    DailySignModule* Sign = nullptr;
    TodayBoardModule* TodayBoard = nullptr;
    LuckyTurnModule* LuckyTurn = nullptr;
    RandomTipModule* RandomTip = nullptr;

    // Modules in registration order; every traversal (init, ready, save, destroy) uses it.
    const std::vector<std::unique_ptr<BaseModule>>& Modules() const { return modList_; }
    // The table database loaded at start-up.
    JsonLiteDB& Database() { return *db_; }

    // Makes a module and keeps it in `field`; Init, Ready, saving, pausing and Destroy follow the order
    // of these calls.
    template <class T>
    void Register(T*& field) {
        auto module = std::make_unique<T>();
        field = module.get();
        Add(std::move(module));
    }
    // Tests replace the module list before Init (the real list is registered by registerModules).
    void AddModuleForTest(std::unique_ptr<BaseModule> module) { Add(std::move(module)); }

  private:
    Client();
    void Add(std::unique_ptr<BaseModule> module);
    void StartInit();
    void FinishInit();
    // A module whose Init or Ready failed: logged, and from then on its member of the loaded save
    // document is written back unchanged, so nothing a half-started module holds overwrites it.
    void SetAside(const BaseModule& module, std::string_view step, const std::exception_ptr& error);
    // What a save writes under the module's key; null when nothing is written.
    KaloPlugin::Data::Json::JTokenPtr SavedMember(const BaseModule& module, const std::string& key) const;
    bool HasModule(const BaseModule* module) const;

    std::vector<std::unique_ptr<BaseModule>> modList_;
    std::unique_ptr<JsonLiteDB> db_;
    JObjectPtr loadedSave_;  // the save document the modules were started with
    std::set<const BaseModule*> setAside_;
    // The save document as last read or written: its members that no module writes (those of a newer
    // version, or of a module that gave nothing or could not start) go into every save unchanged.
    JObjectPtr keptSave_;
    InitDone onDone_;
    bool initStarted_ = false;
    bool waitingFrame_ = false;
    bool destroyRequested_ = false;
    bool modulesAdded_ = false;
};

}  // namespace GameClient
