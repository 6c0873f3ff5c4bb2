// The real menu scene in a headless window with the desktop plug-in drawing its adverts over the main
// menu: a rewarded video two seconds in, the banner, an interstitial. Each is written as a PNG per
// language (test-shots/ in the build folder) for people to look at, and checked loosely: the panels,
// the dark backdrop and the strip are where the layouts put them, and the game is stopped beneath a card.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/fs/Paths.h"
#include "engine/render/Image.h"
#include "localization/Localization.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/ads/DrawnAdPresenter.h"

namespace {

using GameClient::AdKind;

using testsupport::Brightness;

// The next frame, also written to test-shots/<name> in the build folder.
std::optional<eng::Image> Capture(eng::App& app, GameApp::GameHost& host, const std::string& name) {
    return testsupport::CaptureShot(app, host, name);
}

class DrawnAdScreenshotTest : public testing::TestWithParam<const char*> {
  protected:
    DrawnAdScreenshotTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
    }
    ~DrawnAdScreenshotTest() override {
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        GameClient::NativeModule::ResetShared();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
};

TEST_P(DrawnAdScreenshotTest, TheCardsOverTheMainMenu) {
    const std::string lang = GetParam();
    KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);

    eng::AppOptions options = testsupport::HeadlessOptions(0);
    options.dt = 1.0 / 30;
    eng::App app(options);
    auto owned = std::make_unique<GameClient::DesktopPlugin>(
        GameApp::DesktopSeams(app, std::make_unique<KaloUI::DrawnAdPresenter>()));
    GameClient::DesktopPlugin* plugin = owned.get();
    GameApp::WirePlugin(std::move(owned));
    {
        GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
        GameApp::WireServices(app, host);
        host.Start();
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.Step(host));
        ASSERT_EQ(KaloPlugin::Localization::Localization::Language(),
                  KaloPlugin::Localization::TryParseLanguage(lang));

        plugin->Call("showVideoAds", {std::string("gaincoin"), -1, -1}, GameClient::NativeReturn::Void);
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.Step(host));
        ASSERT_TRUE(plugin->Presenter().IsShowing(AdKind::RewardedVideo));
        EXPECT_EQ(eng::Clock::Main().TimeScale(), 0);

        std::optional<eng::Image> frame = Capture(app, host, "simulated-video-" + lang + ".png");
        ASSERT_TRUE(frame);
        // 540 x 960: the cream panel fills the middle, the backdrop darkens the top corners.
        EXPECT_GT(Brightness(frame->At(270, 700)), 200) << "panel below the picture";
        EXPECT_LT(Brightness(frame->At(10, 10)), 40) << "backdrop";
        EXPECT_LT(Brightness(frame->At(530, 950)), 40) << "backdrop";

        plugin->Presenter().Close(AdKind::RewardedVideo);
        plugin->Call("showBannerAds", {std::string("")}, GameClient::NativeReturn::Void);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(app.Step(host));
        EXPECT_EQ(eng::Clock::Main().TimeScale(), 1);
        frame = Capture(app, host, "simulated-banner-" + lang + ".png");
        ASSERT_TRUE(frame);
        EXPECT_LT(Brightness(frame->At(270, 900)), 80) << "the strip's night blue at the bottom";

        plugin->Call("hideBannerAds", {}, GameClient::NativeReturn::Void);
        plugin->Call("showInterAds", {std::string("pause"), -1, -1}, GameClient::NativeReturn::Void);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));
        frame = Capture(app, host, "simulated-interstitial-" + lang + ".png");
        ASSERT_TRUE(frame);
        EXPECT_GT(Brightness(frame->At(270, 660)), 200) << "panel below the picture";
        app.RequestQuit();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DrawnAdScreenshotTest, testing::Values("zh", "zht", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
