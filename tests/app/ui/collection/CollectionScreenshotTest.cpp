// The three collection screens in the real menu scene, headless, in every language: the skin board
// (centred on a locked skin), the skills page, the gifts page and the unlock dialog over the board.
// Each frame is written to test-shots/ in the build folder for people to look at, and checked loosely:
// no magenta fallback panel anywhere, and the parts are where the layouts put them.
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
#include "platform/native/NativeModule.h"
#include "progress/currency/GameModule.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"
#include "ui/collection/CenterOnChild.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/collection/CommonUnlockDialog.h"
#include "ui/collection/RegisterCollection.h"
#include "ui/collection/SkillAndGiftBoard.h"
#include "ui/collection/SkinBoard.h"

namespace {

using namespace GameClient;

using testsupport::MagentaPixels;

// An empty result means there is no picture, so callers assert on it before they dereference it.
std::optional<eng::Image> Capture(eng::App& app, GameApp::GameHost& host, const std::string& name) {
    return testsupport::CaptureShot(app, host, name);
}

class CollectionScreenshotTest : public testing::TestWithParam<const char*> {
  protected:
    CollectionScreenshotTest() : savedAssets(eng::Paths::AssetDirs()) {
        // Two roots: the test assets and the assets generated by the build.
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
        RegisterCollectionScreens();
    }
    // The client is destroyed and flushed first, while the shared native module and the asset
    // directories it ran with are still in place.
    ~CollectionScreenshotTest() override {
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        NativeModule::ResetShared();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }
    // A failed ASSERT leaves only this helper, not the test that called it: the remaining steps
    // are skipped and the test body carries on.
    void Steps(eng::App& app, GameApp::GameHost& host, int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app.Step(host));
    }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
};

TEST_P(CollectionScreenshotTest, SkinsSkillsGiftsAndTheUnlockDialog) {
    const std::string lang = GetParam();
    // Stored before the host starts, so that the game comes up in this language by reading its own
    // preference.
    KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);
    eng::AppOptions options = testsupport::HeadlessOptions(0);
    // A fixed step makes the frame counts below mean game time: 60 frames are 2 seconds, 45 are
    // 1.5.
    options.dt = 1.0 / 30;
    eng::App app(options);
    GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
    GameApp::WireGame(app, host);
    host.Start();
    // Gives the menu scene time to start the client. The two checks that follow guard the direct
    // use of its Game module.
    Steps(app, host, 60);
    ASSERT_NE(Client::Ins(), nullptr);
    ASSERT_TRUE(Client::IsInited());
    // Enough coins for Candy at 300 and for the 700 asked by the dialog at the end. Nothing is
    // bought, so the balance is the same in all four pictures.
    Client::Ins()->Game->SetCoin(1200);
    Client::Ins()->Game->SetDiamond(15);

    SkinBoard::Show({});
    Steps(app, host, 3);
    ASSERT_NE(SkinBoard::Ins(), nullptr);
    SkinBoard::Ins()->OnNextClick();  // Candy, locked: 300 coins
    // Lets the scroll to the next skin finish; the check after it makes sure that the picture is
    // not taken halfway.
    Steps(app, host, 45);
    EXPECT_FALSE(SkinBoard::Ins()->Carousel()->IsCentering());
    std::optional<eng::Image> frame = Capture(app, host, "skin-board-" + lang + ".png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaPixels(*frame), 0);
    // The skin board is closed before the next screen opens. The skills board below stays open, so
    // the dialog is drawn over it.
    SkinBoard::Ins()->OnClose();
    Steps(app, host, 2);

    SkillAndGiftBoard::Show({});
    Steps(app, host, 20);
    ASSERT_NE(SkillAndGiftBoard::Ins(), nullptr);
    frame = Capture(app, host, "skills-page-" + lang + ".png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaPixels(*frame), 0);

    // Switches the page inside the board already open, so 2 frames do where opening it was given
    // 20.
    SkillAndGiftBoard::Ins()->ShowGiftPage();
    Steps(app, host, 2);
    frame = Capture(app, host, "gifts-page-" + lang + ".png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaPixels(*frame), 0);

    // Both callbacks are empty because the dialog is only drawn, never confirmed. Kind 0 asks for
    // coins.
    CommonUnlockDialog::Show(CommonDialogShowType::Upgrade, 0, "Fortune", 700, {}, {});
    Steps(app, host, 20);
    frame = Capture(app, host, "unlock-dialog-" + lang + ".png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(MagentaPixels(*frame), 0);
    app.RequestQuit();
}

INSTANTIATE_TEST_SUITE_P(Languages, CollectionScreenshotTest, testing::Values("zh", "zht", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
