// The real menu scene in a headless window on a fresh save: the sign-in dialog that opens by itself,
// the same dialog after signing, the main menu, the lucky wheel at rest and turning, and the multiplier
// upgrade. Each is written as a PNG per language (test-shots/ in the build folder) for people to look
// at, and checked loosely: the dialog panels are where the layouts put them and draw no missing-sprite
// magenta.
#include <gtest/gtest.h>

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
#include "engine/screen/Screen.h"
#include "engine/ui/UISelectable.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "platform/native/desktop/HeadlessAdPresenter.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/LuckyTurnUpgradeDialog.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/daily/ScreenAds.h"
#include "ui/menu/MainBoard.h"

namespace {

using namespace GameClient;

bool Magenta(eng::Color c) {
    return c.r > 220 && c.g < 40 && c.b > 220;
}

// Missing sprites inside the rectangle (window pixels).
int MagentaIn(const eng::Image& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) count += Magenta(image.At(x, y));
    return count;
}

using testsupport::PressButton;

class DailyScreenshotTest : public testing::TestWithParam<const char*> {
  protected:
    DailyScreenshotTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
        RegisterDailyScreens();
    }
    ~DailyScreenshotTest() override {
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        NativeModule::ResetShared();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }
    std::optional<eng::Image> Capture(const std::string& name) {
        return testsupport::CaptureShot(*app, *host, name + "-" + lang + ".png");
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app->Step(*host));
    }

    std::string lang = GetParam();
    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
    std::unique_ptr<eng::App> app;
    std::unique_ptr<GameApp::GameHost> host;
};

TEST_P(DailyScreenshotTest, SignInMainMenuAndWheel) {
    KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);
    eng::AppOptions options = testsupport::HeadlessOptions(0);
    options.dt = 1.0 / 30;
    app = std::make_unique<eng::App>(options);
    GameApp::WirePlugin(std::make_unique<DesktopPlugin>(
        GameApp::DesktopSeams(*app, std::make_unique<GameClient::HeadlessAdPresenter>())));
    host = std::make_unique<GameApp::GameHost>(*app, &KaloUI::BuildMenuScene);
    GameApp::WireServices(*app, *host);
    ScreenAds::showVideo = [](auto finish, std::string_view, auto, auto) { finish(); };  // watched at once
    host->Start();
    Run(60);

    // A fresh save: the sign-in dialog is up over the main menu. 540 x 960 window: the panel covers the
    // middle, the dim backdrop the corners.
    ASSERT_NE(MainBoard::Ins(), nullptr);
    ASSERT_NE(DailySignDialog::Ins(), nullptr);
    auto frame = Capture("daily-sign");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaIn(*frame, 40, 160, 500, 800), 0);
    ASSERT_TRUE(PressButton(DailySignDialog::Ins()->GetNode(), "Content/Panel/Buttons/SignBtn"));
    Run(12);
    frame = Capture("daily-signed");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaIn(*frame, 40, 160, 500, 800), 0);

    ASSERT_TRUE(PressButton(DailySignDialog::Ins()->GetNode(), "Content/Panel/CloseBtn"));
    Run(30);
    ASSERT_NE(MainBoard::Ins(), nullptr);
    frame = Capture("main-board");
    ASSERT_TRUE(frame);
    // Everything above the bottom bar is drawn from the atlas (the skin pictures come with the skins).
    EXPECT_EQ(MagentaIn(*frame, 0, 0, 540, 770), 0);

    ASSERT_TRUE(PressButton(MainBoard::Ins()->GetNode(), "LeftContent/LuckyTurnBtn"));
    Run(30);
    ASSERT_NE(LuckyTurnDialog::Ins(), nullptr);
    frame = Capture("lucky-turn");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaIn(*frame, 40, 100, 500, 860), 0);

    ASSERT_TRUE(PressButton(LuckyTurnDialog::Ins()->GetNode(), "Content/Panel/SpinBtn"));
    Run(40);
    EXPECT_TRUE(LuckyTurnDialog::Ins()->isStarted);
    ASSERT_TRUE(Capture("lucky-turn-spinning"));
    Run(100);
    EXPECT_FALSE(LuckyTurnDialog::Ins()->IsBusy());

    ASSERT_TRUE(PressButton(LuckyTurnDialog::Ins()->GetNode(), "Content/Panel/UpgradeBtn"));
    Run(30);
    ASSERT_NE(LuckyTurnUpgradeDialog::Ins(), nullptr);
    frame = Capture("lucky-upgrade");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaIn(*frame, 60, 250, 480, 710), 0);
    app->RequestQuit();
    host.reset();
}

INSTANTIATE_TEST_SUITE_P(Languages, DailyScreenshotTest, testing::Values("zh", "zht", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
