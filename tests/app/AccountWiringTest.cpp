// The app's wiring of the account screens and the redeem-code board, on a real menu stack: the two
// redeem-code buttons, the login module's RVPass login, the account service's tips, and web pages shown
// as QR codes on TV boxes.
#include <gtest/gtest.h>

#include "app/AppWiring.h"
#include "client/Settings.h"
#include "engine/ui/UIText.h"
#include "localization/LocalizedUtil.h"
#include "platform/ads/AdUtility.h"
#include "platform/login/LoginModule.h"
#include "platform/login/QRCodeDialog.h"
#include "platform/login/RVPassLogin.h"
#include "platform/native/NativeModule.h"
#include "support/QrPictureMatch.h"
#include "support/ShopSettingsFixture.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/daily/ScreenAds.h"
#include "ui/menu/MainBoard.h"
#include "ui/settings/SettingBoard.h"

namespace {

using testsupport::ShowsCodeOf;

using GameClient::MainBoard;
using GameClient::RVPassLogin;
using KaloPlugin::Data::Json::JObjectPtr;

// TopGroup() is compared with this whole list, names and order alike, so an extra screen in the
// group fails the test just as a missing board does.
const std::vector<std::string> kRedeemGroup = {"UI/AlphaBlack", "UI/ExchangeCodeBoard"};

class AccountWiringTest : public testsupport::ShopSettingsFixture {
  protected:
    // The base fixture is already built when the menus are wired, and it is destroyed only after
    // the resets below have run.
    AccountWiringTest() { GameApp::WireMenus(); }
    ~AccountWiringTest() override {
        // These three are static state that outlives a test, so they are put back here. A
        // destructor also runs when an ASSERT has left the test body early.
        RVPassLogin::ResetForTest();
        GameClient::NativeModule::ResetShared();
        GameClient::Settings::Override(RVPassLogin::kUserCenterBaseSetting, "");
    }
    // Gives the live configuration by reference, so a test's change is what the game code reads
    // from then on.
    GameClient::ClientConfig& Config() { return progress.Client().Config; }
};

TEST_F(AccountWiringTest, BothRedeemButtonsOpenTheBoard) {
    Config().SupportCDKey = true;
    GameClient::SettingBoard::Show();
    Frame(0.05);
    ASSERT_TRUE(Click("SettingBoard", "Content/CodeBtn"));
    Frame(0.05);
    EXPECT_EQ(TopGroup(), kRedeemGroup);
    // The first Back closes the redeem board and the second the settings board under it. The empty
    // stack then proves that nothing else was opened and gives the second way in a clean start.
    PressBack();
    PressBack();
    ASSERT_EQ(GroupCount(), 0u);

    MainBoard::openScreen(MainBoard::kExchangeCode);
    Frame(0.05);
    EXPECT_EQ(TopGroup(), kRedeemGroup);
    PressBack();
    // Every other screen still opens the way it did.
    MainBoard::openScreen(MainBoard::kSettings);
    Frame(0.05);
    EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/SettingBoard"}));
}

TEST_F(AccountWiringTest, TheLoginModuleOpensTheLoginScreenWhoseTipsFloat) {
    Config().UseZuno = true;
    Config().ZunoAppID = "rvpass-app";
    GameClient::LoginModule login;
    int calls = 0;
    // Starts as a real object, so the check for null at the end passes only if the callback has
    // overwritten it.
    JObjectPtr result = KaloPlugin::Data::Json::JObject::New();
    login.Login(false, [&](const JObjectPtr& r) {
        ++calls;
        result = r;
    });
    Frame(0.05);
    EXPECT_EQ(TopGroup(), std::vector<std::string>{"UI/RVPass"});
    EXPECT_EQ(RVPassLogin::AppID(), "rvpass-app");
    ASSERT_TRUE(Click("RVPass", "Content/LoginPanel/LoginButton"));
    EXPECT_EQ(Tip(), KaloPlugin::Localization::LocalizedUtil::T("UI_RVPASSUI_DOLOGIN"));
    // Leaving the screen without logging in is also an answer: the callback runs exactly once,
    // with a null result. The counter would show a second call as 2.
    PressBack();
    EXPECT_EQ(GroupCount(), 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

TEST_F(AccountWiringTest, OnTvBoxesWebPagesBecomeQrCodes) {
    Config().TVMode = true;
    // Must come before the table below, because UserCenterURL() is called while the table is being
    // built.
    GameClient::Settings::Override(RVPassLogin::kUserCenterBaseSetting, "https://user.gaprush.example");
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string url;
    };
    // Declared before the cases, since the second one keeps a reference to it.
    GameClient::NativeModule native;
    const Case cases[] = {
        {"user centre", [] { RVPassLogin::OpenUserCenter(); }, RVPassLogin::UserCenterURL()},
        {"web page", [&] { native.OpenNativeView("https://gaprush.example/help"); },
         "https://gaprush.example/help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Frame(0.05);
        // Stops the test here if the dialog is not on top, because the next line uses the screen
        // without a null check.
        ASSERT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBg", "UI/QRCodeDialog"}));
        auto* dialog = Screen("QRCodeDialog")->GetBehaviour<GameClient::QRCodeDialog>();
        EXPECT_TRUE(ShowsCodeOf(*dialog->imgQRCode, c.url));
        PressBack();
        EXPECT_EQ(GroupCount(), 0u);
    }
}

}  // namespace
