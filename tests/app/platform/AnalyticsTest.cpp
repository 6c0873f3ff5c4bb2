#include <gtest/gtest.h>

#include <sstream>

#include "app/AppWiring.h"
#include "app/ClientModules.h"
#include "app/platform/NativeFixture.h"
#include "client/Client.h"
#include "client/Settings.h"
#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/screen/Screen.h"
#include "platform/analytics/AnalytcsModule.h"
#include "platform/analytics/StatEvent.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "progress/skin/SkinModule.h"
#include "support/ScratchDataDir.h"
#include "support/TimeFixtures.h"

using GameClient::AnalytcsModule;
using GameClient::StatEvent;
using KaloPlugin::KaloGameCenter;
using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;

namespace {

// The value 3 lets the parameter test see that an enum is sent as its number in text form, not as
// its name.
enum class Mood { Calm = 3 };

class AnalyticsTest : public testing::Test {
  protected:
    testsupport::ScratchDataDir data;
    // The pinned time appears as 1700000000 in the expected lines, so a change here has to be made
    // there as well.
    testsupport::ScopedUnixNow clock{1'700'000'000};

    void SetUp() override {
        GameClient::Settings::Reset();
        GameClient::Settings::Override("platformBaseUrl", "");
        // The platform centre keeps static state, so it is reset both before and after a test.
        KaloGameCenter::ResetForTest();
        using Platform = AnalytcsModule::PlatformInfo;
        // These hooks are static and are read by the module when it starts, so they have to be in
        // place before Init.
        Platform::TDAppID = [] { return "td-app"; };
        Platform::ChannelName = [] { return "test-channel"; };
        Platform::DeviceID = [] { return "dev-42"; };
        Platform::PkgType = [] { return "desktop"; };
        Platform::DeviceInfo = [] { return JObject::New(); };
        Platform::PatchVersionCode = [] { return -1; };
    }
    void TearDown() override {
        KaloGameCenter::ResetForTest();
        GameClient::Settings::Reset();
    }
    // The SDK stand-in's lines, parsed.
    std::vector<JObjectPtr> Lines() {
        std::vector<JObjectPtr> lines;
        std::istringstream in(data.ReadFile("analytics.jsonl"));
        // The whole log is read again on each call, so indexes count from the start of the test
        // and a later call sees the earlier lines too.
        for (std::string line; std::getline(in, line);) lines.push_back(JObject::OptParse(line));
        return lines;
    }
};

TEST_F(AnalyticsTest, InitStartsThePlatformCentreThenTheSdkSessionThenReportsTheDevice) {
    AnalytcsModule module;
    KaloPlugin::Data::JsonLiteDB db;
    bool done = false;
    module.Init(db, JObject::New(), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(module.SessionOpen());

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->ToString(),
              R"({"call":"OnStart","time":1700000000,"appId":"td-app","channelId":"test-channel"})");
    EXPECT_EQ(lines[1]->ToString(), R"({"call":"SetAccount","time":1700000000,"accountId":"dev-42"})");
    EXPECT_EQ(lines[2]->ToString(),
              R"({"call":"SetAccountName","time":1700000000,"accountId":"dev-42","accountName":"none"})");

    EXPECT_EQ(KaloGameCenter::CurUid(), "dev-42");
    // Init also opens a platform session and logs the device in. Both records are still in the
    // stored queue because no frame has run to send them.
    auto queue = JArray::OptParse(eng::Preferences::Main().GetString("KALO_SESSION_LOG"));
    ASSERT_EQ(queue->Count(), 2);
    EXPECT_EQ((*(*queue)[0])["type"]->OptString(), "open");
    EXPECT_EQ((*queue)[1]->ToString(), R"({"type":"login","time":1700000000,"sid":")" +
                                           KaloGameCenter::SessionID() +
                                           R"(","uid":"dev-42","name":"none"})");
    const auto* identity = KaloGameCenter::AppConfig();
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->AppID(), GameClient::Defines::KALO_GAME_CENTER_APPID());
    // The -1 is the patch version code that the fixture's hook returns.
    EXPECT_EQ(identity->PkgVersion(), "0.-1");

    module.OnEnd();
    EXPECT_FALSE(module.SessionOpen());
    // Ending the session also writes the alive stamp, by which the next start judges how long the
    // game was away.
    EXPECT_EQ(eng::Preferences::Main().GetString("KALO_ALIVE"), "1700000000");
    module.OnStart();
    lines = Lines();
    // Three lines were there before, so OnEnd is at index 3 and the renewed OnStart at index 4.
    EXPECT_EQ((*lines[3])["call"]->OptString(), "OnEnd");
    EXPECT_EQ((*lines[4])["call"]->OptString(), "OnStart");
}

