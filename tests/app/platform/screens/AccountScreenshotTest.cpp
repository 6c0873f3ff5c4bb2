// The login screen's three panels, the QR-code dialog and the redeem-code board over the real main menu
// in a headless window, one PNG per screen and language in test-shots/ of the build folder for people to
// look at, each checked loosely: the dialog's cream panel is where the layout puts it, nothing is drawn
// in the magenta of a missing sprite, the password box shows marks and never the stored password, and
// the QR codes on screen read back (with zbarimg, where it is installed) as the address they carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "client/Settings.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/fs/Paths.h"
#include "engine/render/Image.h"
#include "engine/ui/UIText.h"
#include "platform/login/QRCodeDialog.h"
#include "platform/login/RVPassLogin.h"
#include "platform/login/RVPassUI.h"
#include "platform/native/NativeModule.h"
#include "platform/redeem/ExchangeCodeBoard.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"

namespace {

using GameClient::RVPassLogin;
using GameClient::RVPassUI;

// The .example ending is reserved, so no real service stands behind this address; it only has to
// appear in the QR code of the password reset.
constexpr const char* kAccountBase = "https://account.gaprush.example";
// Nine characters long, so the password box must show nine marks.
constexpr const char* kStoredPassword = "me@home12";

using testsupport::Brightness;
using testsupport::MagentaPixels;

// Looks through the last group of the top page and returns the first item that carries a T. Gives
// nullptr when there is no menu, no page, no group or no such item, so callers must check. The
// pointer is borrowed and should not be kept once the screen has been closed.
template <class T>
T* TopScreen() {
    KaloUI::UIPage* page = KaloUI::ModMenu::Ins() ? KaloUI::ModMenu::Ins()->TopPage() : nullptr;
    if (!page || page->Groups.empty()) return nullptr;
    for (const KaloUI::UIItem& item : page->Groups.back()->Items)
        if (item.Instance)
            if (T* screen = item.Instance->GetBehaviour<T>()) return screen;
    return nullptr;
}

// One screen to photograph: `show` opens it over the main menu, and the test closes it again after
// the checks.
struct Shot {
    const char* name;
    std::function<void()> show;
    // A point (in the 540 x 960 shot) that lies on the dialog's light panel.
    int panelX, panelY;
    // The address the QR code on screen carries ("" when the screen shows none).
    std::string qrText;
};

class AccountScreenshotTest : public testing::TestWithParam<const char*> {
  protected:
    // The asset folders, the credential store and the account address are shared by the whole
    // process. The old folders are saved before they are replaced, and the destructor puts them
    // back for the tests that follow.
    AccountScreenshotTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
        setenv("GAPRUSH_CREDENTIAL_STORE", "file", 1);
        credentials = eng::CredentialStore::Open(data.Path());
        RVPassLogin::ResetForTest();
        RVPassLogin::SetCredentialStore(credentials.get());
        GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, kAccountBase);
    }
    ~AccountScreenshotTest() override {
        // The client goes first and is flushed, before the native module, login state and assets
        // it was started with are reset.
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        GameClient::NativeModule::ResetShared();
        // RVPassLogin was given a bare pointer to the credential store, so it is reset here, while
        // the `credentials` member is still alive.
        RVPassLogin::ResetForTest();
        GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, "");
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
    std::unique_ptr<eng::CredentialStore> credentials;
};

