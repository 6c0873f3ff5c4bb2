/*
 * Checks the advert helpers, and the module under them, against two kinds of plug-in. With the
 * recording plug-in a test scripts answers, makes a call, runs NativeModule::Poll so that
 * callbacks arrive, and compares calls, tips and handler counts. With DesktopPlugin it steps the
 * main clock and polls, which shows how an advert and the clock's time scale act on each other. A
 * last group turns corner points into the rectangle text sent along with floating adverts.
 * Plug-in, client and clock are process-wide, so a test picks its plug-in first and starts the
 * client after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientModules.h"
#include "app/platform/NativeFixture.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "localization/LocalizedDict.h"
#include "platform/ads/AdUtility.h"
#include "platform/ads/AdsModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "support/DesktopTestSeams.h"

namespace {

using namespace GameClient;
using KaloPlugin::Localization::LocalizedDict;
using platform_test::NativeFixture;

class AdsTest : public NativeFixture {
  protected:
    void SetUp() override {
        NativeFixture::SetUp();
        // Fixed texts for the two tips let a test tell from the recorded string which one was
        // shown.
        LocalizedDict::Instance().Set("U_ADNOTREADY", "no video now");
        LocalizedDict::Instance().Set("U_ADNOTCOMPLETE", "watch it all");
        AdUtility::showTip = [this](const std::string& text) { tips.push_back(text); };
    }
    void TearDown() override {
        LocalizedDict::Instance().UnLoad();
        NativeFixture::TearDown();
    }
    // Swaps the recording plug-in for the desktop one on the process clock (before the client starts).
    DesktopPlugin& UseDesktopPlugin() {
        auto desktop = std::make_unique<DesktopPlugin>(testsupport::DesktopTestSeams());
        // The reference is taken before the move, because afterwards the unique_ptr is empty and
        // the native module holds the object.
        DesktopPlugin& ref = *desktop;
        NativeModule::SetPlugin(std::move(desktop));
        // The recording plug-in is no longer the installed one, so the fixture's pointer is
        // cleared rather than left naming it.
        plugin = nullptr;
        return ref;
    }
    // The order counts: registerModules is set before Init uses it, Update runs the first frame,
    // and Poll lets plug-in callbacks in before IsInited is asked.
    void StartDesktopClient() {
        GameClient::Client::registerModules = GameApp::RegisterGameModules;
        Client& client = Client::Create();
        client.Init({});
        client.Update();
        NativeModule::Poll();
        ASSERT_TRUE(Client::IsInited());
    }
    // The clock moves before the poll, so a time scale changed by a callback takes effect from the
    // next frame on.
    static void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            eng::Clock::Main().Advance(dt);
            NativeModule::Poll();
        }
    }

    std::vector<std::string> tips;
};

TEST_F(AdsTest, StartUpGoesOnBeforeThePluginIsAskedToStartItsAdverts) {
    std::vector<std::string> order;
    // The handler runs inside the plug-in call, so the shared list shows that the continuation
    // came first and start-up does not wait for the adverts.
    plugin->On("initAds", [&](const testsupport::RecordedCall&) {
        order.push_back("initAds");
        return NativeValue{};
    });
    NativeModule native;
    native.Init({});
    AdsModule ads;
    ads.Init([&] { order.push_back("continued"); });
    EXPECT_EQ(order, (std::vector<std::string>{"continued", "initAds"}));
}

TEST_F(AdsTest, VideoHelperTestsReadinessWithTheEmptyPlacementAndRewardsOnlyACompleteView) {
    struct Case {
        const char* finish;
        bool rewarded;
    };
    // Only a Status that reads as true earns the reward. The text "true" counts like the boolean,
    // while a missing Status and an answer that is not JSON count as an unfinished view.
    for (const Case& c :
         {Case{R"({"Status":true})", true}, Case{R"({"Status":false})", false}, Case{R"({})", false},
          Case{"not json", false}, Case{R"({"Status":"true"})", true}}) {
        SCOPED_TRACE(c.finish);
        // A new plug-in and client per case keep the calls and scripted answers of the previous
        // case out of the checks.
        FreshPlugin();
        Client& client = StartClient();
        plugin->Returns("isVideoAdsReady", true);
        // The number is the callback's position among the call's arguments: 0 is the placement, 1
        // the start handler and 2 the finish handler, which gets the case's text.
        plugin->AnswersCallback("showVideoAds", 1, "{}");
        plugin->AnswersCallback("showVideoAds", 2, c.finish);
        int started = 0, rewarded = 0, notReady = 0;
        tips.clear();
        AdUtility::Ads_ShowVideo([&] { ++rewarded; }, "gaincoin", [&] { ++started; }, [&] { ++notReady; });
        EXPECT_EQ(plugin->Last("isVideoAdsReady")->Text(0), "");
        EXPECT_EQ(plugin->Last("showVideoAds")->Text(0), "gaincoin");
        NativeModule::Poll();
        EXPECT_EQ(started, 1);
        EXPECT_EQ(rewarded, c.rewarded ? 1 : 0);
        EXPECT_EQ(notReady, 0);
        // An unfinished view shows its tip but leaves the not-ready action alone, which belongs to
        // a video that could not start.
        EXPECT_EQ(tips, c.rewarded ? std::vector<std::string>{} : std::vector<std::string>{"watch it all"});
        client.Destroy();
        Client::FlushDestroyed();
    }
}

TEST_F(AdsTest, VideoHelperWithoutAReadyVideoShowsTheTipThenRunsTheNotReadyAction) {
    StartClient();
    plugin->Returns("isVideoAdsReady", false);
    int notReady = 0, rewarded = 0;
    // The first call passes a not-ready action and the second leaves it out. Both show the tip, so
    // two tips stand against one notReady.
    AdUtility::Ads_ShowVideo([&] { ++rewarded; }, "", {}, [&] { ++notReady; });
    AdUtility::Ads_ShowVideo([&] { ++rewarded; });
    EXPECT_EQ(tips, (std::vector<std::string>{"no video now", "no video now"}));
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(plugin->Count("showVideoAds"), 0u);
}

TEST_F(AdsTest, InterstitialAndBannerHelpersForwardWithTheirPlacements) {
    StartClient();
    plugin->AnswersCallback("showInterAds", 1, "{}");
    plugin->AnswersCallback("showInterAds", 2, "{}");
    std::vector<std::string> seen;
    AdUtility::ShowInter(
        "pause", [&] { seen.push_back("start"); }, [&] { seen.push_back("finish"); });
    // This call has no handlers although the plug-in answers it too, so seen must hold just the
    // first call's two entries.
    AdUtility::ShowInter();
    NativeModule::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(plugin->Last("showInterAds")->Text(0), "");
    AdUtility::Ads_ShowBanner();
    AdUtility::Ads_HideBanner();
    EXPECT_EQ(plugin->Last("showBannerAds")->Text(0), "");
    EXPECT_EQ(plugin->Count("hideBannerAds"), 1u);
    EXPECT_TRUE(tips.empty());
}

// With no client the helpers finish the matter themselves and at once, as no Poll runs here. A
// caller that resumes its game in one of these handlers would otherwise stay stopped.
TEST_F(AdsTest, HelpersWithoutAClientDoNotLeaveCallersWaiting) {
    int finished = 0, notReady = 0;
    AdUtility::ShowInter("pause", {}, [&] { ++finished; });
    AdUtility::Ads_ShowVideo([] {}, "", {}, [&] { ++notReady; });
    AdUtility::Ads_ShowBanner();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(plugin->Calls().size(), 0u);
}

TEST_F(AdsTest, OnTheDesktopTheGameClockStandsStillForTheWholeVideo) {
    UseDesktopPlugin();
    StartDesktopClient();
    auto& clock = eng::Clock::Main();
    int rewarded = 0;
    AdUtility::Ads_ShowVideo([&] { ++rewarded; });
    const double gameTimeAtStart = clock.Time();
    // 299 frames come to about 4.98 s; the 300th completes the 5 s and ends the video.
    Frames(299, 1.0 / 60);
    EXPECT_EQ(clock.TimeScale(), 0);
    EXPECT_EQ(rewarded, 0);
    Frames(1, 1.0 / 60);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(clock.TimeScale(), 1);
    // Frame 300 still advanced the clock at scale 0 and the scale came back only afterwards, so
    // the times are exactly equal.
    EXPECT_EQ(clock.Time(), gameTimeAtStart) << "no game time passed under the advert";
    Frames(1, 1.0 / 60);
    EXPECT_GT(clock.Time(), gameTimeAtStart);
}

TEST_F(AdsTest, OnTheDesktopACallerThatStopsAndRestartsTheClockGetsItsOwnScaleBack) {
    DesktopPlugin& desktop = UseDesktopPlugin();
    StartDesktopClient();
    auto& clock = eng::Clock::Main();
    std::vector<std::string> seen;
    // The revive board's way: time scale 0 when the video starts, 1 in every case when it ends.
    Client::Ins()->Ads->ShowVideo(
        "resurrence",
        [&](const JObjectPtr&) {
            clock.SetTimeScale(0);
            seen.push_back("start");
        },
        [&](const JObjectPtr& result) {
            seen.push_back(result["Status"]->OptBool(false) ? "watched" : "skipped");
            clock.SetTimeScale(1);
        });
    // One second is well short of the video's 5 s, so the close below makes this a skipped view.
    Frames(60, 1.0 / 60);
    desktop.Presenter().Close(AdKind::RewardedVideo);
    // Close does not run the finish handler itself; that waits for the next Poll.
    EXPECT_EQ(seen, std::vector<std::string>{"start"});
    NativeModule::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "skipped"}));
    EXPECT_EQ(clock.TimeScale(), 1);

    // The pause button's interstitial, shown while the game already stands at 0: it stays at 0 until
    // the caller's own finish handler sets it.
    clock.SetTimeScale(0.25f);
    bool finished = false;
    AdUtility::ShowInter("pause", {}, [&] { finished = true; });
    Frames(120, 1.0 / 60);
    EXPECT_TRUE(finished);
    EXPECT_EQ(clock.TimeScale(), 0.25f);
}

TEST_F(AdsTest, OnTheDesktopTheBannerComesAndGoes) {
    DesktopPlugin& desktop = UseDesktopPlugin();
    StartDesktopClient();
    AdUtility::Ads_ShowBanner();
    EXPECT_TRUE(desktop.Presenter().IsShowing(AdKind::Banner));
    AdUtility::Ads_HideBanner();
    EXPECT_FALSE(desktop.Presenter().IsShowing(AdKind::Banner));
}

struct FixedCamera final : IAdCamera {
    // Screen pixels are world units times 2; the viewport is 800 x 400 pixels.
    AdPoint WorldToScreenPoint(AdPoint w) const override { return {w.x * 2, w.y * 2, w.z}; }
    AdPoint ScreenToViewportPoint(AdPoint s) const override { return {s.x / 800, s.y / 400, s.z}; }
};

TEST(AdCornerInfo, RectangleTextIsLeftTopWidthHeightAsFractionsOfTheScreen) {
    const AdScreenSize screen{1080, 1920};
    // Corners run bottom left, top left, top right, bottom right, with y growing upwards, while
    // the text measures top from the upper edge. For lowerHalf that gives left 270/1080 = 0.25,
    // top 1 - 960/1920 = 0.5, width 540/1080 = 0.5 and height 960/1920 = 0.5.
    const AdRectCorners whole{{{0, 0, 0}, {0, 1920, 0}, {1080, 1920, 0}, {1080, 0, 0}}};
    EXPECT_EQ(AdsModule::GetCornerInfo(whole, nullptr, screen), "0|0|1|1");
    const AdRectCorners lowerHalf{{{270, 0, 0}, {270, 960, 0}, {810, 960, 0}, {810, 0, 0}}};
    EXPECT_EQ(AdsModule::GetCornerInfo(lowerHalf, nullptr, screen), "0.25|0.5|0.5|0.5");
    // Very small fractions come out in exponent form: 1/100000 is written 1E-05, and the top is 1
    // - 0.00001 = 0.99999.
    const AdRectCorners sliver{{{1, 0, 0}, {1, 1, 0}, {3, 1, 0}, {3, 0, 0}}};
    EXPECT_EQ(AdsModule::GetCornerInfo(sliver, nullptr, {100000, 100000}), "1E-05|0.99999|2E-05|1E-05");
    FixedCamera camera;
    // With a camera the corners go through both conversions and the screen size plays no part:
    // left is 100 * 2 / 800 = 0.25, and the upper edge is 180 * 2 / 400 = 0.9, so top is 0.1.
    const AdRectCorners box{{{100, 20, 0}, {100, 180, 0}, {300, 180, 0}, {300, 20, 0}}};
    EXPECT_EQ(AdsModule::GetCornerInfo(box, &camera, screen), "0.25|0.1|0.5|0.8");
}

TEST_F(AdsTest, NativeAndFloatingAdvertsNeedARectangle) {
    eng::LogCapture log;
    StartClient();
    AdsModule::screenSize = [] { return AdScreenSize{100, 200}; };
    AdsModule& ads = *Client::Ins()->Ads;
    ads.ShowNative(nullptr, nullptr);
    ads.ShowFloat(nullptr, nullptr, "x");
    EXPECT_TRUE(log.Contains("[AdModule]:ShowNative Rect is NULL"));
    EXPECT_TRUE(log.Contains("[AdModule]:ShowFloat Rect is NULL"));
    EXPECT_EQ(plugin->Count("showNativeAds") + plugin->Count("showFloatAds"), 0u);
    // On the 100 x 200 screen set above, the top edge at y 100 gives 1 - 100/200 = 0.5.
    const AdRectCorners rect{{{0, 0, 0}, {0, 100, 0}, {50, 100, 0}, {50, 0, 0}}};
    ads.ShowFloat(&rect, nullptr, "corner");
    EXPECT_EQ(plugin->Last("showFloatAds")->Text(0), "corner");
    EXPECT_EQ(plugin->Last("showFloatAds")->Text(1), "0|0.5|0.5|0.5");
}

}  // namespace
