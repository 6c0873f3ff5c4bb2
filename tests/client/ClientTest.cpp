#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/Client.h"
#include "data/save/SaveStore.h"
#include "data/table/JsonLiteDB.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
namespace fs = std::filesystem;

// A module that records what happened to it, saves a counter, and can hold its continuation back.
struct ProbeModule : BaseModule {
    ProbeModule(std::string key, std::vector<std::string>* journal, bool deferred = false)
        : key(std::move(key)), journal(journal), deferred(deferred) {}

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override {
        journal->push_back("init " + key);
        tableRows = db["Probe"] ? db["Probe"]->RowsCount() : -1;
        loaded = save->Get(key + ".n")->OptInt(0);
        if (deferred) {
            pending = std::move(done);
        } else {
            done();
        }
    }
    void Ready() override { journal->push_back("ready " + key); }
    void Destroy() override { journal->push_back("destroy " + key); }
    std::string ToJsonKey() const override { return key; }
    JObjectPtr ToJsonValue() const override {
        if (!saves) return nullptr;
        auto value = JObject::New();
        value->Add("n", loaded + 1);
        return value;
    }

    std::string key;
    std::vector<std::string>* journal;
    bool deferred;
    bool saves = true;
    int loaded = 0;
    int tableRows = 0;
    std::function<void()> pending;
};

class ClientTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gaprush-client-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "assets/Resources");
        fs::create_directories(root / "data");
        std::ofstream(root / "assets/Resources/Data.json")
            << R"({"Probe":{"Columes":["ID"],"Values":[[1],[2]]}})";
        savedAssets = eng::Paths::AssetDirs();
        eng::Paths::SetAssetDirs({root / "assets"});
        eng::Paths::SetDataDir(root / "data");
    }
    void TearDown() override {
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        eng::Paths::SetAssetDirs(savedAssets);
        fs::remove_all(root);
    }

    Client& MakeClient(std::vector<ProbeModule*>& probes, std::vector<bool> deferred) {
        Client& client = Client::Create();
        for (size_t i = 0; i < deferred.size(); ++i) {
            auto probe = std::make_unique<ProbeModule>("M" + std::to_string(i), &journal, deferred[i]);
            probes.push_back(probe.get());
            client.AddModuleForTest(std::move(probe));
        }
        return client;
    }

    std::string SaveText() { return KaloPlugin::Data::SaveStore::ReadSaveText(); }

    fs::path root;
    std::vector<fs::path> savedAssets;
    std::vector<std::string> journal;
};

TEST_F(ClientTest, StartUpWaitsAFrameThenInitialisesInOrderAndReadiesAll) {
    eng::LogCapture log;
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, false, false});
    bool done = false;
    client.Init([&](std::exception_ptr e) { done = !e; });
    EXPECT_TRUE(journal.empty()) << "start-up begins one frame later";
    client.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"init M0", "init M1", "init M2", "ready M0", "ready M1",
                                                  "ready M2"}));
    EXPECT_TRUE(done);
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(probes[0]->tableRows, 2);
    EXPECT_LT(log.IndexOf("客户端开始初始化"), log.IndexOf("[客户端]初始化完成"));
}

TEST_F(ClientTest, AModuleThatCallsBackLaterHoldsTheChain) {
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, true, false});
    client.Init({});
    client.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"init M0", "init M1"}));
    EXPECT_FALSE(Client::IsInited());
    probes[1]->pending();
    EXPECT_EQ(journal.back(), "ready M2");
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(ClientTest, SaveWritesOneMemberPerSavingModuleInOrderOnlyOnceInited) {
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, false, false});
    probes[1]->saves = false;
    client.Init({});
    client.Save();
    EXPECT_EQ(SaveText(), "{}") << "nothing is written before start-up has finished";
    client.Update();
    client.Save();
    EXPECT_EQ(SaveText(), R"({"M0":{"n":1},"M2":{"n":1}})");
}

TEST_F(ClientTest, BackgroundDoesNotSaveForegroundAndQuitDo) {
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false});
    client.Init({});
    client.Update();
    client.OnApplicationPause(true);
    EXPECT_EQ(SaveText(), "{}");
    client.OnApplicationPause(false);
    EXPECT_EQ(SaveText(), R"({"M0":{"n":1}})");
    fs::remove(root / "data/SaveData");
    fs::remove(root / "data/SaveData.bak");
    client.OnApplicationQuit();
    EXPECT_EQ(SaveText(), R"({"M0":{"n":1}})");
}

TEST_F(ClientTest, RestartDestroysModulesAndTheNextClientStartsFromTheFile) {
    std::vector<std::string> loaded;
    Client::loadScene = [&](const std::string& scene) { loaded.push_back(scene); };
    std::vector<ProbeModule*> probes;
    Client& first = MakeClient(probes, {false});
    first.Init({});
    first.Update();
    first.SaveData();
    first.RestartGame();
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    Client::FlushDestroyed();
    EXPECT_EQ(Client::Ins(), nullptr);
    EXPECT_EQ(journal.back(), "destroy M0");

    std::vector<ProbeModule*> next;
    Client& second = MakeClient(next, {false});
    second.Init({});
    second.Update();
    EXPECT_EQ(next[0]->loaded, 1) << "the new client reads what the old one saved";
}

TEST_F(ClientTest, BrokenTablesAndThrowingModuleDoNotStopStartUp) {
    std::ofstream(root / "assets/Resources/Data.json") << "{broken";
    struct Throwing : StatelessModule {
        void Init(JsonLiteDB&, const JObjectPtr&, std::function<void()>) override {
            throw std::runtime_error("bad table");
        }
    };
    eng::LogCapture log;
    std::vector<ProbeModule*> probes;
    Client& client = Client::Create();
    client.AddModuleForTest(std::make_unique<Throwing>());
    auto probe = std::make_unique<ProbeModule>("M", &journal);
    ProbeModule* p = probe.get();
    client.AddModuleForTest(std::move(probe));
    std::exception_ptr error;
    client.Init([&](std::exception_ptr e) { error = e; });
    client.Update();
    EXPECT_TRUE(Client::IsInited());
    EXPECT_TRUE(error);
    EXPECT_EQ(p->tableRows, -1);
    EXPECT_TRUE(log.Contains("table asset Data does not parse"));
}

}  // namespace
