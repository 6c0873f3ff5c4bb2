/*
 * Drives the desktop plug-in by method name and checks what comes out: answers, saved files, the
 * clock's speed and calls to the outside. The fixture gives it a scratch data folder, a clock
 * moved by hand and seams that record into the fixture's own members. Answers carry a callback id
 * and reach the Receiver during Poll, so a test makes a call, lets time pass with Frame and looks
 * the id up with Answer. Calling Make again acts as a restart: plug-in and receiver are new, while
 * the data folder and clock stay.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/Settings.h"
#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "support/DesktopTestSeams.h"
#include "support/ScratchDataDir.h"
#include "support/TimeFixtures.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JToken;

struct Heard {
    int id;
    std::string content;
};

class Receiver final : public INativeCallbacks {
  public:
    void onCallback(int id, std::string_view content) override {
        // A string_view does not own its text, so a copy is stored for the checks that run after
        // the callback has returned.
        heard.push_back({id, std::string(content)});
    }
    void onEvent(std::string_view, std::string_view) override {}
    std::vector<Heard> heard;
};

class DesktopPluginTest : public testing::Test {
  protected:
    DesktopPluginTest() { Make(); }
    // Drops the settings a test has overridden, so the next one starts from the shipped values
    // again.
    ~DesktopPluginTest() override { Settings::Reset(); }

    // Starts from a full set of test seams and replaces only the three whose calls the tests
    // inspect. On a second call the new plug-in is built before the old one is destroyed, and the
    // new receiver begins with no answers.
    void Make() {
        DesktopPluginSeams seams = testsupport::DesktopTestSeams(clock);
        seams.openBrowser = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        seams.quit = [this] { ++quits; };
        // The arguments are references, so they are copied for checks made after the call. Each
        // call replaces what the previous one showed.
        seams.showLeaderboard = [this](const std::string& board,
                                       const std::vector<LeaderboardEntry>& entries) {
            shownBoard = board;
            shownEntries = entries;
        };
        plugin = std::make_unique<DesktopPlugin>(std::move(seams));
        receiver = std::make_shared<Receiver>();
        plugin->SetCallback(receiver);
    }
    // A test that reads the result has to name the matching return kind, because std::get throws
    // when the value holds another type.
    NativeValue Call(std::string_view method, NativeArgs args = {},
                     NativeReturn returns = NativeReturn::Void) {
        return plugin->Call(method, std::move(args), returns);
    }
    // One frame of `seconds` real time, then the plug-in's poll.
    void Frame(double seconds) {
        // Time moves before the poll, so an advert whose time runs out in this frame is answered
        // in the same frame. The seconds are real time, which is how an advert can end while the
        // clock's scale is 0.
        clock.Advance(seconds);
        plugin->Poll();
    }
    std::string Answer(int id) const {
        for (const auto& h : receiver->heard) {
            if (h.id == id) return h.content;
        }
        return "<none>";
    }

    testsupport::ScratchDataDir data;
    // Declared before the plug-in and so destroyed after it, because a plug-in that goes away
    // during an advert still sets this clock's scale.
    eng::Clock clock;
    std::unique_ptr<DesktopPlugin> plugin;
    std::shared_ptr<Receiver> receiver;
    std::vector<std::string> opened;
    int quits = 0;
    std::string shownBoard;
    std::vector<LeaderboardEntry> shownEntries;
};

// Every seam is the wiring's to give: a plug-in made without one is refused, naming each that is missing.
TEST(DesktopPluginSeamsTest, APluginMadeWithoutItsSeamsIsRefusedNamingEachMissingOne) {
    eng::Clock clock;
    // Turns both outcomes into text, "<made>" or the exception's message, so one comparison covers
    // each case.
    const auto refusal = [](DesktopPluginSeams seams) -> std::string {
        try {
            DesktopPlugin plugin(std::move(seams));
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "<made>";
    };
    EXPECT_EQ(refusal(testsupport::DesktopTestSeams(clock)), "<made>");
    // With every seam empty the message lists all six, in a fixed order that this text pins down.
    EXPECT_EQ(refusal({}),
              "the desktop plug-in was made without its seams: openBrowser, quit, "
              "showLeaderboard, onShared, presenter, clock");
    DesktopPluginSeams noQuit = testsupport::DesktopTestSeams(clock);
    noQuit.quit = nullptr;
    EXPECT_EQ(refusal(std::move(noQuit)), "the desktop plug-in was made without its seams: quit");
    DesktopPluginSeams noCards = testsupport::DesktopTestSeams(clock);
    noCards.presenter.reset();
    EXPECT_EQ(refusal(std::move(noCards)), "the desktop plug-in was made without its seams: presenter");
}

TEST_F(DesktopPluginTest, InitAnswersWithTheSettingsConfigOnlyFromPoll) {
    Settings::Override("desktopPlugin",
                       R"({"Config":{"TypeName":"desktop","SupportQuit":true},"LoginData":{"u":1}})");
    Call("init", {int32_t{7}});
    // Answering inside the call would reach the caller before it had finished its own step, so
    // answers are held until Poll.
    EXPECT_TRUE(receiver->heard.empty()) << "never answered from inside the call";
    plugin->Poll();
    ASSERT_EQ(receiver->heard.size(), 1u);
    EXPECT_EQ(receiver->heard[0].id, 7);
    EXPECT_EQ(receiver->heard[0].content,
              R"({"Config":{"TypeName":"desktop","SupportQuit":true},"LoginData":{"u":1}})");

    // The settings change after the plug-in was made and the second answer follows them, so init
    // reads them afresh. Text that is not a JSON object is not passed on.
    Settings::Override("desktopPlugin", "plain text");
    Call("init", {int32_t{8}});
    plugin->Poll();
    EXPECT_EQ(Answer(8), R"({"Config":{}})") << "without settings the configuration keeps its defaults";
}

TEST_F(DesktopPluginTest, TheShippedSettingsGiveTheDesktopIdentity) {
    EXPECT_EQ(std::get<std::string>(Call("getChannelName", {}, NativeReturn::String)), "desktop");
    EXPECT_EQ(std::get<std::string>(Call("getTDAppID", {}, NativeReturn::String)), "gaprush-desktop");
    EXPECT_EQ(std::get<std::string>(Call("getPkgType", {}, NativeReturn::String)), "desktop");
    auto info = JObject::OptParse(std::get<std::string>(Call("getDeviceInfo", {}, NativeReturn::String)));
    EXPECT_EQ(info["platform"]->OptString(""), "desktop");
    // The system's name depends on the machine, so it only has to be present.
    EXPECT_FALSE(info["os"]->OptString("").empty());
}

TEST_F(DesktopPluginTest, VideoWatchedToTheEndStopsTheClockAndAnswersStatusTrue) {
    // Half speed instead of the normal 1 tells apart a clock given back its old scale and one
    // merely reset to 1.
    clock.SetTimeScale(0.5f);
    EXPECT_TRUE(std::get<bool>(Call("isVideoAdsReady", {std::string()}, NativeReturn::Bool)));
    // The first id is answered with "{}" once the video is up, the second with its Status when the
    // video ends.
    Call("showVideoAds", {std::string("gaincoin"), int32_t{1}, int32_t{2}});
    EXPECT_EQ(clock.TimeScale(), 0);
    EXPECT_TRUE(plugin->Presenter().IsShowing(AdKind::RewardedVideo));
    EXPECT_FALSE(std::get<bool>(Call("isVideoAdsReady", {std::string()}, NativeReturn::Bool)));
    Frame(0.1);
    EXPECT_EQ(Answer(1), "{}");
    EXPECT_EQ(Answer(2), "<none>");
    // One frame of 0.1 s has already passed, so 48 more make 4.9 s. The single frame after them
    // reaches the video's full 5 s.
    for (int i = 0; i < 48; ++i) Frame(0.1);
    EXPECT_EQ(Answer(2), "<none>") << "4.9 s is not the whole video";
    EXPECT_EQ(clock.TimeScale(), 0);
    Frame(0.1);
    EXPECT_EQ(Answer(2), R"({"Status":true})");
    EXPECT_EQ(clock.TimeScale(), 0.5f) << "the scale from before the advert comes back";
    EXPECT_FALSE(plugin->Presenter().IsShowing(AdKind::RewardedVideo));
}

TEST_F(DesktopPluginTest, VideoClosedEarlyAnswersStatusFalse) {
    Call("showVideoAds", {std::string(), int32_t{1}, int32_t{2}});
    Frame(2);
    // Closing releases the clock at once, but the answer still waits for the next poll.
    plugin->Presenter().Close(AdKind::RewardedVideo);
    EXPECT_EQ(clock.TimeScale(), 1);
    EXPECT_EQ(Answer(2), "<none>");
    plugin->Poll();
    EXPECT_EQ(Answer(2), R"({"Status":false})");
}

TEST_F(DesktopPluginTest, ASecondFullScreenAdvertWhileOneIsUpFinishesAtOnceUnshown) {
    Call("showVideoAds", {std::string(), int32_t{1}, int32_t{2}});
    // The refused advert gets no answer on its shown id, only a false Status on its finish id. It
    // must not touch the clock either, or the game would run on behind the video.
    Call("showInterAds", {std::string("pause"), int32_t{3}, int32_t{4}});
    plugin->Poll();
    EXPECT_EQ(Answer(3), "<none>");
    EXPECT_EQ(Answer(4), R"({"Status":false})");
    EXPECT_EQ(clock.TimeScale(), 0) << "the video still holds the clock";
    Frame(5);
    EXPECT_EQ(Answer(2), R"({"Status":true})");
    EXPECT_EQ(clock.TimeScale(), 1);
}

TEST_F(DesktopPluginTest, InterstitialIsATwoSecondCardWithoutCallbacksToo) {
    // -1 stands for no callback, so only the finish is answered here. 1.9 s is just short of the
    // card's two seconds, and the next frame completes them.
    Call("showInterAds", {std::string("pause"), int32_t{-1}, int32_t{5}});
    Frame(1.9);
    EXPECT_EQ(Answer(5), "<none>");
    Frame(0.1);
    EXPECT_EQ(Answer(5), R"({"Status":true})");
    // With both ids at -1 nothing more may be heard, so the count stays at the one answer from
    // before, yet the clock still has to come back.
    Call("showInterAds", {std::string("pause"), int32_t{-1}, int32_t{-1}});
    Frame(2);
    EXPECT_EQ(receiver->heard.size(), 1u) << "-1 means nobody is waiting";
    EXPECT_EQ(clock.TimeScale(), 1);
}

TEST_F(DesktopPluginTest, BannerStaysUntilHiddenAndLeavesTheClockAlone) {
    Call("showBannerAds", {std::string()});
    // Showing a banner that is already up and, at the end, hiding one that is already gone both
    // have to pass without effect.
    Call("showBannerAds", {std::string()});
    // A minute is far longer than either full-screen advert lasts, so the banner does not end by a
    // timer.
    Frame(60);
    EXPECT_TRUE(plugin->Presenter().IsShowing(AdKind::Banner));
    EXPECT_EQ(clock.TimeScale(), 1);
    Call("hideBannerAds");
    EXPECT_FALSE(plugin->Presenter().IsShowing(AdKind::Banner));
    Call("hideBannerAds");
}

TEST_F(DesktopPluginTest, VideoReadinessCanBeSwitchedOffInSettings) {
    Settings::Override("desktopPlugin", R"({"videoReady":false})");
    EXPECT_FALSE(std::get<bool>(Call("isVideoAdsReady", {std::string()}, NativeReturn::Bool)));
}

TEST_F(DesktopPluginTest, TheClockRunsAgainIfThePluginGoesAwayDuringAnAdvert) {
    Call("showVideoAds", {std::string(), int32_t{1}, int32_t{2}});
    // Destroying the plug-in has to release the clock, otherwise the scale would stay at 0 with
    // nothing left to restore it.
    plugin.reset();
    EXPECT_EQ(clock.TimeScale(), 1);
}

TEST_F(DesktopPluginTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    std::string id = std::get<std::string>(Call("getDeviceID", {}, NativeReturn::String));
    // The pattern is a random (version 4) UUID in lower case: the third group starts with 4 and
    // the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    // The second plug-in holds nothing in memory from the first, so the same id can only come from
    // device.json.
    Make();
    EXPECT_EQ(std::get<std::string>(Call("getDeviceID", {}, NativeReturn::String)), id);
    EXPECT_EQ(JObject::OptParse(data.ReadFile("device.json"))["deviceId"]->OptString(""), id);
}

TEST_F(DesktopPluginTest, LeaderboardKeepsTheBestDistinctScoresAcrossRuns) {
    testsupport::ScopedUnixNow now(1700000000);
    Call("initLeaderboard");
    Call("reportLeaderboard", {std::string("score"), std::string("120")});
    // The same score again must not add a second entry.
    Call("reportLeaderboard", {std::string("score"), std::string("120")});
    now.Set(1700000100);
    Call("reportLeaderboard", {std::string("score"), std::string("300")});
    // A score with trailing letters, an empty one and zero are all dropped, so none of them
    // appears in the list below.
    Call("reportLeaderboard", {std::string("score"), std::string("12x")});
    Call("reportLeaderboard", {std::string("score"), std::string("")});
    Call("reportLeaderboard", {std::string("score"), std::string("0")});
    // The restart makes the list come from the file, highest score first, each with the time it
    // was reported.
    Make();
    Call("showLeaderboard", {std::string("score")});
    EXPECT_EQ(shownBoard, "score");
    EXPECT_EQ(shownEntries, (std::vector<LeaderboardEntry>{{300, 1700000100}, {120, 1700000000}}));
    // Scores from 1000 to 20000 overflow the list. What remains runs from 20000 down to 11000,
    // which is ten entries, and the earlier 300 and 120 are pushed out.
    for (int s = 1; s <= 20; ++s) Call("reportLeaderboard", {std::string("score"), std::to_string(s * 1000)});
    Call("showLeaderboard", {std::string("score")});
    ASSERT_EQ(shownEntries.size(), LocalLeaderboard::kMaxEntries);
    EXPECT_EQ(shownEntries.front().score, 20000);
    EXPECT_EQ(shownEntries.back().score, 11000);
}

TEST_F(DesktopPluginTest, AnUnreadableLeaderboardIsKeptAsideNotOverwritten) {
    eng::LogCapture log;
    // The broken file is in place before the leaderboard is first used, so the report below is
    // what runs into it.
    data.WriteFile("leaderboard.json", "{not json");
    Call("reportLeaderboard", {std::string("score"), std::string("5")});
    EXPECT_TRUE(log.Contains("is not JSON; kept as"));
    bool kept = false;
    // rfind with position 0 tests for a prefix, since only the start of the kept file's name is
    // fixed.
    for (const auto& name : data.Entries()) kept |= name.rfind("leaderboard.json.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
    // The new score is saved in a fresh file under its board's name, so a damaged file does not
    // stop later reports.
    EXPECT_EQ(JToken::OptParse(data.ReadFile("leaderboard.json"))["score"][0]["score"]->OptInt(0), 5);
}

TEST_F(DesktopPluginTest, NotificationScheduleIsKeptInTheDataFolder) {
    // Times are milliseconds and exceed 32 bits, hence int64_t. The second notification lies
    // 86,400,000 ms, one day, after the first.
    Call("localNotification",
         {std::string("Come back"), std::string("Rows are waiting"), int64_t{1700000000000}, true});
    Call("localNotification", {std::string("Two"), std::string("m"), int64_t{1700086400000}, false});
    auto schedule = JToken::OptParse(data.ReadFile("notifications.json"));
    ASSERT_TRUE(schedule && schedule->IsArray());
    ASSERT_EQ(schedule->Count(), 2);
    EXPECT_EQ(schedule[0]->ToString(),
              R"({"title":"Come back","message":"Rows are waiting","time":1700000000000,"repeatDay":true})");
    Call("cleanNotification");
    // Cleaning leaves a file with an empty array instead of removing it.
    EXPECT_EQ(JToken::OptParse(data.ReadFile("notifications.json"))->Count(), 0);

    // Every start clears the schedule: one already clear is not replaced (and synced) again.
    struct stat before {
    }, after{};
    // A file that is replaced by a new one gets another inode number, so equal numbers before and
    // after show that the second clean left the file in place.
    ASSERT_EQ(stat((data / "notifications.json").c_str(), &before), 0);
    Call("cleanNotification");
    ASSERT_EQ(stat((data / "notifications.json").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(DesktopPluginTest, ShareSavesACopyOfTheCardImage) {
    // Fixes the time that goes into the file name: 1700000000 is 22:13:20 UTC, which gives the
    // 221320 part.
    testsupport::ScopedUnixNow now(1700000000);
    data.WriteFile("ScreenShot.png", "PNG bytes");
    Call("share", {std::string(), (data / "ScreenShot.png").string(), std::string()});
    // A second share within the same second gets "-2" instead of overwriting the first. It is
    // listed first because '-' sorts before '.'.
    Call("share", {std::string(), (data / "ScreenShot.png").string(), std::string()});
    EXPECT_EQ(data.Entries("Shared"),
              (std::vector<std::string>{"share-20231114-221320-2.png", "share-20231114-221320.png"}));
    EXPECT_EQ(data.ReadFile("Shared/share-20231114-221320.png"), "PNG bytes");
    eng::LogCapture log;
    Call("share", {std::string(), (data / "missing.png").string(), std::string()});
    EXPECT_TRUE(log.Contains("not readable"));
}

TEST_F(DesktopPluginTest, ReviewWebPagesAndQuitGoThroughTheirSeams) {
    // The call takes no address, so the review page comes from the plug-in's side, while
    // openWebView passes on the one it is given. Both go through openBrowser, in call order.
    Call("review");
    Call("openWebView", {std::string("https://gaprush.example/feedback")});
    Call("quit");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://gaprush.example/review",
                                                "https://gaprush.example/feedback"}));
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopPluginTest, WhatTheDesktopCannotDoIsLoggedOnceAndAnsweredWithDefaults) {
    eng::LogCapture log;
    Call("vibrator", {int32_t{1}, int32_t{2}});
    Call("vibrator", {int32_t{1}, int32_t{2}});
    Call("login", {std::string("{}"), int32_t{9}});
    Call("connectSNS", {std::string("x"), int32_t{10}});
    // An unknown method still returns a value of the kind asked for, false or an empty string, so
    // a caller's std::get does not throw.
    EXPECT_EQ(std::get<bool>(Call("noSuchMethod", {}, NativeReturn::Bool)), false);
    EXPECT_EQ(std::get<std::string>(Call("noSuchText", {}, NativeReturn::String)), "");
    int vibratorLines = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching lines: two calls, one
    // line.
    for (const auto& line : log.Lines())
        vibratorLines += line.find("vibrator is not available") != std::string::npos;
    EXPECT_EQ(vibratorLines, 1);
    plugin->Poll();
    EXPECT_EQ(Answer(9), R"({"Status":false})") << "a login that cannot happen still answers";
    EXPECT_EQ(Answer(10), R"({"Status":false})");
}

}  // namespace
