/*
 * Drives the client through start-up, saving, pausing, restarting and failing modules, and checks
 * the log, the save text and the order of module calls. The fixture supplies a temporary asset
 * folder with one table and a scratch data folder; a test creates a client, adds probe modules,
 * calls Init and then Update, because start-up runs a frame after Init. The probes write to one
 * shared journal, so the order of calls across modules can be compared as a list. A test that
 * needs another client destroys the first and calls FlushDestroyed before creating it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <optional>

#include "client/Client.h"
#include "data/save/CacheFile.h"
#include "data/save/SaveStore.h"
#include "data/table/JsonLiteDB.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/ResourceLoader.h"
#include "support/ScratchDataDir.h"
#include "support/TempFolder.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
namespace fs = std::filesystem;

// Where a probe fails, if at all.
enum class Fault { none, initBeforeCallback, initAfterCallback, ready };

// A module that records what happened to it, saves a counter, and can hold its continuation back.
struct ProbeModule : BaseModule {
    ProbeModule(std::string key, std::vector<std::string>* journal, bool deferred = false)
        : key(std::move(key)), journal(journal), deferred(deferred) {}

    // Notes the call before anything can throw, reads the table and the saved counter, then calls
    // done at once or parks it in pending, so that the test decides when the chain goes on.
    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override {
        journal->push_back("init " + key);
        // -1 marks a missing table, which keeps it apart from a table that has no rows.
        tableRows = db["Probe"] ? db["Probe"]->RowsCount() : -1;
        // The dotted path reaches into this module's own member: with {"M0":{"n":7}} the key M0
        // gives 7, and on a first start the missing member gives 0.
        loaded = save->Get(key + ".n")->OptInt(0);
        if (fault == Fault::initBeforeCallback) throw std::runtime_error("probe init");
        if (deferred) {
            pending = std::move(done);
        } else {
            done();
        }
        // By now done has been called, so handling this failure must not move the chain on a
        // second time.
        if (fault == Fault::initAfterCallback) throw std::runtime_error("probe init after callback");
    }
    void Ready() override {
        journal->push_back("ready " + key);
        if (fault == Fault::ready) throw std::runtime_error("probe ready");
    }
    void Destroy() override { journal->push_back("destroy " + key); }
    std::string ToJsonKey() const override { return key; }
    // Gives null when the probe is set not to save. loaded itself is left alone, so saving twice
    // in one session writes the same number: 4 loaded gives 5 both times.
    JObjectPtr ToJsonValue() const override {
        if (!saves) return nullptr;
        auto value = JObject::New();
        value->Add("n", loaded + 1);
        return value;
    }

    std::string key;
    // Borrowed from the fixture. TearDown destroys the client while the journal still exists, so
    // the last destroy entry has somewhere to go.
    std::vector<std::string>* journal;
    bool deferred;
    // Read at the time of saving, so a test may change it after the probe has been added.
    bool saves = true;
    Fault fault = Fault::none;
    int loaded = 0;
    int tableRows = 0;
    // Filled only for a deferred probe, once its Init has run; calling it earlier would call an
    // empty function.
    std::function<void()> pending;
};

class ClientTest : public testing::Test {
  protected:
    void SetUp() override {
        // Two rows, so a tableRows of 2 shows that this built-in table is the one in use.
        assets.Write("Resources/Data.json", R"({"Probe":{"Columes":["ID"],"Values":[[1],[2]]}})");
        // The asset folders are global state: they are kept here and put back in TearDown, or
        // later tests would look into a deleted folder.
        savedAssets = eng::Paths::AssetDirs();
        eng::Paths::SetAssetDirs({assets.Path()});
    }
    void TearDown() override {
        // Ins() is null when the test has already destroyed its client, as the looping tests do.
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        eng::Paths::SetAssetDirs(savedAssets);
    }

    // Adds one probe per entry of deferred, named M0, M1 and so on in that order. The client takes
    // ownership; probes receives plain pointers that are valid only while the client keeps its
    // modules.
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

    testsupport::TempFolder assets;
    testsupport::ScratchDataDir data;
    std::vector<fs::path> savedAssets;
    std::vector<std::string> journal;
};

TEST_F(ClientTest, StartUpWaitsAFrameThenInitialisesInOrderAndReadiesAll) {
    eng::LogCapture log;
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, false, false});
    bool done = false;
    // A null exception pointer means success, so done stays false both when the callback is not
    // called and when it brings an error.
    client.Init([&](std::exception_ptr e) { done = !e; });
    EXPECT_TRUE(journal.empty()) << "start-up begins one frame later";
    client.Update();
    // One Update runs the whole chain because no probe holds back, and the first Ready comes after
    // the last Init.
    EXPECT_EQ(journal, (std::vector<std::string>{"init M0", "init M1", "init M2", "ready M0", "ready M1",
                                                 "ready M2"}));
    EXPECT_TRUE(done);
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(probes[0]->tableRows, 2);
    // The two texts mean "client starts initialising" and "[client] initialisation finished".
    EXPECT_LT(log.IndexOf("客户端开始初始化"), log.IndexOf("[客户端]初始化完成"));
}

TEST_F(ClientTest, AModuleThatCallsBackLaterHoldsTheChain) {
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, true, false});
    client.Init({});
    client.Update();
    // M1 has been started but keeps its continuation, so M2 is not started and no module is
    // readied, not even M0.
    EXPECT_EQ(journal, (std::vector<std::string>{"init M0", "init M1"}));
    EXPECT_FALSE(Client::IsInited());
    // The rest of the chain runs inside this call; no further Update is needed.
    probes[1]->pending();
    EXPECT_EQ(journal.back(), "ready M2");
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(ClientTest, SaveWritesOneMemberPerSavingModuleInOrderOnlyOnceInited) {
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, false, false});
    probes[1]->saves = false;
    client.Init({});
    // The probes have not loaded yet, so a save here would write n as 1 whatever the stored
    // counter was.
    client.Save();
    EXPECT_EQ(SaveText(), "{}") << "nothing is written before start-up has finished";
    client.Update();
    client.Save();
    // M1 gives null and so has no member; the others write 0 loaded plus 1.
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
    // Both files go, so that the text read after quitting cannot be left over from the foreground
    // save.
    fs::remove(data / "SaveData");
    fs::remove(data / "SaveData.bak");
    client.OnApplicationQuit();
    EXPECT_EQ(SaveText(), R"({"M0":{"n":1}})");
}

TEST_F(ClientTest, RestartDestroysModulesAndTheNextClientStartsFromTheFile) {
    std::vector<std::string> loaded;
    // The hook just notes the scene name, so the restart runs without a real scene.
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

// The first three replacements are refused for different reasons: text that is not JSON, a member
// that is no table, and a repeated column name. Each leaves the built-in table with 2 rows. The
// last one is valid and its single row wins.
TEST_F(ClientTest, ADownloadedTableAssetThatDoesNotLoadGivesWayToTheBuiltInOne) {
    const struct Case {
        const char* replacement;
        int rows;
        bool refused;
    } cases[] = {
        {"{broken", 2, true},
        {R"({"Skin":5})", 2, true},
        {R"({"Probe":{"Columes":["ID","ID"],"Values":[]}})", 2, true},
        {R"({"Probe":{"Columes":["ID"],"Values":[[9]]}})", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        // Each round writes the same file name, so a replacement cached from the round before must
        // not answer for the new one.
        eng::resources::ClearReplacementCache();
        data.WriteFile("Update/Data", c.replacement);
        eng::LogCapture log;
        std::vector<ProbeModule*> probes;
        Client& client = MakeClient(probes, {false});
        client.Init({});
        client.Update();
        EXPECT_TRUE(Client::IsInited());
        EXPECT_EQ(probes[0]->tableRows, c.rows);
        EXPECT_EQ(log.Contains("cannot be used as \"Data\""), c.refused);
        client.Destroy();
        Client::FlushDestroyed();
    }
}

// Both copies are unusable, one as JSON and one as a table, so the probe sees no table at all and
// reports -1, yet start-up ends without an error.
TEST_F(ClientTest, WithNoUsableTableAssetStartUpStillFinishes) {
    assets.Write("Resources/Data.json", "{broken");
    data.WriteFile("Update/Data", R"({"Probe":[]})");
    eng::LogCapture log;
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false});
    bool opened = false;
    client.Init([&](std::exception_ptr e) { opened = !e; });
    client.Update();
    EXPECT_TRUE(opened);
    EXPECT_EQ(probes[0]->tableRows, -1);
    EXPECT_TRUE(log.Contains("no usable copy"));
}

TEST_F(ClientTest, AModuleThatCannotStartKeepsItsSavedMemberAndTheRestGoOn) {
    for (Fault fault : {Fault::initBeforeCallback, Fault::initAfterCallback, Fault::ready}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // The nested "kept" value is unknown to the probe, so finding it again later proves that
        // the whole member was preserved and not just n.
        KaloPlugin::Data::SaveStore::WriteSaveText(R"({"M0":{"n":7,"kept":[1,{"a":2}]},"M1":{"n":3}})");
        journal.clear();
        eng::LogCapture log;
        std::vector<ProbeModule*> probes;
        Client& client = MakeClient(probes, {false, false});
        probes[0]->fault = fault;
        // The optional tells a callback that was not made from one made with a null exception
        // pointer.
        std::optional<std::exception_ptr> result;
        client.Init([&](std::exception_ptr e) { result = e; });
        client.Update();
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(*result) << "start-up reports success, so the menu opens";
        EXPECT_EQ(journal.back(), "ready M1");
        EXPECT_TRUE(log.Contains("its saved member \"M0\" is kept"));

        client.SaveData();
        // The probe had read 7 before failing and would have written 8; the failed module is not
        // asked, so M0 stays as stored while M1 goes from 3 to 4.
        EXPECT_EQ(SaveText(), R"({"M0":{"n":7,"kept":[1,{"a":2}]},"M1":{"n":4}})");
        client.Destroy();
        Client::FlushDestroyed();
    }
}

}  // namespace

// A save written by a newer version (or holding a member whose module gave nothing) keeps those members;
// a module member missing from a save that holds others is worth a line, and a first start is not.
TEST_F(ClientTest, SaveKeepsMembersNoModuleWritesAndLogsMissingOnes) {
    std::ofstream(data / "SaveData") << R"({"M0":{"n":4},"Future":{"x":[1,2]},"M1":{"n":9}})";
    eng::LogCapture log;
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false, false, false});
    probes[1]->saves = false;
    client.Init({});
    client.Update();
    EXPECT_TRUE(log.Contains(R"([Save Data] the save has no member "M2")"));
    EXPECT_FALSE(log.Contains(R"(no member "M0")"));
    client.SaveData();
    // M0 goes from 4 to 5, M1 gives nothing and keeps its 9, and M2 starts at 1. Module members
    // come first in module order, so Future moves to the end although it stood second in the file.
    EXPECT_EQ(SaveText(), R"({"M0":{"n":5},"M1":{"n":9},"M2":{"n":1},"Future":{"x":[1,2]}})");
    client.SaveData();  // and again: what is kept does not depend on the start-up copy
    EXPECT_EQ(SaveText(), R"({"M0":{"n":5},"M1":{"n":9},"M2":{"n":1},"Future":{"x":[1,2]}})");
}

TEST_F(ClientTest, FirstStartLogsNoMissingMember) {
    eng::LogCapture log;
    std::vector<ProbeModule*> probes;
    MakeClient(probes, {false}).Init({});
    Client::Ins()->Update();
    EXPECT_FALSE(log.Contains("no member"));
}

// "[Save Data]" says the document was written; a write that failed says so and nothing else.
TEST_F(ClientTest, AFailedSaveIsNotLoggedAsSaved) {
    std::vector<ProbeModule*> probes;
    Client& client = MakeClient(probes, {false});
    client.Init({});
    client.Update();
    // Counts lines that end with the tag. The failure line carries text after the tag, so it does
    // not count.
    auto savedLines = [](const eng::LogCapture& log) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.ends_with("[Save Data]");
        return n;
    };
    // A plain file in place of the folder makes the write fail for every user, which taking away
    // permissions would not do for root.
    fs::remove_all(data.Path());
    std::ofstream(data.Path()) << "a file where the data folder should be";
    {
        eng::LogCapture log;
        client.SaveData();
        EXPECT_TRUE(log.Contains("[Save Data] saving failed"));
        EXPECT_EQ(savedLines(log), 0);
    }
    // With the folder back, the same client must save again, with nothing left over from the
    // failure.
    fs::remove(data.Path());
    fs::create_directories(data.Path());
    eng::LogCapture log;
    client.SaveData();
    EXPECT_EQ(savedLines(log), 1);
    EXPECT_EQ(SaveText(), R"({"M0":{"n":1}})");
}
