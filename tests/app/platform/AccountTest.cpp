/*
 * Runs the RVPass login, registration and user centre against a reference server on this machine,
 * and against small loopback servers that answer badly. A test starts a request with an Outcome as
 * its callback, pumps frames until the answer is in, then looks at the result, the tips shown, the
 * credential store, the preferences and the log. The login state is static and the server
 * addresses come from settings, so the fixture starts the client and points the settings at its
 * server before a test sends anything. The form checks need no server and run without the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <fstream>
#include <sstream>

#include "ServicesFixture.h"
#include "client/Settings.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "engine/browser/Browser.h"
#include "engine/prefs/Preferences.h"
#include "localization/LocalizedUtil.h"
#include "platform/login/LoginModule.h"
#include "platform/login/RVPassForm.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefServerHarness.h"

using GameClient::RVPassForm;
using GameClient::RVPassLogin;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Localization::LocalizedUtil;
using KaloPlugin::Security::PlayerPrefsAES;

namespace {

// Set in SetUp and expected back in the login result and in the log lines.
constexpr const char* kAppId = "rvpass-app";

// Keeps "the callback ran" apart from what it brought, because a failed login calls back too, with
// a null result.
struct Outcome {
    bool done = false;
    JObjectPtr result;
    RVPassLogin::LoginCallback Catch() {
        // The callback holds this Outcome by address, so the Outcome has to stay alive until the
        // answer has come.
        return [this](const JObjectPtr& r) {
            done = true;
            result = r;
        };
    }
};

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a caller
// searching for something absent must first check that the text isn't empty.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AccountTest : public platform_test::ServicesFixture {
  protected:
    // The base set-up and the client come first, then the settings. Account requests and the user
    // centre both go to the one test server.
    void SetUp() override {
        ServicesFixture::SetUp();
        StartClient();
        GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, server.BaseUrl());
        GameClient::Settings::Override(RVPassLogin::kUserCenterBaseSetting, server.BaseUrl());
        RVPassLogin::SetAppID(kAppId);
    }
    // Pumps frames until the callback has run. A null return can mean a refused request or one
    // that never ended; the second also records a test failure. EXPECT is used because ASSERT
    // can't stand in a function that returns a value.
    JObjectPtr Await(Outcome& outcome) {
        EXPECT_TRUE(Frames([&] { return outcome.done; }));
        return outcome.result;
    }
    // Registers `name` with `password` on the server and forgets the session it gave.
    void RegisterOnServer(const std::string& name, const std::string& password) {
        Outcome reg;
        RVPassLogin::Register(name, password, reg.Catch());
        // A failed ASSERT leaves this helper, not the test that called it. After a success the
        // name and password are also the stored ones, which later tests build on.
        ASSERT_TRUE(Await(reg));
    }

    // Built with the fixture object, so its address is known by the time SetUp runs.
    testsupport::RefServerHarness server;
};

TEST(RVPassChecks, RegistrationChecksInOrder) {
    struct Case {
        const char* user;
        const char* pwd;
        const char* check;
        const char* tip;  // nullptr: accepted
    };
    // Every refused row passes the checks that come before its own, which pins their order: name
    // empty, password empty, repeat empty, name form, password form, repeat differs. The fourth
    // row has a good password and repeat, so its 5-character name alone is at fault. Lengths of 5
    // and 17 fail and 16 passes, for names and passwords alike.
    const Case cases[] = {
        {"", "", "", "UI_RVPASSUI_DOLOGIN"},
        {"player_01", "", "", "UI_RVPASSUI_DOLOGIN_1"},
        {"player_01", "secret1", "", "UI_RVPASSUI_DOREGISTER"},
        {"playr", "secret1", "secret1", "UI_RVPASSUI_DOREGISTER_1"},              // 5 characters
        {"play-er01", "secret1", "secret1", "UI_RVPASSUI_DOREGISTER_1"},          // hyphen
        {"abcdefghijklmnopq", "secret1", "secret1", "UI_RVPASSUI_DOREGISTER_1"},  // 17
        {"player_01", "sec-ret1", "sec-ret1", "UI_RVPASSUI_DOREGISTER_2"},        // hyphen
        {"player_01", "secret!1", "secret!1", "UI_RVPASSUI_DOREGISTER_2"},        // exclamation mark
        {"player_01", "abcdefghijklmnopq", "abcdefghijklmnopq", "UI_RVPASSUI_DOREGISTER_2"},  // 17
        {"player_01", "short", "short", "UI_RVPASSUI_DOREGISTER_2"},                          // 5
        {"player_01", "secret 1", "secret 1", "UI_RVPASSUI_DOREGISTER_2"},                    // space
        {"player_01", "se\xc3\xa9ret1", "se\xc3\xa9ret1", "UI_RVPASSUI_DOREGISTER_2"},        // non-ASCII
        {"player_01", "secret1", "secret2", "UI_RVPASSUI_DOREGISTER_3"},
        {"player_01", "secret1", "secret1", nullptr},  // 9 characters, one underscore
        {"abcdefghijklmnop", "abcdefghijklmnop", "abcdefghijklmnop", nullptr},  // 16 each
        {"player_01", "me@home", "me@home", nullptr},                           // at sign
        {"player_01", "[a\\b]^_=", "[a\\b]^_=", nullptr},                       // the rest of 61..95
        {"player_01", "+.,<>?ab", "+.,<>?ab", nullptr},
    };
    for (const Case& c : cases) {
        auto tip = RVPassForm::CheckRegistration(c.user, c.pwd, c.check);
        // Accepted rows take the other branch because a null tip can't be compared as text.
        // "accepted" stands in for no tip, so that a wrongly accepted row fails with a readable
        // message.
        if (c.tip) {
            EXPECT_EQ(tip.value_or("accepted"), c.tip) << c.user << " / " << c.pwd;
        } else {
            EXPECT_FALSE(tip.has_value()) << c.user << " / " << c.pwd << " -> " << tip.value_or("");
        }
    }
    // The class is exactly letters, digits, + . , < > ? and the codes 61..95.
    for (int code = 1; code < 128; ++code) {
        char ch = static_cast<char>(code);
        // The codes 61 to 95 already hold the capitals and > and ?, so the three parts overlap. At
        // the edges, = (61) and _ (95) are allowed, while ; (59) and the backquote (96) are not.
        bool expected = std::isalnum(code) || std::string_view("+.,<>?").find(ch) != std::string_view::npos ||
                        (code >= 61 && code <= 95);
        // Six copies of one character meet the least length, so the character alone decides the
        // answer.
        EXPECT_EQ(RVPassForm::IsValidPassword(std::string(6, ch)), expected) << "code " << code;
    }
}

TEST_F(AccountTest, VisitorLoginKeepsThePasswordOutOfPrefsAndLogs) {
    GameClient::Client::Ins()->Config.Log = true;
    eng::LogCapture capture;
    Outcome quick;
    int waits = 0;
    // Counts the times the wait display is turned on and leaves out the times it is turned off;
    // one request has to give exactly one.
    RVPassLogin::showWait = [&](bool shown) { waits += shown ? 1 : 0; };
    RVPassLogin::QuickLogin(quick.Catch());
    JObjectPtr result = Await(quick);
    ASSERT_TRUE(result);
    EXPECT_EQ(result["type"]->OptString(), "zuno");
    EXPECT_EQ(result["appid"]->OptString(), kAppId);
    EXPECT_FALSE(result["openid"]->OptString().empty());
    EXPECT_EQ(result["token"]->OptString(), RVPassLogin::Token());
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(
        capture.Contains("[RVPass] QuickLogin: AppID=rvpass-app Device=engine-device-id Version=1000000"));

    std::string username = RVPassLogin::Username();
    std::string password = RVPassLogin::Password();
    ASSERT_TRUE(username.starts_with("v_"));
    ASSERT_EQ(password.size(), 12u);
    EXPECT_EQ(credentials->Get(RVPassLogin::RVPASS_PASSWORD).value_or(""), password);
    // The text search further down would not find an encrypted copy in the preferences, so this
    // key is checked by itself.
    EXPECT_FALSE(PlayerPrefsAES::GetString(RVPassLogin::RVPASS_PASSWORD).has_value());

    // Automatic login with what was stored: a user-name login whose log line carries no password.
    Outcome automatic;
    // Takes the name and password the visitor login has just stored.
    RVPassLogin::AutoLogin(automatic.Catch());
    ASSERT_TRUE(Await(automatic));
    EXPECT_TRUE(
        capture.Contains("[RVPass] Login: AppID=rvpass-app Device=engine-device-id Version=1000000 "
                         "Username=" +
                         username));

    // Writes the preferences out, so that the file read next holds what the logins changed.
    ASSERT_TRUE(eng::Preferences::Main().Flush());
    std::string prefs = ReadText(data / "prefs.json");
    std::string logFile = ReadText(data / "log.txt");
    // An empty file would let the searches below pass without having looked at anything.
    EXPECT_FALSE(prefs.empty());
    EXPECT_FALSE(logFile.empty());
    // The session token is held to the same rule as the password: neither may stand as plain text
    // in the preferences, the log file or the captured lines.
    for (const std::string& secret : {password, RVPassLogin::Token()}) {
        EXPECT_EQ(prefs.find(secret), std::string::npos);
        EXPECT_EQ(logFile.find(secret), std::string::npos);
        for (const auto& line : capture.Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(AccountTest, RegisterThenLoginAndTheServersRefusal) {
    // A visitor account first: its password comes from the server.
    Outcome visitor;
    RVPassLogin::QuickLogin(visitor.Catch());
    ASSERT_TRUE(Await(visitor));
    // There has to be a visitor password here, or the checks after the registration could not tell
    // a replaced password from one that was simply the first.
    const std::string visitorPassword = RVPassLogin::Password();
    ASSERT_FALSE(visitorPassword.empty());

    // The registered name goes with the password typed for it, not with the visitor's.
    RegisterOnServer("player_01", "me@home1");
    EXPECT_EQ(RVPassLogin::Username(), "player_01");
    EXPECT_EQ(RVPassLogin::Password(), "me@home1");
    EXPECT_EQ(credentials->Get(RVPassLogin::RVPASS_PASSWORD), "me@home1");

    Outcome good;
    RVPassLogin::Login("player_01", "me@home1", good.Catch());
    ASSERT_TRUE(Await(good));
    // The tips are still empty after a registration and a login, so the one found after the wrong
    // password below comes from that refusal alone.
    EXPECT_TRUE(tips.empty());
    Outcome automatic;
    RVPassLogin::AutoLogin(automatic.Catch());
    ASSERT_TRUE(Await(automatic));

    Outcome wrong;
    RVPassLogin::Login("player_01", "not-it", wrong.Catch());
    EXPECT_FALSE(Await(wrong));
    EXPECT_EQ(tips, std::vector<std::string>{"用户名或密码错误"});
    EXPECT_EQ(RVPassLogin::Password(), "me@home1");  // a refused password is never kept

    Outcome taken;
    RVPassLogin::Register("player_01", "other12", taken.Catch());
    EXPECT_FALSE(Await(taken));
    // The tip of the refused login is still in the list, so the newest one is looked at.
    EXPECT_EQ(tips.back(), "用户名已被注册");
}

TEST_F(AccountTest, LegacyPasswordMovesIntoTheCredentialStoreOnce) {
    // Puts the password in the encrypted preferences, the old place, while the credential store
    // has none.
    PlayerPrefsAES::SetString(RVPassLogin::RVPASS_PASSWORD, "oldpass1");
    PlayerPrefsAES::SetString(RVPassLogin::RVPASS_USERNAME, "player_01");
    eng::LogCapture capture;
    // The first read finds the old entry and moves it; the second is answered from the credential
    // store. The single log line counted below shows that the move is not repeated.
    EXPECT_EQ(RVPassLogin::Password(), "oldpass1");
    EXPECT_EQ(RVPassLogin::Password(), "oldpass1");
    EXPECT_EQ(credentials->Get(RVPassLogin::RVPASS_PASSWORD).value_or(""), "oldpass1");
    // Preferences keep the entry under the key that StoredKey gives, so the plain name would not
    // do for this check.
    EXPECT_FALSE(eng::Preferences::Main().HasKey(PlayerPrefsAES::StoredKey(RVPassLogin::RVPASS_PASSWORD)));
    int moves = 0;
    for (const auto& line : capture.Lines())
        moves += line.find("moved to the credential store") != std::string::npos;
    EXPECT_EQ(moves, 1);
    // The user name is not part of the move and is still read from the preferences.
    EXPECT_EQ(RVPassLogin::Username(), "player_01");
}

TEST_F(AccountTest, LegacyPasswordNeverOverwritesANewerOne) {
    ASSERT_TRUE(credentials->Set(RVPassLogin::RVPASS_PASSWORD, "newer12"));
    PlayerPrefsAES::SetString(RVPassLogin::RVPASS_PASSWORD, "oldpass1");
    // With both present the credential store wins. The same read also removes the old entry, so it
    // has to come before the check on the key.
    EXPECT_EQ(RVPassLogin::Password(), "newer12");
    EXPECT_FALSE(eng::Preferences::Main().HasKey(PlayerPrefsAES::StoredKey(RVPassLogin::RVPASS_PASSWORD)));
}

TEST_F(AccountTest, AutoLoginWithNothingStoredSendsNothing) {
    Outcome outcome;
    RVPassLogin::AutoLogin(outcome.Catch());
    // The callback has run before AutoLogin returns: no frame is pumped here. Its null result
    // means no login, and no request is left waiting.
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(GameClient::HttpManager::PendingCount(), 0u);
}

TEST_F(AccountTest, StoredUserNameSwitchesTheAccountStartToRVPass) {
    // Leaves player_01 as the stored user name, which is what makes Init choose RVPass below.
    RegisterOnServer("player_01", "me@home1");
    ASSERT_TRUE(credentials->Set(RVPassLogin::RVPASS_PASSWORD, "me@home1"));
    auto& client = *GameClient::Client::Ins();
    // Starts with RVPass off. Init turns it on by itself because a user name is stored, and logs
    // in without asking the platform plug-in, whose login count stays 0.
    client.Config.UseZuno = false;
    client.Config.ZunoAppID = kAppId;
    bool ready = false;
    client.Login->Init([&] { ready = true; });
    ASSERT_TRUE(Frames([&] { return ready; }));
    EXPECT_TRUE(client.Config.UseZuno);
    ASSERT_TRUE(client.Login->LoginData);
    EXPECT_EQ(client.Login->LoginData["type"]->OptString(), "zuno");
    EXPECT_EQ(plugin->Count("login"), 0u);
}

TEST_F(AccountTest, PlatformLoginWhenRVPassIsOff) {
    plugin->AnswersCallback("login", 1, R"({"openid":"p1"})");
    JObjectPtr answer;
    GameClient::Client::Ins()->Login->Login(true, [&](const JObjectPtr& a) { answer = a; });
    // The answer comes in a later frame; a pointer that is no longer null marks its arrival.
    ASSERT_TRUE(Frames([&] { return static_cast<bool>(answer); }));
    EXPECT_EQ(answer["openid"]->OptString(), "p1");
    // Without a recorded call the next line would have nothing to read its argument from.
    ASSERT_TRUE(plugin->Last("login"));
    // The true given to Login reaches the plug-in as autoVisitor in the JSON text of its first
    // argument.
    EXPECT_NE(plugin->Last("login")->Text(0).find("\"autoVisitor\":true"), std::string::npos);
}

TEST_F(AccountTest, LoginFormReportsOneResult) {
    int calls = 0;
    JObjectPtr got;
    int closes = 0;
    {
        // This form lives in a block of its own, so that calls is checked after its destructor has
        // run too: two OnClose calls and the destruction together report one result.
        RVPassForm form(
            kAppId,
            [&](const JObjectPtr& r) {
                ++calls;
                got = r;
            },
            [&] { ++closes; });
        EXPECT_EQ(form.Panel(), RVPassForm::PanelKind::Login);
        // Empty fields and a name with a hyphen are answered by the form itself with a tip. No
        // request goes out and the form stays open for another try.
        form.DoLogin("", "x");
        form.DoLogin("player_01", "");
        EXPECT_EQ(tips, (std::vector<std::string>{LocalizedUtil::T("UI_RVPASSUI_DOLOGIN"),
                                                  LocalizedUtil::T("UI_RVPASSUI_DOLOGIN_1")}));
        form.DoRegister("player-01", "secret1", "secret1");
        EXPECT_EQ(tips.back(), LocalizedUtil::T("UI_RVPASSUI_DOREGISTER_1"));
        EXPECT_EQ(GameClient::HttpManager::PendingCount(), 0u);
        form.OnClose();
        form.OnClose();
    }
    EXPECT_EQ(calls, 1);
    // A form closed by hand reports a null result and doesn't call the close callback.
    EXPECT_FALSE(got);
    EXPECT_EQ(closes, 0);

    // A successful request ends the form with the result and closes the screen, once.
    calls = 0;
    RVPassForm form(
        kAppId,
        [&](const JObjectPtr& r) {
            ++calls;
            got = r;
        },
        [&] { ++closes; });
    form.DoQuickLogin();
    ASSERT_TRUE(Frames([&] { return calls > 0; }));
    // Closing after the success must not report a second result over the first.
    form.OnClose();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(closes, 1);
}

TEST_F(AccountTest, UserCenterAddressIsEscapedAndTvModeShowsQrCodes) {
    RegisterOnServer("player_01", "me@home1");
    std::vector<std::string> opened;
    // Takes the place of the real browser start. The address is the last argument, and true
    // reports a successful launch.
    eng::Browser::System().SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    std::vector<std::string> qr;
    RVPassLogin::showQrCode = [&](const std::string& url) { qr.push_back(url); };

    std::string url = RVPassLogin::UserCenterURL();
    std::string prefix = server.BaseUrl() + "/user/my.html?data=";
    ASSERT_TRUE(url.starts_with(prefix));
    std::string query = url.substr(prefix.size());
    // None of the marks that JSON or a query string uses may stand unescaped. A quote becomes %22
    // and a colon %3A, so "redirect":false reads %22redirect%22%3Afalse.
    EXPECT_EQ(query.find_first_of("{}\":,&= "), std::string::npos) << query;
    EXPECT_NE(query.find("%22redirect%22%3Afalse"), std::string::npos);

    // The server reads the escaped object back and knows the session.
    eng::HttpResponse page;
    bool done = false;
    auto handle = eng::Net::Main().Send(eng::HttpRequest::Get(url), [&](const eng::HttpResponse& r) {
        page = r;
        done = true;
    });
    ASSERT_TRUE(Frames([&] { return done; }));
    EXPECT_EQ(page.status, 200);
    // The name on the page shows that the session in the address was accepted, which a 200 alone
    // would not.
    EXPECT_NE(page.body.find("player_01"), std::string::npos);

    GameClient::Client::Ins()->Config.TVMode = false;
    // The same call goes to the browser with TV mode off and to the QR code hook with it on. Each
    // list below therefore holds the address once.
    RVPassLogin::OpenUserCenter();
    GameClient::Client::Ins()->Config.TVMode = true;
    RVPassLogin::OpenUserCenter();
    RVPassForm form(kAppId, {}, {});
    // In TV mode the form offers the reset page as its own QR text. It uses neither the browser
    // nor showQrCode, so both lists stay at one entry.
    form.DoFindPassword();
    EXPECT_EQ(opened, std::vector<std::string>{url});
    EXPECT_EQ(qr, std::vector<std::string>{url});
    EXPECT_EQ(form.Panel(), RVPassForm::PanelKind::FindPassword);
    EXPECT_EQ(form.FindPasswordQrText(), server.BaseUrl() + "/ucenter/user/reset_password.html");
    // The launcher refers to the local list of opened addresses, which ends with this test, so it
    // must not stay set.
    eng::Browser::System().SetLauncher(nullptr);
}

// A server that answers the account paths badly, one way per path.
class BadAccountServer {
  public:
    // The first part of a path names the way it fails. A test sets Base("html") as the account
    // address and the login adds the rest, /ucenter/user/login_with_visitor.
    BadAccountServer()
        : server_([](httplib::Server& s, testsupport::LoopbackHttpServer& self) {
              s.set_keep_alive_timeout(1);  // the first request too may come a moment after its connection
              s.Post("/slow/ucenter/user/login_with_visitor",
                     [&self](const httplib::Request&, httplib::Response& res) {
                         // Five seconds is far beyond the 200 and 300 ms the tests allow, so the
                         // request times out before the answer, in itself well formed, is sent.
                         self.Hold(std::chrono::milliseconds(5000));
                         res.set_content(R"({"code":0,"data":{}})", "application/json");
                     });
              s.Post("/html/ucenter/user/login_with_visitor",
                     [](const httplib::Request&, httplib::Response& res) {
                         // The status says success but the body isn't JSON, as when a network's
                         // sign-in page answers instead of the server.
                         res.set_content("<html>captive portal</html>", "text/html");
                     });
              s.Post("/status/ucenter/user/login_with_visitor",
                     [](const httplib::Request&, httplib::Response& res) {
                         // The body alone would pass for a good login, so the case shows that the
                         // status counts too.
                         res.status = 503;
                         res.set_content(R"({"code":0,"data":{"token":"t"}})", "application/json");
                     });
              s.Post("/shape/ucenter/user/login_with_visitor",
                     [](const httplib::Request&, httplib::Response& res) {
                         // Valid JSON in which the code, the message and the data all have the
                         // wrong type.
                         res.set_content(R"({"code":"zero","msg":["x"],"data":7})", "application/json");
                     });
              s.Post("/nodata/ucenter/user/login_with_visitor",
                     [](const httplib::Request&, httplib::Response& res) {
                         // The code says success, but data is an array where an object belongs.
                         res.set_content(R"({"code":0,"data":[1,2]})", "application/json");
                     });
          }) {}
    std::string Base(const std::string& mode) const { return server_.Url("/" + mode); }

  private:
    testsupport::LoopbackHttpServer server_;
};

TEST_F(AccountTest, FailuresTakeTheirPaths) {
    BadAccountServer bad;
    // Short enough to run the slow case quickly; the servers here are on this machine and answer
    // the other cases at once.
    GameClient::HttpManager::SetTimeoutForTest(300);
    // Two kinds of failure have their own tips: no usable HTTP answer (refused, offline, timed
    // out, status 503) and an answer whose content can't be understood.
    const std::string networkTip = LocalizedUtil::T("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1");
    const std::string answerTip = LocalizedUtil::T("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK");
    struct Case {
        std::string base;
        std::string tip;
        bool result;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()), networkTip, false},
        {"", networkTip, false},  // offline
        {bad.Base("slow"), networkTip, false},
        {bad.Base("status"), networkTip, false},
        {bad.Base("html"), answerTip, false},
        {bad.Base("shape"), answerTip, false},
        // Code 0 without a data object still signs in, with an empty open id and token.
        {bad.Base("nodata"), "", true},
    };
    for (const Case& c : cases) {
        // Tips pile up over the whole test, so they are cleared to compare those of this case
        // alone.
        tips.clear();
        GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, c.base);
        Outcome outcome;
        RVPassLogin::QuickLogin(outcome.Catch());
        ASSERT_TRUE(Frames([&] { return outcome.done; })) << c.base;
        EXPECT_EQ(static_cast<bool>(outcome.result), c.result) << c.base;
        // Compares the whole list, so a failure that shows its tip twice doesn't pass either.
        EXPECT_EQ(tips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip})
            << c.base;
    }
    // Holds after the last case, the login without a data object, which is why that row has to
    // stay at the end.
    EXPECT_EQ(RVPassLogin::OpenID(), "");
}

TEST_F(AccountTest, ARedirectToAnotherHostNeverGetsThePassword) {
    // Counted on the server's thread and read on the test's, hence atomic.
    std::atomic<int> stolen{0};
    testsupport::LoopbackHttpServer elsewhere([&](httplib::Server& s, testsupport::LoopbackHttpServer&) {
        s.set_keep_alive_timeout(1);
        // Takes a POST to whatever path and would grant the login, so a client that followed the
        // redirect would show up in both the counter and the result.
        s.Post(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
            ++stolen;
            res.set_content(R"({"code":0,"data":{"token":"t"}})", "application/json");
        });
    });
    testsupport::LoopbackHttpServer account([&](httplib::Server& s, testsupport::LoopbackHttpServer&) {
        s.set_keep_alive_timeout(1);
        s.Post(RVPassLogin::kLoginPath, [&](const httplib::Request&, httplib::Response& res) {
            // A 307 asks the client to repeat the same method and body at the new address, which
            // would carry the password along. The other codes often turn the POST into a GET.
            res.set_redirect(elsewhere.Url(RVPassLogin::kLoginPath), 307);
        });
    });
    GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, account.Url(""));
    eng::LogCapture capture;
    Outcome outcome;
    // A password unlike any other text here, so that finding it in the log could not be chance.
    RVPassLogin::Login("player_01", "canary-7Qx", outcome.Catch());
    EXPECT_FALSE(Await(outcome));
    EXPECT_EQ(stolen.load(), 0);
    // To the player the redirect is a network failure like the others.
    EXPECT_EQ(tips, std::vector<std::string>{LocalizedUtil::T("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1")});
    EXPECT_FALSE(capture.Contains("canary-7Qx"));
}

TEST_F(AccountTest, TimeOutIsReportedAsTimeOut) {
    BadAccountServer bad;
    GameClient::HttpManager::SetTimeoutForTest(200);
    // A start value that the request doesn't report, so any change, even to an empty string, ends
    // the wait below.
    std::string error = "unset";
    // Goes to HttpManager directly, because RVPassLogin gives the same network tip for a timeout
    // as for other failures.
    GameClient::HttpManager::SimplePost(bad.Base("slow") + RVPassLogin::kQuickLoginPath, {{"appid", "a"}},
                                        [&](const std::string& e, const eng::HttpResponse&) { error = e; });
    ASSERT_TRUE(Frames([&] { return error != "unset"; }));
    EXPECT_EQ(error, "TimeOut");
    // A request that timed out must also leave the pending list.
    EXPECT_EQ(GameClient::HttpManager::PendingCount(), 0u);
}

}  // namespace
