#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>

#include "ServicesFixture.h"
#include "client/ConfigCipher.h"
#include "engine/browser/Browser.h"
#include "engine/crypto/Crypto.h"
#include "platform/update/MenuUpdateListener.h"
#include "support/EngineTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefServerHarness.h"
#include "support/TimeFixtures.h"

using GameClient::MenuUpdateListener;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Update::UpdateManager;
namespace fs = std::filesystem;

namespace {

constexpr int kVersion = 7;
constexpr int64_t kNow = 1'700'000'000;

// The menu's listener, recording every outcome by name before acting on it.
class RecordingListener : public MenuUpdateListener {
  public:
    std::vector<std::string> events;
    std::vector<float> progress;
    std::string lastError;

    void OnPassUpdate() override { Note("pass"), MenuUpdateListener::OnPassUpdate(); }
    void OnFindMainUpdate(const std::string& info) override {
        Note("main:" + info), MenuUpdateListener::OnFindMainUpdate(info);
    }
    void OnFindPatchUpdate(const std::string& info, float size) override {
        Note("patch:" + info + ":" + std::to_string(static_cast<int>(size)));
        MenuUpdateListener::OnFindPatchUpdate(info, size);
    }
    void OnPatchDownloadProgress(const std::string&, float p, int, int) override { progress.push_back(p); }
    void OnPatchDownloadFail(const std::string& error) override { Note("fail"), lastError = error; }
    void OnPatchDownloadFinish() override { Note("finish"); }
    void OnVerifyStart() override { Note("verify"); }
    void OnVerifyFail() override { Note("verify-fail"); }
    void OnVerifySuccess() override { Note("verify-ok"); }
    void OnError(const std::string& error) override {
        Note("error"), lastError = error;
        MenuUpdateListener::OnError(error);
    }

  private:
    void Note(std::string what) { events.push_back(std::move(what)); }
};

class UpdateTest : public platform_test::ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        StartClient();
        GameClient::Client::loadScene = [this](const std::string& scene) { loads.push_back(scene); };
        MenuUpdateListener::passUpdateTime = 0;
        UpdateManager::Ins().Init(kVersion);
        listener = std::make_shared<RecordingListener>();
    }
    void TearDown() override {
        eng::Browser::System().SetLauncher(nullptr);
        MenuUpdateListener::passUpdateTime = 0;
        ServicesFixture::TearDown();
    }
    void UseCheckUrl(const std::string& url) {
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Config.CheckUpdateURL = url;
    }
    fs::path Update(const std::string& name) const { return data / "Update" / name; }
    static std::string Md5(const std::string& text) { return *eng::crypto::Md5Hex(text); }
    bool Settled() { return !UpdateManager::Ins().CheckInFlight() && !UpdateManager::Ins().Downloading(); }
    void RunCheck() {
        listener->CheckUpdate();
        ASSERT_TRUE(Frames([&] { return Settled(); }));
    }

    testsupport::ScopedUnixNow clock{kNow};
    std::shared_ptr<RecordingListener> listener;
    std::vector<std::string> loads;
};

class RefServerUpdateTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        UseCheckUrl(server.BaseUrl() + "/api/update/check");
    }
    void AddPatchSet(const std::map<std::string, std::string>& files) {
        testsupport::TempDir dir;
        for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
        ASSERT_EQ(
            server.Command({"add-patch", "--db", server.DbFile().string(), "--version",
                            std::to_string(kVersion), "--dir", dir.Path().string(), "--info", "new art"}),
            0);
    }
    std::string ReadUpdate(const std::string& name) const { return data.ReadFile("Update/" + name); }

    testsupport::RefServerHarness server;
};

