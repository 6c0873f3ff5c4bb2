// The shop, exchange, settings, language and rules screens over the real main menu in a headless window,
// one PNG per screen and language in test-shots/ of the build folder for people to look at, each checked
// loosely: the dialog's cream panel is where the layout puts it and nothing is drawn in the magenta of a
// missing sprite.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "progress/currency/GameModule.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/RuleBoard.h"
#include "ui/settings/SettingBoard.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/RegisterShopSettings.h"
#include "ui/shop/ShopDialog.h"

namespace {

using testsupport::Brightness;
using testsupport::MagentaPixels;

// One row of the table below. The name serves as the failure trace and as the first half of the
// picture's file name.
struct Screen {
    const char* name;
    std::function<void()> show;
    // A point (in the 540 x 960 shot) that lies on the screen's light panel.
    int panelX, panelY;
};

class ShopSettingsScreenshotTest : public testing::TestWithParam<const char*> {
  protected:
    // The old asset folders are saved in the initialiser list because the body replaces them. The
    // scratch data folder is a member too, so it is in place before the screens are registered.
    ShopSettingsScreenshotTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
        GameClient::RegisterShopAndSettingsScreens();
    }
    // The app and the host are locals of the test body and are already gone here, while the
    // scratch data folder, a member, still exists. The client is destroyed and flushed before the
    // shared native module is reset, and the asset folders and localization are put back for later
    // tests.
    ~ShopSettingsScreenshotTest() override {
        // There is no client if the test stopped before one was created.
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        GameClient::NativeModule::ResetShared();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
};

TEST_P(ShopSettingsScreenshotTest, EachScreenOverTheMainMenu) {
    const std::string lang = GetParam();
    // The language is stored before the app and the host exist, so that start-up already finds it
    // in the preferences.
    KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);

    eng::AppOptions options = testsupport::HeadlessOptions(0);
    // With steps of 1/30 second, the 60 steps after the start are two seconds, the 30 before a
    // shot one second and the 3 after closing a tenth.
    options.dt = 1.0 / 30;
    eng::App app(options);
    GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
    GameApp::WireGame(app, host);
    host.Start();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.Step(host));
    GameClient::Client* client = GameClient::Client::Ins();
    ASSERT_TRUE(client && client->Game);
    // Fixed balances with different digits make the pictures comparable between runs and the two
    // currencies easy to tell apart.
    client->Game->SetCoin(12345);
    client->Game->SetDiamond(678);
    // These are set after the start-up steps so that a config applied during them cannot undo the
    // choice: a native config without SupportReview, for one, turns it back to false.
    client->Config.SupportCDKey = true;
    client->Config.SupportReview = true;

    // The points differ because each layout puts its panel elsewhere. After a layout change a
    // point must still hit bare panel, not a text or a picture, or the brightness check below says
    // nothing about the panel.
    const Screen screens[] = {
        {"shop", [] { GameClient::ShopDialog::Show(true, {}); }, 270, 500},
        {"exchange", [] { GameClient::AddCoinDialog::Show(); }, 100, 300},
        {"settings", [] { GameClient::SettingBoard::Show(); }, 60, 480},
        {"language", [] { GameClient::LanguageBoard::Show(); }, 90, 480},
        {"rules", [] { GameClient::RuleBoard::Show({}); }, 50, 500},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.show();
        // The screen gets a second to settle, so the shot does not show its very first frame.
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));
        // The file name joins screen and language, as in shop-zh.png, so the three language runs
        // do not overwrite each other's pictures.
        const auto frame =
            testsupport::CaptureShot(app, host, std::string(screen.name) + "-" + lang + ".png");
        // This has to stop the test, since the frame is dereferenced in the next checks.
        ASSERT_TRUE(frame);
        EXPECT_GT(Brightness(frame->At(screen.panelX, screen.panelY)), 200) << "the cream panel";
        EXPECT_EQ(MagentaPixels(*frame), 0) << "a sprite or layout is missing";
        // Closing the screen leaves the main menu on top again, which the next screen is meant to
        // be drawn over.
        KaloUI::ModMenu::Ins()->Back(true);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Step(host));
    }
    app.RequestQuit();
}

// The generator names each run after its language, so it ends in /zh instead of /0 and can be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Languages, ShopSettingsScreenshotTest, testing::Values("zh", "zht", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
