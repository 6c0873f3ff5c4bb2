/*
 * Drives the native bridge against a recording plug-in and checks what the module sends, how
 * answers find their handlers, and how the device id is fetched, cleaned, stored and replaced.
 * Some tests start a whole client, others make a bare module and hand it answers directly. Answers
 * queued with QueueCallback wait for Poll, while Callback and Event deliver at once. The plug-in
 * and its hooks are static, so a test that imitates a new process calls ResetShared first and then
 * installs another plug-in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ClientModules.h"
#include "app/platform/NativeFixture.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "engine/log/Log.h"
#include "platform/login/LoginModule.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "support/DesktopTestSeams.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Security::PlayerPrefsAES;
using platform_test::NativeFixture;
using testsupport::RecordingPlugin;

using NativeModuleTest = NativeFixture;

TEST_F(NativeModuleTest, StartUpWaitsForTheInitAnswerWhichSetsConfigurationAndLoginData) {
    GameClient::Client::registerModules = GameApp::RegisterGameModules;
    Client& client = Client::Create();
    client.Init({});
    client.Update();
    // The callback target is set before "init" is sent, so that the answer has a way back.
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"setCallback", "init"}));
    // Handler ids start at 1 and the init handler takes the first one; the answer queued below is
    // addressed to that same id.
    EXPECT_EQ(plugin->Last("init")->Int(0), 1);
    EXPECT_FALSE(Client::IsInited()) << "the module chain waits for the plug-in";
    // Nothing is queued yet, so a bare poll must not complete start-up.
    NativeModule::Poll();
    EXPECT_FALSE(Client::IsInited());

    plugin->QueueCallback(1, R"({"Config":{"TypeName":"phone","SupportReview":true,"ZunoAppID":"z1"},)"
                             R"("LoginData":{"openid":"o"}})");
    EXPECT_FALSE(Client::IsInited()) << "answers arrive from the plug-in's poll, not before";
    NativeModule::Poll();
    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(client.Config.TypeName, "phone");
    EXPECT_TRUE(client.Config.SupportReview);
    EXPECT_EQ(client.Config.ZunoAppID, "z1");
    // ASSERT rather than EXPECT, because the next line indexes into LoginData, which stays null
    // when the answer carries none.
    ASSERT_TRUE(client.Login->LoginData);
    EXPECT_EQ(client.Login->LoginData["openid"]->OptString(""), "o");
    EXPECT_EQ(plugin->Count("initAds"), 1u) << "the advert module starts after the native one";
}

// The last answer is a valid object whose two fields have the wrong type. StartClient itself
// checks that start-up finished, so the loop only has to look at the defaults.
TEST_F(NativeModuleTest, AnInitAnswerThatIsNotAnObjectStillLetsStartUpFinishWithDefaults) {
    eng::LogCapture log;
    for (const char* answer : {"", "garbage", "[]", R"({"Config":"yes","LoginData":3})"}) {
        SCOPED_TRACE(answer);
        Client& client = StartClient(answer);
        EXPECT_EQ(client.Config.TypeName, "test");
        EXPECT_FALSE(client.Config.SupportReview);
        EXPECT_FALSE(client.Login->LoginData);
        // Each pass needs its own client, so the old one is destroyed and flushed first.
        // FreshPlugin then moves the fixture's pointer to a new recorder, on which StartClient
        // scripts the next answer.
        client.Destroy();
        Client::FlushDestroyed();
        FreshPlugin();
    }
}

TEST_F(NativeModuleTest, OnTheDesktopStartUpFinishesOnTheNextPollWithTheShippedConfiguration) {
    // The fixture's plugin pointer does not follow this swap, so nothing further down may read
    // through it.
    NativeModule::SetPlugin(std::make_unique<DesktopPlugin>(testsupport::DesktopTestSeams()));
    GameClient::Client::registerModules = GameApp::RegisterGameModules;
    Client& client = Client::Create();
    client.Init({});
    client.Update();
    // The desktop plug-in also answers through the poll and not from inside the init call, so
    // callers see the same order on both.
    EXPECT_FALSE(Client::IsInited());
    NativeModule::Poll();
    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(client.Config.TypeName, "desktop");
    EXPECT_TRUE(client.Config.SupportQuit);
    EXPECT_TRUE(client.Config.SupportReview);
    EXPECT_FALSE(client.Login->LoginData);
    EXPECT_EQ(client.Native->GetDeviceID().size(), 36u);
}

TEST_F(NativeModuleTest, ASecondInitAnswerIsIgnored) {
    int done = 0;
    NativeModule module;
    module.Init([&] { ++done; });
    plugin->Callback(1, "{}");
    // The handler continues start-up, so a plug-in that repeats its answer must not run it twice.
    plugin->Callback(1, "{}");
    EXPECT_EQ(done, 1);
}

// Ids are handed out in call order, and only to real handlers: init has 1, the first login 2, the
// video advert 3 and 4, the inter advert 5. An empty handler is sent as -1 and uses up no number,
// which is why the video advert gets 3 although a second login came before it.
TEST_F(NativeModuleTest, OperationsSendTheirJavaMethodAndArgumentsInOrder) {
    NativeModule module;
    module.Init({});
    // Drops what Init sent, so that calls[0] is the first login.
    plugin->ClearCalls();
    module.Login(nullptr, [](const JObjectPtr&) {});
    auto ext = JObject::New();
    ext->Add("autoVisitor", true);
    module.Login(ext, {});
    module.ShowVideoAds(
        "gaincoin", [](const JObjectPtr&) {}, [](const JObjectPtr&) {});
    module.ShowInterAds("pause", {}, [](const JObjectPtr&) {});
    module.ReportLeaderboard("score", "1234");
    // The time is in milliseconds and too large for a 32-bit integer, so it is read back with Long
    // and not Int.
    module.LocalNotification("t", "m", 1700000000123, true);
    module.Share("", "/data/ScreenShot.png", "");
    module.Vibrator(30, 200);
    module.ShowNativeAds("p", "0|0|1|1");

    const auto& calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].method, "login");
    // Null extras go out as the text of an empty object.
    EXPECT_EQ(calls[0].Text(0), "{}");
    EXPECT_EQ(calls[0].Int(1), 2) << "id 1 is the init handler's";
    EXPECT_EQ(calls[1].Text(0), R"({"autoVisitor":true})");
    EXPECT_EQ(calls[1].Int(1), -1);
    EXPECT_EQ(calls[2].method, "showVideoAds");
    EXPECT_EQ(calls[2].Text(0), "gaincoin");
    EXPECT_EQ(calls[2].Int(1), 3);
    EXPECT_EQ(calls[2].Int(2), 4);
    EXPECT_EQ(calls[3].method, "showInterAds");
    EXPECT_EQ(calls[3].Int(1), -1);
    EXPECT_EQ(calls[3].Int(2), 5);
    EXPECT_EQ(calls[4].method, "reportLeaderboard");
    EXPECT_EQ(calls[4].Text(1), "1234");
    EXPECT_EQ(calls[5].method, "localNotification");
    EXPECT_EQ(calls[5].Long(2), 1700000000123);
    EXPECT_TRUE(calls[5].Bool(3));
    EXPECT_EQ(calls[6].Text(1), "/data/ScreenShot.png");
    EXPECT_EQ(calls[7].Int(0), 30);
    EXPECT_EQ(calls[7].Int(1), 200);
    EXPECT_EQ(calls[8].Text(1), "0|0|1|1");
}

TEST_F(NativeModuleTest, ExceptionsOfHandlersStayOnOurSideOfThePlugin) {
    eng::LogCapture log;
    NativeModule module;
    module.Init({});
    module.ConnectSNS("x", [](const JObjectPtr&) { throw std::runtime_error("boom"); });
    // Init took id 1, so the ConnectSNS handler has id 2. The module catches what the handler
    // throws and logs its text, so nothing unwinds into the plug-in's call.
    EXPECT_NO_THROW(plugin->Callback(2, "{}"));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(NativeModuleTest, AnswersGoToTheModuleThatInitialisedLast) {
    eng::LogCapture log;
    auto first = std::make_unique<NativeModule>();
    first->Init({});
    int heard = 0;
    NativeListener listener([&](const JObjectPtr&) { ++heard; });
    first->RegisterEvent("User.Logout", listener);
    plugin->Event("User.Logout", "{}");
    EXPECT_EQ(heard, 1);
    // Destroying the module also withdraws it as the receiver. The next event is logged and
    // dropped instead of reaching a freed object, so the count stays at 1.
    first.reset();
    plugin->Event("User.Logout", "{}");
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.Contains("arrived with no native module"));
}

// A module listens from the moment it is made: a listener registered before Init (as a module that
// starts before the native one does) still hears the plug-in's events after it.
TEST_F(NativeModuleTest, AListenerRegisteredBeforeInitHearsEventsAfterIt) {
    NativeModule module;
    int heard = 0;
    NativeListener listener([&](const JObjectPtr&) { ++heard; });
    module.RegisterEvent("User.Logout", listener);
    // Init has to keep the listeners it finds; clearing them here would leave the count at 0.
    module.Init({});
    plugin->Event("User.Logout", "{}");
    EXPECT_EQ(heard, 1);
}

TEST_F(NativeModuleTest, DeviceIdComesFromThePluginOnceWithoutBlanksAndIsStoredEncrypted) {
    // Blanks are removed inside the text as well as at its ends, and the hyphen stays: " ab 12-cd
    // " becomes "ab12-cd".
    plugin->Returns("getDeviceID", std::string(" ab 12-cd "));
    NativeModule module;
    EXPECT_EQ(module.GetDeviceID(), "ab12-cd");
    EXPECT_EQ(module.GetDeviceID(), "ab12-cd");
    EXPECT_EQ(plugin->Count("getDeviceID"), 1u);
    // It is the cleaned id that is stored, so a later process reads it back without cleaning it
    // again.
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), "ab12-cd");
}

TEST_F(NativeModuleTest, DeviceIdSurvivesARestartAndLaterPluginChanges) {
    plugin->Returns("getDeviceID", std::string("first-id"));
    EXPECT_EQ(NativeModule().GetDeviceID(), "first-id");

    NativeModule::ResetShared();  // a new process: only the preference remains
    auto next = std::make_unique<RecordingPlugin>();
    RecordingPlugin* nextPlugin = next.get();
    NativeModule::SetPlugin(std::move(next));
    nextPlugin->Returns("getDeviceID", std::string("second-id"));
    // This is a new temporary module with the shared state reset, so the id can only have come
    // from the preference.
    EXPECT_EQ(NativeModule().GetDeviceID(), "first-id");
    EXPECT_EQ(nextPlugin->Count("getDeviceID"), 0u) << "a stored id makes no plug-in call";
}

// The fourth answer turns into the third once its blank is removed, so the test for zeros has to
// look at the cleaned text and not at the raw answer.
TEST_F(NativeModuleTest, AnEmptyOrAllZeroDeviceIdIsReplacedByTheEnginesOwn) {
    for (const char* answer :
         {"", "   ", "00000000-0000-0000-0000-000000000000", "0000 0000-0000-0000-0000-000000000000"}) {
        SCOPED_TRACE(answer);
        // Without this, the id stored by the previous pass would be found first and the new answer
        // would never be asked for.
        PlayerPrefsAES::SetString("UDID", "");
        NativeModule::ResetShared();
        auto fresh = std::make_unique<RecordingPlugin>();
        fresh->Returns("getDeviceID", std::string(answer));
        NativeModule::SetPlugin(std::move(fresh));
        NativeModule::engineDeviceId = [] { return std::string("engine-device-id"); };
        EXPECT_EQ(NativeModule().GetDeviceID(), "engine-device-id");
        EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), "engine-device-id");
    }
}

TEST_F(NativeModuleTest, DeviceInfoThatIsNotAnObjectIsAnEmptyObject) {
    NativeModule module;
    plugin->Returns("getDeviceInfo", std::string("not json"));
    JObjectPtr info = module.GetDeviceInfo();
    // Callers may use the result without a null test, so even an unreadable answer has to give an
    // object.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Count(), 0);
    // The second answer is seen at once, so device info is asked for again on each call, unlike
    // the device id.
    plugin->Returns("getDeviceInfo", std::string(R"({"model":"x"})"));
    EXPECT_EQ(module.GetDeviceInfo()["model"]->OptString(""), "x");
}

// No conversion between types is tried: the text "true" does not count as a true bool, and a bool
// gives no text.
TEST_F(NativeModuleTest, AnswersOfTheWrongTypeGiveTheTypesDefault) {
    NativeModule module;
    plugin->Returns("isVideoAdsReady", std::string("true"));
    plugin->Returns("getTDAppID", true);
    EXPECT_FALSE(module.IsVideoAdsReady(""));
    EXPECT_EQ(module.GetTDAppID(), "");
}

TEST_F(NativeModuleTest, InTvModeAWebPageBecomesAQrCodeAndThePluginIsNotCalled) {
    std::vector<std::string> shown;
    // The hook is static but refers to a local list, so it is usable only while this test body
    // runs.
    NativeModule::showQrCode = [&](const std::string& url) { shown.push_back(url); };
    GameClient::Client::registerModules = GameApp::RegisterGameModules;
    Client& client = Client::Create();
    NativeModule module;
    module.OpenNativeView("https://a.example/");
    EXPECT_EQ(plugin->Count("openWebView"), 1u);
    // The separate module sees this change between its two calls, so the mode is read from the
    // client's Config on each call and not kept from construction.
    client.Config.TVMode = true;
    module.OpenNativeView("https://b.example/");
    EXPECT_EQ(plugin->Count("openWebView"), 1u);
    EXPECT_EQ(shown, std::vector<std::string>{"https://b.example/"});
}

}  // namespace