TEST_F(RefServerUpdateTest, PatchDownloadsVerifiesAndRestarts) {
    AddPatchSet({{"UI_!_MainBoard", R"({"name":"board"})"}, {"Data", std::string(300000, 'd')}});
    RunCheck();
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"patch:new art:300016", "finish", "verify", "verify-ok", "pass"}));
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
    EXPECT_EQ(listener->hasPatch, MenuUpdateListener::kNoPatch);
    EXPECT_EQ(MenuUpdateListener::passUpdateTime, kNow);
    EXPECT_EQ(ReadUpdate("UI_!_MainBoard"), R"({"name":"board"})");
    EXPECT_EQ(ReadUpdate("Data"), std::string(300000, 'd'));
    ASSERT_FALSE(listener->progress.empty());
    EXPECT_EQ(listener->progress.back(), 1.0f);

    // The index is enciphered with the client's DES routine and names the installed set.
    std::string stored = ReadUpdate(UpdateManager::INDEX_FILE_NAME);
    EXPECT_EQ(stored.find("Patches"), std::string::npos);
    auto plain = GameClient::ConfigCipher::Decrypt(stored);
    ASSERT_TRUE(plain.text);
    auto index = JObject::Parse(*plain.text);
    EXPECT_EQ(index["Version"]->OptInt(0), kVersion);
    EXPECT_EQ(index["PatchVersion"]->OptInt(0), 1);
    EXPECT_EQ(index["Patches"]["Data"]["MD5"]->OptString(), Md5(std::string(300000, 'd')));
    EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 1);

    // A later start of the same version keeps everything.
    UpdateManager::Ins().ResetForTest();
    UpdateManager::Ins().Init(kVersion);
    EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 1);
    EXPECT_TRUE(fs::exists(Update("Data")));
}

TEST_F(RefServerUpdateTest, DamagedPatchIsFetchedAgain) {
    AddPatchSet({{"UI_!_MainBoard", "board"}, {"Data", "tables"}});
    RunCheck();
    ASSERT_EQ(loads.size(), 1u);
    data.WriteFile("Update/Data", "damaged");

    listener = std::make_shared<RecordingListener>();
    RunCheck();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"verify", "patch:new art:6", "verify-fail",
                                                          "finish", "verify", "verify-ok", "pass"}));
    EXPECT_EQ(ReadUpdate("Data"), "tables");
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(RefServerUpdateTest, NothingNewPassesWithoutRestart) {
    RunCheck();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"verify", "verify-ok", "pass"}));
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(MenuUpdateListener::passUpdateTime, kNow);
}

TEST_F(RefServerUpdateTest, FullPackageOpensTheStorePageOnly) {
    ASSERT_EQ(server.Command({"add-main", "--db", server.DbFile().string(), "--version", "8", "--url",
                              "https://store.example/gaprush", "--info", "v8"}),
              0);
    std::vector<std::string> opened;
    eng::Browser::System().SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    RunCheck();
    EXPECT_EQ(listener->events, std::vector<std::string>{"main:v8"});
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/gaprush"});
    EXPECT_EQ(MenuUpdateListener::passUpdateTime, 0);
    EXPECT_FALSE(fs::exists(data / "Update"));
}

TEST_F(RefServerUpdateTest, NewAppVersionDropsDownloadedPatches) {
    AddPatchSet({{"Data", "tables"}});
    RunCheck();
    ASSERT_TRUE(fs::exists(Update("Data")));
    UpdateManager::Ins().Init(kVersion + 1);
    EXPECT_FALSE(fs::exists(Update("Data")));
    EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), -1);
    EXPECT_TRUE(UpdateManager::Ins().LocalIndex().Patches.empty());
}