TEST_F(AnalyticsTest, ParamPairsKeysWithValuesAndKeepsNumbersAsNumbers) {
    eng::LogCapture log;
    // Arguments are read two by two, so a third one has no partner: it is dropped with a log line,
    // and the pair before it stays.
    auto odd = StatEvent::Param("a", 1, "dropped");
    EXPECT_TRUE(log.Contains("Param should be pair!"));
    ASSERT_EQ(odd.Size(), 1u);
    EXPECT_EQ(std::get<int64_t>(*odd.Find("a")), 1);

    log.Clear();
    std::vector<int> list = {1, 2};
    // Numbers keep a numeric type, widened to 64-bit integers or double. The enum, the list, the
    // bool and the character become text, and so does the key 10.
    auto mixed = StatEvent::Param("text", "hi", "u", 7u, "f", 1.5f, "mood", Mood::Calm, "list", list, "flag",
                                  true, 10, 'x');
    EXPECT_FALSE(log.Contains("Param should be pair!"));
    EXPECT_EQ(std::get<std::string>(*mixed.Find("text")), "hi");
    EXPECT_EQ(std::get<uint64_t>(*mixed.Find("u")), 7u);
    // 1.5 has an exact binary form, so widening the float to double leaves it equal.
    EXPECT_EQ(std::get<double>(*mixed.Find("f")), 1.5);
    EXPECT_EQ(std::get<std::string>(*mixed.Find("mood")), "3");
    EXPECT_EQ(std::get<std::string>(*mixed.Find("list")), "[1, 2]");
    EXPECT_EQ(std::get<std::string>(*mixed.Find("flag")), "True");
    EXPECT_EQ(std::get<std::string>(*mixed.Find("10")), "x");
}

TEST_F(AnalyticsTest, StatEventReachesTheSdkThroughTheClientsModule) {
    GameClient::Client::registerModules = GameApp::RegisterGameModules;
    GameClient::Client& client = GameClient::Client::Create();
    client.Init({});  // registers the modules; start-up itself waits for a frame that never comes here
    ASSERT_NE(client.Analytcs, nullptr);
    StatEvent::BestScore().Trigger(StatEvent::BestScore().Id() + "250", 1);
    StatEvent::DailyRuns().Trigger();
    // Events are written even though no session was started, so these two lines are the only ones
    // and no OnStart comes before them.
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0]->ToString(),
        R"({"call":"OnEvent","time":1700000000,"actionId":"玩家最高分","parameters":{"玩家最高分250":1}})");
    // Trigger without parameters sends null, not an empty object.
    EXPECT_EQ(lines[1]->ToString(),
              R"({"call":"OnEvent","time":1700000000,"actionId":"玩家每日游戏局数","parameters":null})");
    client.Destroy();
    GameClient::Client::FlushDestroyed();
}

// The game's own platform wiring (the fixture's) asks the plug-in for the analytics identity, whatever
// the settings file says, and sends the meta-game's events to the analytics SDK.
class AnalyticsWiringTest : public platform_test::NativeFixture {
  protected:
    testsupport::ScopedUnixNow clock{1'700'000'000};
};

TEST_F(AnalyticsWiringTest, TheSessionStartsWithThePlugInsAppIdAndChannelAndTheMetaGamesEventsReachIt) {
    GameClient::Settings::Override("platformBaseUrl", "");
    // The answers must be scripted before StartClient, because the session line is written during
    // start-up.
    plugin->Returns("getTDAppID", std::string("td-from-plugin"));
    plugin->Returns("getChannelName", std::string("plugin-channel"));
    plugin->Returns("getDeviceID", std::string("plugin-device"));
    GameClient::Client& client = StartClient();
    ASSERT_TRUE(client.Skin->Unlock(1));  // the skins-owned count is a meta-game event

    std::vector<JObjectPtr> lines;
    std::istringstream in(data.ReadFile("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(JObject::OptParse(line));
    // Start-up may write other lines in between, so only the first and the last one are compared.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(
        lines.front()->ToString(),
        R"({"call":"OnStart","time":1700000000,"appId":"td-from-plugin","channelId":"plugin-channel"})");
    EXPECT_EQ(
        lines.back()->ToString(),
        R"({"call":"OnEvent","time":1700000000,"actionId":"玩家拥有皮肤数量","parameters":{"玩家拥有皮肤数量2":1}})");
}

}  // namespace