TEST_P(AccountScreenshotTest, EachScreenOverTheMainMenu) {
    const std::string lang = GetParam();
    // Written before the host starts, so that the menu is built in this language.
    KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);
    // Stored credentials give the login box a real password to hide.
    RVPassLogin::SetUsername("player_01");
    RVPassLogin::SetPassword(kStoredPassword);

    eng::AppOptions options = testsupport::HeadlessOptions(0);
    // A fixed step makes the frame counts below fixed times: 60 steps are 2 s, 30 steps are 1 s
    // and 3 steps are 0.1 s.
    options.dt = 1.0 / 30;
    eng::App app(options);
    GameApp::GameHost host(app, &KaloUI::BuildMenuScene);
    GameApp::WireGame(app, host);
    host.Start();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.Step(host));
    GameClient::Client* client = GameClient::Client::Ins();
    ASSERT_TRUE(client);
    // Both switches are set after the start-up frames and before the first screen opens.
    client->Config.SupportQRCode = true;
    client->Config.TVMode = true;

    const std::string resetPage = std::string(kAccountBase) + RVPassLogin::kResetPasswordPath;
    // The data parameter is percent-encoded JSON (%7B is an opening brace, %22 a quote). The code
    // read back must match it with the escapes unchanged.
    const std::string userCentre =
        "https://user.gaprush.example/user/"
        "my.html?data=%7B%22appid%22%3A%22rvpass-app%22%2C%22device%22%3A%22"
        "5f0c1e2d%22%2C%22openid%22%3A%22o_81%22%2C%22token%22%3A%22t_4a1b%22%7D";
    // The register and password panels are reached by opening the login screen first and then
    // switching the instance found on top.
    const Shot shots[] = {
        {"rvpass-login", [] { RVPassUI::Show("rvpass-app", {}); }, 90, 640, ""},
        {"rvpass-register",
         [] {
             RVPassUI::Show("rvpass-app", {});
             if (RVPassUI* screen = TopScreen<RVPassUI>()) screen->ShowRegister();
         },
         90, 640, ""},
        {"rvpass-findpassword",
         [] {
             RVPassUI::Show("rvpass-app", {});
             if (RVPassUI* screen = TopScreen<RVPassUI>()) screen->DoFindPassword();
         },
         90, 640, resetPage},
        {"qrcode", [&] { GameClient::QRCodeDialog::Show(userCentre); }, 100, 640, userCentre},
        {"redeem",
         [] {
             GameClient::ExchangeCodeBoard::Show();
             if (auto* board = GameClient::ExchangeCodeBoard::Ins())
                 board->inputField->SetText("SPRING-2024");
         },
         90, 560, ""},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        shot.show();
        // One second of frames lets the screen open and settle before it is photographed.
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));
        // The QR-code dialog and the redeem board are other types, so TopScreen gives nullptr for
        // them and the password check is skipped.
        if (RVPassUI* screen = TopScreen<RVPassUI>()) {
            // Reads the text child that the box draws, not the value it holds.
            auto* marks = screen->loginPassword->GetNode().Find("Text")->GetBehaviour<eng::UIText>();
            EXPECT_EQ(marks->Text(), std::string(std::strlen(kStoredPassword), '*'));
        }
        const std::string name = std::string(shot.name) + "-" + lang + ".png";
        const auto file = testsupport::ShotPath(name);
        // The same name leads to the file above, so the QR reader opens the picture captured here.
        const auto frame = testsupport::CaptureShot(app, host, name);
        ASSERT_TRUE(frame);
        EXPECT_GT(Brightness(frame->At(shot.panelX, shot.panelY)), 200) << "the cream panel";
        EXPECT_EQ(MagentaPixels(*frame), 0) << "a sprite or layout is missing";
        if (!shot.qrText.empty()) {
            // An empty result, as when the reader is not installed, skips the comparison and does
            // not fail the test.
            if (auto read = testsupport::ReadQrCode(file)) {
                EXPECT_EQ(*read, shot.qrText);
            }
        }
        // Each screen is closed and given a few frames to go, so the next one opens over the bare
        // main menu again.
        KaloUI::ModMenu::Ins()->Back(true);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Step(host));
    }
    app.RequestQuit();
}

// Five screens in three languages make fifteen pictures; the language also names the test
// instance.
INSTANTIATE_TEST_SUITE_P(Languages, AccountScreenshotTest, testing::Values("zh", "zht", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