// An update server whose answers the test writes, counting checks and serving patch bytes by name.
class ScriptedUpdateServer {
  public:
    ScriptedUpdateServer()
        : server_([this](httplib::Server& s, testsupport::LoopbackHttpServer&) {
              s.set_keep_alive_timeout(1);  // the first request too may come a moment after its connection
              s.Post("/check", [this](const httplib::Request& req, httplib::Response& res) {
                  std::lock_guard lock(mutex_);
                  ++checks_;
                  lastP_ = req.get_param_value("P");
                  res.status = status_;
                  res.set_content(answer_, "application/json");
              });
              s.Get(R"(/p/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
                  std::lock_guard lock(mutex_);
                  fetched_.push_back(req.matches[1]);
                  auto it = files_.find(req.matches[1]);
                  if (it == files_.end()) {
                      res.status = 404;
                      return;
                  }
                  if (it->first != gated_) return res.set_content(it->second, "application/octet-stream");
                  // Half the file, then nothing more until the test opens the gate.
                  std::string bytes = it->second;
                  res.set_content_provider(bytes.size(), "application/octet-stream",
                                           [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                               const size_t half = bytes.size() / 2;
                                               if (offset == half && !server_.WaitForGate()) return false;
                                               const size_t end = offset < half ? half : bytes.size();
                                               return sink.write(bytes.data() + offset, end - offset);
                                           });
              });
          }) {}
    // The file of this name stops at its half until OpenGate.
    void Gate(const std::string& name) {
        std::lock_guard lock(mutex_);
        gated_ = name;
    }
    void OpenGate() { server_.OpenGate(); }
    std::string CheckUrl() const { return server_.Url("/check"); }
    std::string PatchPattern() const { return server_.Url("/p/{0}"); }
    void Answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(body);
        status_ = status;
    }
    void Serve(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(bytes);
    }
    int Checks() {
        std::lock_guard lock(mutex_);
        return checks_;
    }
    std::string LastP() {
        std::lock_guard lock(mutex_);
        return lastP_;
    }
    std::vector<std::string> Fetched() {
        std::lock_guard lock(mutex_);
        return fetched_;
    }

  private:
    std::mutex mutex_;
    std::string answer_ = R"({"P":{"Type":0}})";
    int status_ = 200;
    int checks_ = 0;
    std::string lastP_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> fetched_;
    std::string gated_;
    testsupport::LoopbackHttpServer server_;
};

class ScriptedUpdateTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        UseCheckUrl(scripted.CheckUrl());
    }
    ScriptedUpdateServer scripted;
};

TEST_F(ScriptedUpdateTest, RefusedNamesDeletionsAndATamperedFile) {
    data.WriteFile("Update/gone", "old");
    data.WriteFile("victim", "player file");
    scripted.Serve("good", "hello");
    scripted.Serve("bad", "tampered");
    std::string md5Good = Md5("hello");
    scripted.Answer(R"({"P":{"Type":2,"Version":7,"PatchVersion":3,"Info":"i","URL":")" +
                    scripted.PatchPattern() + R"(","Patches":{"../victim":{"Version":1,"Size":5,"MD5":")" +
                    md5Good + R"("},"/tmp/abs":{"Version":1,"Size":5,"MD5":")" + md5Good +
                    R"("},"a/b":{"Version":1,"Size":5,"MD5":")" + md5Good +
                    R"("},"a\\b":{"Version":1,"Size":5,"MD5":")" + md5Good +
                    R"("},"..":{"Version":1,"Size":5,"MD5":")" + md5Good +
                    R"("},".patchIndex":{"Version":1,"Size":5,"MD5":")" + md5Good +
                    R"("},"gone":{"Version":1,"Size":0,"MD5":""},"good":{"Version":1,"Size":5,"MD5":")" +
                    md5Good + R"("},"bad":{"Version":1,"Size":8,"MD5":")" + Md5("expected") + R"("}}}})");
    eng::LogCapture capture;
    RunCheck();
    int refused = 0;
    for (const auto& line : capture.Lines())
        refused += line.find("refused a patch name") != std::string::npos;
    EXPECT_EQ(refused, 6);
    EXPECT_EQ(scripted.Fetched(), (std::vector<std::string>{"good", "bad"}));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"patch:i:13", "fail"}));
    EXPECT_EQ(listener->lastError, "MD5 mismatch for bad");
    EXPECT_FALSE(fs::exists(Update("gone")));
    EXPECT_EQ(data.ReadFile("Update/good"), "hello");
    EXPECT_FALSE(fs::exists(Update("bad")));
    EXPECT_EQ(data.ReadFile("victim"), "player file");
    EXPECT_EQ(data.Entries("Update"), (std::vector<std::string>{".patchIndex", "good"}));
    // What was fetched before the failure stays installed; the set is not complete, so no restart is due.
    ASSERT_TRUE(UpdateManager::Ins().LocalIndex().Find("good"));
    EXPECT_EQ(UpdateManager::Ins().LocalIndex().PatchVersion, 0);
    EXPECT_EQ(listener->hasPatch, MenuUpdateListener::kFetching);
    EXPECT_TRUE(loads.empty());
}

