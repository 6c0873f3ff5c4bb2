/*
 * Works the RVPass account screen by clicks and typed text against the fixture's server, and
 * checks the visible panel, the tip and what the caller hears. Open passes the screen a callback
 * that writes into a Heard: a login or registration that succeeds reports an object and closes the
 * screen, closing by hand reports null, and a failed form check or a refusal reports nothing and
 * leaves the screen up. Answers arrive while frames run, so the tests wait with RunUntil before
 * they look. The last test covers the separate dialog that shows an address as a QR code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AccountScreenFixture.h"
#include "engine/browser/Browser.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UIText.h"
#include "localization/LocalizedUtil.h"
#include "platform/login/QRCodeDialog.h"
#include "platform/login/RVPassUI.h"
#include "support/QrPictureMatch.h"

namespace {

using testsupport::ShowsCodeOf;

using GameClient::RVPassLogin;
using GameClient::RVPassUI;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Localization::LocalizedUtil;

constexpr const char* kAppId = "rvpass-app";
const std::vector<std::string> kScreenGroup = {"UI/RVPass"};

// A file that cannot be opened gives an empty string, in which no secret would ever be found, so
// the caller must also check that the text holds something.
std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What the caller of the login screen heard. Shared with the callback: a screen still open when the
// test ends reports none while the fixture's world goes, after the test's own variables.
struct Heard {
    struct Record {
        int calls = 0;
        // Null both before any report and after a screen was closed without a login; calls tells
        // the two apart.
        JObjectPtr result;
    };
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // Both references point into the record, so record must stay declared above them to be
    // initialised first. A copied Heard shares the same record.
    int& calls = record->calls;
    JObjectPtr& result = record->result;
    RVPassLogin::LoginCallback Catch() {
        // Copies the shared pointer instead of capturing this, so a late report writes into a
        // record that still exists after the Heard is gone.
        return [record = record](const JObjectPtr& r) {
            ++record->calls;
            record->result = r;
        };
    }
};

class RVPassUITest : public account_test::AccountScreenFixture {
  protected:
    RVPassUI& Open(Heard& heard) {
        RVPassUI::Show(kAppId, heard.Catch());
        Frame(0.05);
        eng::Node* node = Screen("RVPass");
        EXPECT_NE(node, nullptr);
        return *node->GetBehaviour<RVPassUI>();
    }
    bool Shown(const std::string& path) const { return ActiveAt("RVPass", "Content/" + path); }
    // What a box draws: its text, or the marks that stand for a password.
    static std::string Drawn(eng::UIInputField& field) {
        // Reads the label below the box, because the field's own Text() returns the real password.
        // For the stored "me@home12", Text() gives those nine characters and this gives nine
        // asterisks.
        return field.GetNode().Find("Text")->GetBehaviour<eng::UIText>()->Text();
    }
    void Fill(eng::UIInputField& field, std::string_view text) {
        // The login boxes open filled with stored values, so they are emptied before typing.
        field.SetText("");
        Type(field, text);
    }
    void RegisterOnServer(const std::string& name, const std::string& password) {
        Heard reg;
        // The screen sets the app id when it is shown; this helper registers without the screen
        // and has to set it first.
        RVPassLogin::SetAppID(kAppId);
        RVPassLogin::Register(name, password, reg.Catch());
        ASSERT_TRUE(RunUntil([&] { return reg.calls > 0; }));
        ASSERT_TRUE(reg.result);
    }
    // Hides the fixture's two-argument Click inside this class, which is why a test that clicks in
    // another dialog names ShopSettingsFixture::Click in full.
    bool Click(const std::string& path) { return ShopSettingsFixture::Click("RVPass", "Content/" + path); }
};

TEST_F(RVPassUITest, OpensOnTheLoginPanelFilledWithWhatIsStored) {
    RVPassLogin::SetUsername("player_01");
    RVPassLogin::SetPassword("me@home12");
    // SupportQRCode decides here only whether the forgotten-password button is shown; the other
    // checks must hold for both values.
    for (bool qrCodes : {false, true}) {
        SCOPED_TRACE(qrCodes);
        progress.Client().Config.SupportQRCode = qrCodes;
        Heard heard;
        RVPassUI& screen = Open(heard);
        EXPECT_EQ(TopGroup(), kScreenGroup);
        EXPECT_EQ(RVPassLogin::AppID(), kAppId);
        EXPECT_TRUE(Shown("LoginPanel"));
        EXPECT_FALSE(Shown("RegisterPanel"));
        EXPECT_FALSE(Shown("FindPasswordPanel"));
        EXPECT_EQ(Shown("LoginPanel/FindPasswordBtn"), qrCodes);
        EXPECT_EQ(screen.loginUserName->Text(), "player_01");
        EXPECT_EQ(screen.loginPassword->Text(), "me@home12");
        EXPECT_EQ(Drawn(*screen.loginPassword), "*********");
        EXPECT_EQ(screen.username(), "player_01");
        EXPECT_EQ(screen.password(), "me@home12");
        // Closing does not wipe the stored login: the second pass expects the same name and
        // password to be filled in again.
        PressBack();
        EXPECT_EQ(GroupCount(), 0u);
        EXPECT_EQ(heard.calls, 1);
        EXPECT_FALSE(heard.result);
    }
}

TEST_F(RVPassUITest, TheFormChecksShowTheirTipsAndSendNothing) {
    struct Case {
        bool registering;
        const char *user, *password, *check;
        const char* tip;
    };
    // "playr" fails by its five letters and "play-er01" by its hyphen; "secret!1" fails by the
    // exclamation mark and the next password by its 17 letters. Rows with one password box empty
    // differ in the two boxes as well, so they also fix the order of the checks: "secret1" against
    // an empty repeat gives DOREGISTER, not the mismatch tip DOREGISTER_3.
    const Case cases[] = {
        {false, "", "secret1", "", "UI_RVPASSUI_DOLOGIN"},
        {false, "player_01", "", "", "UI_RVPASSUI_DOLOGIN_1"},
        {true, "", "secret1", "secret1", "UI_RVPASSUI_DOLOGIN"},
        {true, "player_01", "", "secret1", "UI_RVPASSUI_DOLOGIN_1"},
        {true, "player_01", "secret1", "", "UI_RVPASSUI_DOREGISTER"},
        {true, "playr", "secret1", "secret1", "UI_RVPASSUI_DOREGISTER_1"},
        {true, "play-er01", "secret1", "secret1", "UI_RVPASSUI_DOREGISTER_1"},
        {true, "player_01", "secret!1", "secret!1", "UI_RVPASSUI_DOREGISTER_2"},
        {true, "player_01", "abcdefghijklmnopq", "abcdefghijklmnopq", "UI_RVPASSUI_DOREGISTER_2"},
        {true, "player_01", "secret1", "secret2", "UI_RVPASSUI_DOREGISTER_3"},
    };
    Heard heard;
    RVPassUI& screen = Open(heard);
    const size_t requestsBefore = server.LogLines().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.password + " / " + c.check);
        ClearTip();
        if (c.registering) {
            ASSERT_TRUE(Click("LoginPanel/RegisterButton"));
            Fill(*screen.registerUserName, c.user);
            Fill(*screen.registerPassword, c.password);
            Fill(*screen.registerCheck, c.check);
            ASSERT_TRUE(Click("RegisterPanel/RegisterButton"));
            EXPECT_TRUE(Shown("RegisterPanel"));
            // Goes back to the login panel, from which the next row starts whichever form it uses.
            ASSERT_TRUE(Click("RegisterPanel/BackButton"));
        } else {
            Fill(*screen.loginUserName, c.user);
            Fill(*screen.loginPassword, c.password);
            ASSERT_TRUE(Click("LoginPanel/LoginButton"));
        }
        EXPECT_EQ(Tip(), LocalizedUtil::T(c.tip));
        EXPECT_TRUE(Shown("LoginPanel"));
    }
    // Gives a request sent by mistake time to show, either as still pending or as a new line in
    // the server's log.
    Frames(4, 0.05);
    EXPECT_EQ(GameClient::HttpManager::PendingCount(), 0u);
    EXPECT_EQ(server.LogLines().size(), requestsBefore);
    EXPECT_EQ(heard.calls, 0);
}

TEST_F(RVPassUITest, RegisteringThenLoggingInReportOnceCloseAndKeepThePasswordSecret) {
    // Long and odd enough not to occur by chance in the files searched below, and made of
    // characters the register form accepts.
    const std::string password = "Qz@9[pass]";
    // Switched on before the first request, so there is a log to search. The checks for
    // "Username=player_07" show that it was really written; without them the search for secrets
    // could pass on an empty log.
    progress.Client().Config.Log = true;
    eng::LogCapture capture;

    Heard registered;
    RVPassUI& screen = Open(registered);
    ASSERT_TRUE(Click("LoginPanel/RegisterButton"));
    EXPECT_TRUE(Shown("RegisterPanel"));
    EXPECT_FALSE(Shown("LoginPanel"));
    Type(*screen.registerUserName, "player_07");
    Type(*screen.registerPassword, password);
    Type(*screen.registerCheck, password);
    EXPECT_EQ(Drawn(*screen.registerPassword), std::string(password.size(), '*'));
    EXPECT_EQ(Drawn(*screen.registerCheck), std::string(password.size(), '*'));
    ASSERT_TRUE(Click("RegisterPanel/RegisterButton"));
    ASSERT_TRUE(RunUntil([&] { return registered.calls > 0; }));
    Frames(3, 0.05);
    EXPECT_EQ(registered.calls, 1);
    ASSERT_TRUE(registered.result);
    EXPECT_EQ(registered.result["type"]->OptString(), "zuno");
    EXPECT_EQ(registered.result["appid"]->OptString(), kAppId);
    EXPECT_FALSE(registered.result["openid"]->OptString().empty());
    EXPECT_EQ(GroupCount(), 0u);
    EXPECT_EQ(RVPassLogin::Username(), "player_07");

    // The next time the stored name is filled in; the password is typed.
    Heard loggedIn;
    RVPassUI& again = Open(loggedIn);
    EXPECT_EQ(again.loginUserName->Text(), "player_07");
    Fill(*again.loginPassword, password);
    ASSERT_TRUE(Click("LoginPanel/LoginButton"));
    ASSERT_TRUE(RunUntil([&] { return loggedIn.calls > 0; }));
    ASSERT_TRUE(loggedIn.result);
    EXPECT_EQ(GroupCount(), 0u);
    EXPECT_TRUE(capture.Contains("Username=player_07"));

    // Writes the preferences out first, so prefs.json holds what the two logins stored when it is
    // read.
    ASSERT_TRUE(eng::Preferences::Main().Flush());
    const std::string prefs = ReadText(progress.Data() / "prefs.json");
    const std::string logFile = ReadText(progress.Data() / "log.txt");
    EXPECT_FALSE(prefs.empty());
    EXPECT_NE(logFile.find("Username=player_07"), std::string::npos);
    for (const std::string& secret : {password, RVPassLogin::Token()}) {
        // find() reports an empty string as present in every text, so an empty token would fail
        // the searches below for the wrong reason.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(prefs.find(secret), std::string::npos);
        EXPECT_EQ(logFile.find(secret), std::string::npos);
        for (const auto& line : capture.Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(RVPassUITest, ARefusedLoginShowsTheServersWordsAndTheScreenStaysForAnotherTry) {
    RegisterOnServer("player_01", "me@home1");
    Heard heard;
    RVPassUI& screen = Open(heard);
    // Only the password is typed: the name box is already filled with the name stored by the
    // registration.
    Fill(*screen.loginPassword, "wrong_pw1");
    ASSERT_TRUE(Click("LoginPanel/LoginButton"));
    // A refusal makes no callback, so the tip is the only sign that the answer has come.
    ASSERT_TRUE(RunUntil([&] { return Tip() == "用户名或密码错误"; }));
    EXPECT_EQ(heard.calls, 0);
    EXPECT_EQ(TopGroup(), kScreenGroup);

    // The account service down: the network tip, and still the screen.
    GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, "");
    ASSERT_TRUE(Click("LoginPanel/QuickLoginButton"));
    ASSERT_TRUE(
        RunUntil([&] { return Tip() == LocalizedUtil::T("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1"); }));
    EXPECT_EQ(heard.calls, 0);
    EXPECT_EQ(TopGroup(), kScreenGroup);

    // With the address restored, the same open screen logs in, which shows that neither failure
    // left it stuck.
    GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, server.BaseUrl());
    ASSERT_TRUE(Click("LoginPanel/QuickLoginButton"));
    ASSERT_TRUE(RunUntil([&] { return heard.calls > 0; }));
    ASSERT_TRUE(heard.result);
    EXPECT_EQ(GroupCount(), 0u);
}

TEST_F(RVPassUITest, TheCloseButtonAndBackReportNoneOnce) {
    for (bool useBack : {false, true}) {
        SCOPED_TRACE(useBack);
        Heard heard;
        Open(heard);
        if (useBack) {
            PressBack();
        } else {
            ASSERT_TRUE(Click("CloseBtn"));
        }
        Frames(2, 0.05);
        EXPECT_EQ(GroupCount(), 0u);
        // A screen destroyed while open also reports null, so the count of one shows that closing
        // is not followed by a second report.
        EXPECT_EQ(heard.calls, 1);
        EXPECT_FALSE(heard.result);
    }
}

TEST_F(RVPassUITest, ForgottenPasswordIsAQrCodeOnTvBoxesAndTheBrowserElsewhere) {
    std::vector<std::string> opened;
    // Takes the place of the real browser: it keeps the last argument, the address, and answers
    // true as if the launch had worked.
    eng::Browser::System().SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    progress.Client().Config.SupportQRCode = true;
    const std::string resetPage = RVPassLogin::FindPassword();
    ASSERT_EQ(resetPage, server.BaseUrl() + RVPassLogin::kResetPasswordPath);

    Heard heard;
    RVPassUI& screen = Open(heard);
    ASSERT_TRUE(Click("LoginPanel/FindPasswordBtn"));
    // Outside TV mode the button hands the address to the launcher and the panel does not change.
    EXPECT_TRUE(Shown("LoginPanel"));
    ASSERT_TRUE(Click("LoginPanel/RegisterButton"));
    ASSERT_TRUE(Click("RegisterPanel/UserAgreementBtn"));
    EXPECT_EQ(opened, (std::vector<std::string>{resetPage, RVPassLogin::UserAgreement()}));
    ASSERT_TRUE(Click("RegisterPanel/BackButton"));

    // Only TVMode changes between the two presses of this button, so it alone turns the browser
    // launch into a QR panel.
    progress.Client().Config.TVMode = true;
    ASSERT_TRUE(Click("LoginPanel/FindPasswordBtn"));
    EXPECT_TRUE(Shown("FindPasswordPanel"));
    EXPECT_FALSE(Shown("LoginPanel"));
    EXPECT_FALSE(Shown("RegisterPanel"));
    EXPECT_TRUE(ShowsCodeOf(*screen.qrCode, resetPage));
    ASSERT_TRUE(Click("FindPasswordPanel/BackButton"));
    EXPECT_TRUE(Shown("LoginPanel"));
    // Still the two addresses from before: in TV mode the browser must not be opened as well.
    EXPECT_EQ(opened.size(), 2u);
    // The launcher refers to the local vector, so it is taken out before that vector goes.
    eng::Browser::System().SetLauncher(nullptr);
}

TEST_F(RVPassUITest, WhateverIsTypedNeverBreaksTheScreen) {
    // Far beyond the boxes' limits, with broken UTF-8, control characters and a NUL byte.
    std::string junk(20000, 'x');
    // The final \xe4\xbd is the first two bytes of a three-byte character, so the text also ends
    // in the middle of one.
    junk += std::string("\xff\xfe\x80\x01\x1b", 5) + std::string(1, '\0') + "名字\xe4\xbd";
    Heard heard;
    RVPassUI& screen = Open(heard);
    // The register boxes are filled while their panel is hidden; they are reached through the
    // screen's fields, not by clicks.
    for (auto* field : {screen.loginUserName.Get(), screen.loginPassword.Get(), screen.registerUserName.Get(),
                        screen.registerPassword.Get(), screen.registerCheck.Get()}) {
        field->SetText(junk);
        Type(*field, junk);
        EXPECT_LE(eng::Utf8Length(field->Text()), static_cast<size_t>(field->CharacterLimit()));
    }
    ClearTip();
    ASSERT_TRUE(Click("LoginPanel/RegisterButton"));
    // All three register boxes hold junk, and the tip is the one for a bad name, so the name is
    // judged before the passwords.
    ASSERT_TRUE(Click("RegisterPanel/RegisterButton"));
    EXPECT_EQ(Tip(), LocalizedUtil::T("UI_RVPASSUI_DOREGISTER_1"));
    ASSERT_TRUE(Click("RegisterPanel/BackButton"));
    // A name the service does not know is its refusal, not a crash.
    ASSERT_TRUE(Click("LoginPanel/LoginButton"));
    // The register form's tip is still up, so the wait ends when any other text replaces it and
    // does not depend on the service's wording.
    ASSERT_TRUE(RunUntil([&] { return Tip() != LocalizedUtil::T("UI_RVPASSUI_DOREGISTER_1"); }));
    EXPECT_EQ(heard.calls, 0);
    EXPECT_EQ(TopGroup(), kScreenGroup);
}

TEST_F(RVPassUITest, TheQrCodeDialogShowsTheAddressAndCloses) {
    // The percent escapes are part of the address, and the code has to carry them as written, not
    // decoded.
    const std::string url = "https://user.gaprush.example/user/my.html?data=%7B%22appid%22%3A%22a%22%7D";
    for (bool useBack : {false, true}) {
        SCOPED_TRACE(useBack);
        GameClient::QRCodeDialog::Show(url);
        Frame(0.05);
        EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBg", "UI/QRCodeDialog"}));
        auto* dialog = Screen("QRCodeDialog")->GetBehaviour<GameClient::QRCodeDialog>();
        ASSERT_TRUE(dialog->imgQRCode);
        EXPECT_TRUE(ShowsCodeOf(*dialog->imgQRCode, url));
        if (useBack) {
            PressBack();
        } else {
            ASSERT_TRUE(ShopSettingsFixture::Click("QRCodeDialog", "Content/CloseBtn"));
        }
        Frames(2, 0.05);
        EXPECT_EQ(GroupCount(), 0u);
    }
    // An address too long for any QR symbol opens the dialog without a code.
    GameClient::QRCodeDialog::Show(std::string(5000, 'a'));
    Frame(0.05);
    auto* dialog = Screen("QRCodeDialog")->GetBehaviour<GameClient::QRCodeDialog>();
    // 5000 letters are more than the 2953 bytes the largest QR symbol can hold, so no picture is
    // made and the image keeps its plain white sprite.
    EXPECT_FALSE(dialog->imgQRCode->HasPixels());
    EXPECT_EQ(dialog->imgQRCode->SpriteName(), "UI/white");
    PressBack();
    EXPECT_EQ(GroupCount(), 0u);
}

}  // namespace