TEST_F(ScriptedUpdateTest, APatchStreamsToATemporaryFileAndTakesItsNameOnceVerified) {
    std::string art(1u << 20, '\0');
    for (size_t i = 0; i < art.size(); ++i) art[i] = static_cast<char>(i * 31 % 253);
    scripted.Serve("Art", art);
    scripted.Gate("Art");
    scripted.Serve("Huge", std::string(5000, 'h'));
    auto announce = [&](const std::string& name, const std::string& bytes, int patchVersion) {
        scripted.Answer(R"({"P":{"Type":2,"Version":7,"PatchVersion":)" + std::to_string(patchVersion) +
                        R"(,"Info":"i","URL":")" + scripted.PatchPattern() + R"(","Patches":{")" + name +
                        R"(":{"Version":1,"Size":1,"MD5":")" + Md5(bytes) + R"("}}}})");
    };
    announce("Art", art, 1);
    listener->CheckUpdate();
    const fs::path partial = Update(UpdateManager::kDownloadFileName);
    std::error_code ec;
    // Buffered writes may hold back the last few kilobytes of the half sent so far.
    ASSERT_TRUE(Frames([&] { return fs::file_size(partial, ec) >= art.size() / 4 && !ec; }));
    EXPECT_FALSE(fs::exists(Update("Art")));  // nothing unchecked where resources are looked up

    scripted.Answer(R"({"P":{"Type":0}})");
    scripted.OpenGate();
    ASSERT_TRUE(Frames([&] { return Settled(); }));
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"patch:i:1", "finish", "verify", "verify-ok", "pass"}));
    EXPECT_EQ(data.ReadFile("Update/Art"), art);
    EXPECT_FALSE(fs::exists(partial));

    // A file over the cap fails without leaving anything behind.
    UpdateManager::Ins().SetMaxPatchBytesForTest(1000);
    announce("Huge", std::string(5000, 'h'), 2);
    listener = std::make_shared<RecordingListener>();
    RunCheck();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"patch:i:1", "fail"}));
    EXPECT_NE(listener->lastError.find("larger than 1000"), std::string::npos) << listener->lastError;
    EXPECT_EQ(data.Entries("Update"), (std::vector<std::string>{".patchIndex", "Art"}));
}

TEST_F(ScriptedUpdateTest, ADeleteEntryNamingAFolderIsRefusedAndTheChecksStop) {
    data.WriteFile("Update/Shared/keep", "not a patch");
    scripted.Serve("good", "hello");
    const std::string set =
        R"("Info":"i","URL":")" + scripted.PatchPattern() +
        R"(","Patches":{"Shared":{"Version":1,"Size":0,"MD5":""},"good":{"Version":1,"Size":5,"MD5":")" +
        Md5("hello") + R"("}})";
    struct Case {
        std::string type;
        std::vector<std::string> events;
    };
    // Announced as new patches, and as the installed set a verification finds wanting.
    const Case cases[] = {{"2", {"patch:i:5", "fail"}},
                          {"0", {"verify", "patch:i:5", "fail", "verify-fail"}}};
    for (const Case& c : cases) {
        scripted.Answer(R"({"P":{"Type":)" + c.type + R"(,"Version":7,"PatchVersion":1,)" + set + "}}");
        listener = std::make_shared<RecordingListener>();
        eng::LogCapture capture;
        const int checksBefore = scripted.Checks();
        RunCheck();
        for (int frame = 0; frame < 200; ++frame) ASSERT_TRUE(Frames([&] { return Settled(); }));
        EXPECT_EQ(listener->events, c.events) << c.type;
        EXPECT_EQ(scripted.Checks(), checksBefore + 1) << c.type;
        EXPECT_TRUE(capture.Contains("refused to delete Shared: it is not a file")) << c.type;
        EXPECT_EQ(data.ReadFile("Update/Shared/keep"), "not a patch");
    }
}

TEST_F(ScriptedUpdateTest, ASetThatNeverVerifiesIsCheckedAgainOnlyOnce) {
    // The server announces one digest and serves bytes of another once installed: every verification
    // fails, and every fetch succeeds.
    scripted.Serve("Data", "tables");
    scripted.Answer(R"({"P":{"Type":0,"Version":7,"PatchVersion":1,"Info":"i","URL":")" +
                    scripted.PatchPattern() + R"(","Patches":{"Data":{"Version":1,"Size":6,"MD5":")" +
                    Md5("tables") + R"("}}}})");
    listener = std::make_shared<RecordingListener>();
    listener->CheckUpdate();
    // Once the first download is in, the file is damaged again before each verification.
    int damaged = 0;
    ASSERT_TRUE(Frames([&] {
        if (fs::exists(Update("Data")) && damaged < 5) {
            data.WriteFile("Update/Data", "damaged");
            ++damaged;
        }
        return Settled() && damaged > 0;
    }));
    for (int frame = 0; frame < 200; ++frame) ASSERT_TRUE(Frames([&] { return Settled(); }));
    EXPECT_EQ(scripted.Checks(), 2);
    EXPECT_TRUE(loads.empty());
}

TEST_F(ScriptedUpdateTest, CheckSendsVersionsAndCustomData) {
    RunCheck();
    auto p = JObject::Parse(scripted.LastP());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Keys().ToVector(),
              (std::vector<std::string>{"version", "patchVersion", "appId", "pkgType", "udid"}));
    EXPECT_EQ(p["version"]->OptInt(0), kVersion);
    EXPECT_EQ(p["udid"]->OptString(), "engine-device-id");
}

TEST_F(ScriptedUpdateTest, BadAnswersReachOnError) {
    struct Case {
        std::string body;
        int status;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"<html>portal</html>", 200, {"error"}},
        {R"({"E":"Bad parameters: version"})", 200, {"error"}},
        {R"({"E":"Server error"})", 500, {"error"}},
        {R"({"P":{"Type":0}})", 503, {"error"}},
        {R"({"P":[1,2]})", 200, {"error"}},
        {R"([1])", 200, {"error"}},
        {R"({"P":{"Type":9}})", 200, {}},
        // A set that is already installed is not fetched again, so a server repeating it cannot loop.
        {R"({"P":{"Type":"2"}})", 200, {"patch:默认补丁包更新公告:0"}},
        {R"({"P":{"Type":2,"Patches":{"x":5,"y":[1]}}})", 200, {"patch:默认补丁包更新公告:0"}},
    };
    for (const Case& c : cases) {
        scripted.Answer(c.body, c.status);
        listener = std::make_shared<RecordingListener>();
        RunCheck();
        EXPECT_EQ(listener->events, c.events) << c.body;
    }
    EXPECT_TRUE(loads.empty());
}

TEST_F(ScriptedUpdateTest, ServerDownReachesOnError) {
    UseCheckUrl("http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/check");
    eng::LogCapture capture;
    RunCheck();
    EXPECT_EQ(listener->events, std::vector<std::string>{"error"});
    EXPECT_TRUE(capture.Contains("热更新出错: "));
}

TEST_F(ScriptedUpdateTest, ChecksAreThreeHoursApart) {
    MenuUpdateListener::passUpdateTime = 0;
    listener->OnApplicationResume();  // no check has passed yet: the first is the build's to send
    EXPECT_EQ(scripted.Checks(), 0);

    MenuUpdateListener::passUpdateTime = kNow - 10800;
    listener->OnApplicationResume();
    EXPECT_FALSE(UpdateManager::Ins().CheckInFlight());

    MenuUpdateListener::passUpdateTime = kNow - 10801;
    listener->OnApplicationResume();
    ASSERT_TRUE(Frames([&] { return Settled(); }));
    EXPECT_EQ(scripted.Checks(), 1);
    EXPECT_EQ(MenuUpdateListener::passUpdateTime, kNow);
}

TEST(UpdateNames, OnlyPlainNamesInsideTheFolder) {
    for (const char* name : {"Data", "UI_!_MainBoard", "a.b", "...x", "Config"})
        EXPECT_TRUE(UpdateManager::IsSafePatchName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "/abs", "a/b", "a\\b", ".patchIndex", ".download",
                             "line\nbreak", "\x1b[31mred", "tab\tname", "del\x7f", "\r"})
        EXPECT_FALSE(UpdateManager::IsSafePatchName(name)) << name;
    EXPECT_FALSE(UpdateManager::IsSafePatchName(std::string_view("a\0b", 3)));
    EXPECT_EQ(UpdateManager::PatchURL("http://h/p/{1}/{0}", "UI_!_Main Board", 4),
              "http://h/p/4/UI_%21_Main%20Board");
}

}  // namespace
