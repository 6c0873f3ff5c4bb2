/*
 * Runs the reference server behind a loopback HTTP client and checks what it answers, what it
 * stores and what it logs. The fixture tests follow one path: commands given to the harness
 * prepare data, form posts or page requests go to the server, and the answer is compared, in some
 * tests together with rows read straight from the harness's database. Several steps build on
 * earlier ones in the same test, such as a code being used up or an ad being claimed, so their
 * order matters. The last two tests run the built executable instead, one through a pipe and one
 * as a forked child that is stopped with a signal.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/crypto/Crypto.h"
#include "server/Secrets.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefServerHarness.h"

using Json = nlohmann::json;
using testsupport::RefServerHarness;

namespace {

// GoogleTest builds a new fixture object for each test, so each one gets its own harness and
// client, and nothing is carried from one test to the next through these members.
class ReferenceServerTest : public testing::Test {
  protected:
    // Must stay declared before the client: members are initialised in declaration order, and the
    // client's initialiser asks the harness for its port.
    RefServerHarness harness;
    httplib::Client http{"127.0.0.1", harness.Port()};

    // A form POST; the answer body parsed (null when it is not JSON).
    Json PostForm(const std::string& path, const httplib::Params& form, int* status = nullptr) {
        // A failed transfer records a test failure and returns null, leaving status untouched. The
        // last argument of the parse call turns exceptions off, so a body that is not JSON comes
        // back as a discarded value instead of ending the test with a throw.
        auto res = http.Post(path, form);
        EXPECT_TRUE(res) << path;
        if (!res) return nullptr;
        if (status) *status = res->status;
        return Json::parse(res->body, nullptr, false);
    }
    // Wraps a call in the two-field envelope that /api takes: A names the action and P holds the
    // parameters as JSON text, not as nested form fields.
    Json Api(const std::string& action, const std::string& p) {
        return PostForm("/api", {{"A", action}, {"P", p}});
    }
    // Binary mode keeps the bytes as they are on disk, which matters because the result is
    // searched for secrets in files that need not be text.
    std::string FileText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ReferenceServerTest, EnvelopeRefusesMalformedRequestsWithAnError) {
    // Balanced brackets, so this is valid JSON. Inside {"x":...} it nests 101 levels deep, and the
    // refusal expected for it is due to the depth, not to a syntax error.
    std::string deep = std::string(100, '[') + std::string(100, ']');
    struct Case {
        httplib::Params form;
        const char* error;
    } cases[] = {
        {{{"P", "{}"}}, "Missing action"},
        {{{"A", "Client.Report"}, {"P", "not json"}}, "Bad parameters"},
        {{{"A", "Client.Report"}, {"P", "[1,2]"}}, "Bad parameters"},
        {{{"A", "Client.Report"}, {"P", "{\"x\":" + deep + "}"}}, "Bad parameters"},
        {{{"A", "Client.Report"}, {"P", "{\"logs\":{}}"}}, "Bad parameters: logs"},
        {{{"A", "Client.Alive"}, {"P", "{\"sessionId\":5}"}}, "Bad parameters: sessionId"},
        {{{"A", "No.Such"}, {"P", "{}"}}, "Unknown action"},
    };
    // Every refusal keeps HTTP status 200 and reports the fault only in E. P must be absent, so a
    // client can tell success from failure by which key is present.
    for (const auto& c : cases) {
        int status = 0;
        Json answer = PostForm("/api", c.form, &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(answer.value("E", ""), c.error) << answer.dump();
        EXPECT_FALSE(answer.contains("P"));
    }
    // A body that is not a form carries no action.
    auto res = http.Post("/api", "{\"A\":\"Client.Report\"}", "application/json");
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body).value("E", ""), "Missing action");
}

TEST_F(ReferenceServerTest, BodiesOverTheLimitAreRefused) {
    // 2 shifted left by 20 is 2,097,152 bytes, before the "A=" prefix is added.
    std::string huge(2u << 20, 'a');
    for (const char* path :
         {"/api", "/ucenter/user/login_with_username", "/api/Adv/get_adv", "/api/update/check"}) {
        // The server may answer 413 and close before the client has sent the whole body; the
        // client then sees the connection closed instead of the answer. Both are a refusal.
        auto res = http.Post(path, "A=" + huge, "application/x-www-form-urlencoded");
        if (res) {
            EXPECT_EQ(res->status, 413) << path;
        }
    }
    // Well within the limit, a large report (beyond the usual 8 KiB form cap) is taken.
    Json logs = Json::array();
    // Each record is at least 45 characters as JSON, so 500 of them make more than 22,000
    // characters even before form encoding.
    for (int i = 0; i < 500; ++i)
        logs.push_back({{"type", "login"}, {"sid", "s"}, {"uid", "u"}, {"time", i}});
    Json answer = Api("Client.Report", Json{{"logs", logs}, {"time", 1}}.dump());
    EXPECT_EQ(answer["P"]["accepted"], 500);
}

TEST_F(ReferenceServerTest, ReportStoresRecordsAndAnswersHeartbeatAndConfiguration) {
    // The settings have to be in the store before the report is sent, since the answer is expected
    // to carry them back: 45 as hbTime and the JSON text as the config object.
    ASSERT_EQ(harness.Command({"set-config", "--db", harness.DbFile().string(), "--hb-time", "45", "--config",
                               R"({"SupportCDKey":true,"share_url":"https://s.example"})"}),
              0);
    // SQL text used as a player id and as a device id. Reading it back unchanged below shows that
    // it was stored as data, and that the table it names still exists.
    std::string nasty = "x'); DROP TABLE report_logs; --";
    // Four entries, one of them a bare string instead of an object. The bad entry is counted as
    // skipped and does not sink the report: 3 accepted, 1 skipped.
    Json p = {{"logs",
               {{{"type", "open"}, {"sid", "s1"}, {"time", 100}},
                {{"type", "login"}, {"time", 101}, {"sid", "s1"}, {"uid", nasty}, {"name", "none"}},
                "not a record",
                {{"type", "close"}, {"sid", "s1"}, {"time", 130}}}},
              {"time", 140},
              {"appId", "app"},
              {"pkgType", "desktop"},
              {"pkgVersion", "1.-1"},
              {"udid", nasty},
              {"info", {{"os", "linux"}}}};
    Json answer = Api("Client.Report", p.dump());
    ASSERT_TRUE(answer.contains("P")) << answer.dump();
    EXPECT_EQ(answer["P"]["hbTime"], 45);
    EXPECT_EQ(answer["P"]["config"]["SupportCDKey"], true);
    EXPECT_EQ(answer["P"]["accepted"], 3);
    EXPECT_EQ(answer["P"]["skipped"], 1);

    // Declared before the statements, so it is destroyed after them and the lock covers their
    // whole life. No request is sent while it is held.
    auto lock = harness.Db().Lock();
    // Ordering by id gives the order of insertion. Records sent without a uid read back as empty
    // text, hence "open:" with nothing after the colon.
    auto logs = harness.Db().Prepare("SELECT type, uid FROM report_logs ORDER BY id");
    std::vector<std::string> types;
    while (logs.Step()) types.push_back(logs.Text(0) + ":" + logs.Text(1));
    EXPECT_EQ(types, (std::vector<std::string>{"open:", "login:" + nasty, "close:"}));
    // The open record's time of 100 and the close record's time of 130 end up in one session row.
    // The login at 101 and the report's own time of 140 change neither.
    auto session = harness.Db().Prepare("SELECT opened, closed FROM sessions WHERE sid = 's1'");
    ASSERT_TRUE(session.Step());
    EXPECT_EQ(session.Int(0), 100);
    EXPECT_EQ(session.Int(1), 130);
    auto device = harness.Db().Prepare("SELECT pkg_version, info FROM devices WHERE udid = ?1");
    device.Bind(1, nasty);
    ASSERT_TRUE(device.Step());
    EXPECT_EQ(device.Text(0), "1.-1");
    EXPECT_EQ(device.Text(1), R"({"os":"linux"})");
}

TEST_F(ReferenceServerTest, AliveStampsTheSession) {
    EXPECT_EQ(Api("Client.Alive", R"({"sessionId":"abc"})")["P"], true);
    auto lock = harness.Db().Lock();
    auto st = harness.Db().Prepare("SELECT last_alive FROM sessions WHERE sid = 'abc'");
    ASSERT_TRUE(st.Step());
    // The request carries no time, so the stamp is made on the server's side and can only be
    // checked against a lower bound.
    EXPECT_GT(st.Int(0), 1600000000);
}

TEST_F(ReferenceServerTest, RedeemCodesGrantOncePerPlayerUntilUsedUp) {
    const std::string db = harness.DbFile().string();
    // GIFT gives 100 coins and 10 diamonds and can be redeemed twice in total. DIAMONDS has zero
    // coins and no stated limit, and a negative amount makes the command end with 2.
    ASSERT_EQ(harness.Command({"add-redeem", "--db", db, "GIFT", "100", "10", "--uses", "2"}), 0);
    ASSERT_EQ(harness.Command({"add-redeem", "--db", db, "DIAMONDS", "0", "5"}), 0);
    EXPECT_EQ(harness.Command({"add-redeem", "--db", db, "BAD", "-1", "5"}), 2);
    auto use = [&](const std::string& code, const std::string& uid, const std::string& lang = "en") {
        return Api(
            "Client.UseRedeemCode",
            Json{{"appId", "a"}, {"pkgType", "t"}, {"uid", uid}, {"code", code}, {"lang", lang}}.dump());
    };
    // The two uses of GIFT go to u1 and u2. The repeat by u1 in between is refused without costing
    // a use, otherwise u2 would already find the code used up; u3 then does.
    EXPECT_EQ(use("GIFT", "u1")["P"], Json::parse(R"([["coin",100],["diamond",10]])"));
    EXPECT_EQ(use("GIFT", "u1")["E"], "You have already used this code.");
    EXPECT_EQ(use("GIFT", "u2")["P"].size(), 2u);
    EXPECT_EQ(use("GIFT", "u3")["E"], "This code has been used up.");
    // A zero amount is left out of the grant list, so only the diamond pair comes back.
    EXPECT_EQ(use("DIAMONDS", "u1")["P"], Json::parse(R"([["diamond",5]])"));
    // The lang field chooses the language of the error text; the helper sends "en" unless told
    // otherwise.
    EXPECT_EQ(use("nope", "u1", "zh")["E"], "兑换码不存在");
    EXPECT_EQ(use("' OR '1'='1", "u9")["E"], "This code does not exist.");
    // GIFT is used up by now, so if the quote and dashes had cut the lookup short at GIFT, the
    // answer would be the used-up message. "Does not exist" shows the whole string was compared.
    EXPECT_EQ(use("GIFT' --", "u9")["E"], "This code does not exist.");
}

TEST_F(ReferenceServerTest, FeedbackPageEscapesAndRepliesLightTheRedPoint) {
    httplib::Params form = {{"appId", "app"},
                            {"udid", "d<1>"},
                            {"uid", "<script>alert(1)</script>"},
                            {"message", "help & <b>bold</b>"}};
    auto posted = http.Post("/feedback", form);
    ASSERT_TRUE(posted);
    // 303 makes a browser fetch the page with GET after the post, so reloading it does not send
    // the message again.
    EXPECT_EQ(posted->status, 303);
    // (The client library hands the Location header over decoded.)
    std::string location = posted->get_header_value("Location");
    EXPECT_EQ(location, "/feedback?appId=app&udid=d<1>&uid=<script>alert(1)</script>");

    // Asks with udid "d" although the message was posted with "d<1>". The point still lights after
    // the reply, so it is found without matching the device id.
    auto redPoint = [&] {
        return Api("Feedback.RedPoint",
                   R"({"appId":"app","udid":"d","uid":"<script>alert(1)</script>"})")["P"];
    };
    EXPECT_EQ(redPoint(), false);
    ASSERT_EQ(
        harness.Command({"reply-feedback", "--db", harness.DbFile().string(), "1", "We <i>fixed</i> it"}), 0);
    EXPECT_EQ(redPoint(), true);

    // The same ids as in the post, percent-encoded. Fetching this page also puts the red point
    // out, which is why the check for that has to come after it.
    auto page = http.Get("/feedback?appId=app&udid=d%3C1%3E&uid=%3Cscript%3Ealert%281%29%3C%2Fscript%3E");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // Looks for the bare tag anywhere in the body, so a plain <script> tag in the page's own
    // markup would fail this check too.
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page->body.find("help &amp; &lt;b&gt;bold&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page->body.find("We &lt;i&gt;fixed&lt;/i&gt; it"), std::string::npos);
    EXPECT_NE(page->body.find("value=\"d&lt;1&gt;\""), std::string::npos);
    EXPECT_EQ(redPoint(), false);  // seen

    EXPECT_EQ(http.Get("/feedback?appId=app")->status, 400);
    EXPECT_EQ(http.Post("/feedback",
                        httplib::Params{{"appId", "a"}, {"uid", "u"}, {"message", std::string(2001, 'x')}})
                  ->status,
              400);
}

TEST_F(ReferenceServerTest, RegistrationFollowsTheClientsNameAndPasswordRules) {
    // The expected code tells which field was refused: 3 for the name, 4 for the password, 0 for
    // success. Each bad row breaks one field only, so the two checks cannot mask each other.
    struct Case {
        const char* name;
        const char* password;
        int code;
    } cases[] = {
        {"abcde", "secret1", 3},          // 5 characters
        {"abc-def", "secret1", 3},        // hyphen
        {"ab_12cdEF", "pa@ss[w]^\\", 0},  // 9 characters; @ [ ] ^ \ are in the allowed range
        {"user_two", "with-hyphen", 4},
        {"user_three", "bang!bang", 4},
        {"user_four", "12345678901234567", 4},  // 17 characters
        {"user_five", "<a>,b.c?d+e=", 0},
    };
    for (const auto& c : cases) {
        Json answer = PostForm("/ucenter/user/register_with_username", {{"username", c.name},
                                                                        {"pwd", c.password},
                                                                        {"appid", "app"},
                                                                        {"device", "d"},
                                                                        {"version", "1000000"}});
        // A missing code reads as -1, which no row expects, so it shows up as a mismatch.
        EXPECT_EQ(answer.value("code", -1), c.code) << c.name << " " << c.password;
    }
    // This name was registered by the third row of the table, so even with a different, acceptable
    // password it is refused as taken.
    Json again =
        PostForm("/ucenter/user/register_with_username",
                 {{"username", "ab_12cdEF"}, {"pwd", "another1"}, {"appid", "app"}, {"device", "d"}});
    EXPECT_EQ(again["code"], 5);
}

TEST_F(ReferenceServerTest, PasswordsAreStoredHashedAndCheckedAndNothingSecretIsLogged) {
    const std::string password = "Sup3r@Secret";
    Json reg = PostForm("/ucenter/user/register_with_username",
                        {{"username", "player_one"}, {"pwd", password}, {"appid", "app"}, {"device", "d"}});
    ASSERT_EQ(reg["code"], 0);
    EXPECT_FALSE(reg["data"].contains("password"));
    std::string token = reg["data"]["token"];
    EXPECT_EQ(token.size(), 64u);

    auto login = [&](const std::string& name, const std::string& pwd) {
        return PostForm(
            "/ucenter/user/login_with_username",
            {{"username", name}, {"pwd", pwd}, {"appid", "app"}, {"device", "d"}, {"version", "1000000"}});
    };
    Json ok = login("player_one", password);
    EXPECT_EQ(ok["code"], 0);
    EXPECT_EQ(ok["data"]["open_id"], reg["data"]["open_id"]);
    // Differs from the real password in its last character only. The wrong password and the
    // unknown name must give the same code and the same message, so the answer does not reveal
    // which names exist.
    Json wrong = login("player_one", "Sup3r@Secreu");
    Json unknown = login("nobody_here", password);
    EXPECT_EQ(wrong["code"], 2);
    EXPECT_EQ(unknown["code"], 2);
    EXPECT_EQ(wrong["msg"], unknown["msg"]);
    EXPECT_EQ(login("player_one' OR '1'='1", password)["code"], 2);

    {
        // The inner block frees the lock before the file scan and the page requests that follow.
        auto lock = harness.Db().Lock();
        auto st = harness.Db().Prepare("SELECT password_hash FROM accounts WHERE username = 'player_one'");
        ASSERT_TRUE(st.Step());
        // The stored text starts with the scheme and the iteration count, separated by dollar
        // signs, so a check can tell how an existing hash was made.
        EXPECT_TRUE(st.Text(0).starts_with("pbkdf2-sha256$600000$")) << st.Text(0);
        EXPECT_EQ(st.Text(0).find(password), std::string::npos);
    }
    // Neither the password nor the token is anywhere in the store's files or the log.
    for (const auto& entry : std::filesystem::directory_iterator(harness.Dir())) {
        if (!entry.is_regular_file()) continue;
        std::string bytes = FileText(entry.path());
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
    }
    for (const auto& line : harness.LogLines()) {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    // The user centre knows the token.
    std::string data = Json{{"appid", "app"}, {"token", token}, {"redirect", false}}.dump();
    // The page takes its input as JSON in one query parameter, so the text is percent-encoded
    // first; quotes and braces are not valid in a URL as they stand.
    auto centre = http.Get("/user/my.html?data=" + httplib::detail::encode_query_param(data));
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->status, 200);
    EXPECT_NE(centre->body.find("player_one"), std::string::npos);
    // The parameter decodes to {"token":"forged"}: well-formed input with an unknown token,
    // answered with 403.
    EXPECT_EQ(http.Get("/user/my.html?data=%7B%22token%22%3A%22forged%22%7D")->status, 403);
}

TEST_F(ReferenceServerTest, OlderPasswordHashesAreMadeAnewAtTheNextLogin) {
    // Takes the lock only for the length of the call, so it is free again before the next login
    // request. Returns empty text when the account has no row, which fails the prefix checks.
    auto storedHash = [&] {
        auto lock = harness.Db().Lock();
        auto st = harness.Db().Prepare("SELECT password_hash FROM accounts WHERE username = 'old_timer'");
        return st.Step() ? st.Text(0) : std::string();
    };
    {
        auto lock = harness.Db().Lock();
        // The row is written directly so that its hash can have a count of 60000; an account
        // registered through the server gets 600000, as the previous test checks.
        harness.Db()
            .Prepare(
                "INSERT INTO accounts(app_id, username, password_hash, open_id, created) VALUES('app', "
                "'old_timer', ?1, 'oid', 1)")
            .Bind(1, refserver::HashPassword("Old@Secret1", 60000))
            .Run();
    }
    auto login = [&](const char* pwd) {
        return PostForm("/ucenter/user/login_with_username",
                        {{"username", "old_timer"}, {"pwd", pwd}, {"appid", "app"}, {"device", "d"}})["code"];
    };
    // The wrong password has to be tried first: after one good login the old hash is gone and this
    // case could no longer be seen. The closing dollar sign in the expected prefix is what keeps
    // 60000 from matching 600000.
    EXPECT_EQ(login("Wrong@Secret"), 2);
    EXPECT_TRUE(storedHash().starts_with("pbkdf2-sha256$60000$"));  // only a good login upgrades
    EXPECT_EQ(login("Old@Secret1"), 0);
    EXPECT_TRUE(storedHash().starts_with("pbkdf2-sha256$600000$")) << storedHash();
    // Logs in against the renewed hash, proving that it was made from the same password.
    EXPECT_EQ(login("Old@Secret1"), 0);
}

TEST_F(ReferenceServerTest, VisitorLoginKeepsTheAccountAndRenewsItsPassword) {
    auto visit = [&] {
        return PostForm("/ucenter/user/login_with_visitor",
                        {{"appid", "app"}, {"device", "dev-1"}, {"version", "1000000"}});
    };
    // The declarators are evaluated left to right, so second holds the newer password. The checks
    // below rely on that: the newer one logs in, and the one from the first visit no longer does.
    Json first = visit(), second = visit();
    ASSERT_EQ(first["code"], 0);
    ASSERT_EQ(second["code"], 0);
    EXPECT_EQ(first["data"]["username"], second["data"]["username"]);
    EXPECT_NE(first["data"]["password"], second["data"]["password"]);
    auto login = [&](const Json& pwd) {
        return PostForm("/ucenter/user/login_with_username", {{"username", first["data"]["username"]},
                                                              {"pwd", pwd},
                                                              {"appid", "app"},
                                                              {"device", "x"}})["code"];
    };
    EXPECT_EQ(login(second["data"]["password"]), 0);
    EXPECT_EQ(login(first["data"]["password"]), 2);
    // Without a device there is nothing to tie the visitor's account to, and the request is
    // refused with code 1.
    EXPECT_EQ(PostForm("/ucenter/user/login_with_visitor", {{"appid", "app"}})["code"], 1);
    EXPECT_EQ(http.Get("/ucenter/user/license.html")->status, 200);
    EXPECT_EQ(http.Get("/ucenter/user/reset_password.html")->status, 200);
}

TEST_F(ReferenceServerTest, PromotionAdsAreServedUntilRewarded) {
    httplib::Params device = {{"app_id", "zuno"}, {"udid", "tv-1"}};
    EXPECT_EQ(PostForm("/api/Adv/get_adv", device)["code"], 0);
    ASSERT_EQ(harness.Command({"add-ad", "--db", harness.DbFile().string(), "--type", "2", "--url",
                               "https://promo.example/app", "--img", "https://promo.example/app.png"}),
              0);
    Json ad = PostForm("/api/Adv/get_adv", device);
    ASSERT_EQ(ad["code"], 1) << ad.dump();
    // Comparing parsed values ignores key order and the line break in the literal.
    EXPECT_EQ(ad["data"], Json::parse(R"({"id":1,"type":2,"url":"https://promo.example/app",
        "img":"https://promo.example/app.png","rewarded":false})"));

    auto claim = [&](const std::string& id) {
        return PostForm("/api/Adv/get_adv_reward", {{"app_id", "zuno"}, {"udid", "tv-1"}, {"adv_id", id}});
    };
    // A repeated claim is still a normal answer, but with reward false, so an ad pays once. An id
    // that is not a plain number, or that no ad has, gives code 0 instead.
    EXPECT_EQ(claim("1")["data"]["reward"], true);
    EXPECT_EQ(claim("1")["data"]["reward"], false);
    EXPECT_EQ(claim("1 OR 1=1")["code"], 0);
    EXPECT_EQ(claim("99")["code"], 0);
    EXPECT_EQ(PostForm("/api/Adv/get_adv", device)["code"], 0);  // the only ad is rewarded
    // Claims are kept per device: tv-1 has used up the ad, while tv-2 is still offered it.
    EXPECT_EQ(PostForm("/api/Adv/get_adv", {{"app_id", "zuno"}, {"udid", "tv-2"}})["code"], 1);
}

TEST_F(ReferenceServerTest, UpdateCheckAnnouncesPatchSetsAndServesTheirFiles) {
    const std::string db = harness.DbFile().string();
    auto check = [&](int version, int patchVersion) {
        return PostForm(
            "/api/update/check",
            {{"P", Json{{"version", version}, {"patchVersion", patchVersion}, {"appId", "a"}}.dump()}});
    };
    EXPECT_EQ(check(3, 0)["P"]["Type"], 0);
    // The version is sent as a string and is refused rather than converted to a number.
    EXPECT_EQ(PostForm("/api/update/check", {{"P", "{\"version\":\"3\"}"}})["E"], "Bad parameters: version");

    auto folder = harness.Dir() / "patch1";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the command reads the folder. This content is 16 bytes, the Size expected below.
    std::ofstream(folder / "UI_!_Main.json") << "{\"patched\":true}";
    std::ofstream(folder / "Data.json") << "{}";
    ASSERT_EQ(harness.Command(
                  {"add-patch", "--db", db, "--version", "3", "--dir", folder.string(), "--info", "fixes"}),
              0);
    // A delete name that climbs out of the folder is refused with 2. It also leaves no patch set
    // behind, since the next check still reports version 1.
    EXPECT_EQ(harness.Command(
                  {"add-patch", "--db", db, "--version", "3", "--dir", folder.string(), "--delete", "../db"}),
              2);

    Json answer = check(3, 0)["P"];
    ASSERT_EQ(answer["Type"], 2) << answer.dump();
    EXPECT_EQ(answer["PatchVersion"], 1);
    EXPECT_EQ(answer["Info"], "fixes");
    // A template for the client to fill in: with 1 for {1} and UI_!_Main.json for {0} it gives the
    // address fetched below.
    EXPECT_EQ(answer["URL"], harness.BaseUrl() + "/patches/3/{1}/{0}");
    const Json& patch = answer["Patches"]["UI_!_Main.json"];
    EXPECT_EQ(patch["Size"], 16);
    EXPECT_EQ(patch["MD5"], eng::crypto::Md5Hex("{\"patched\":true}").value());

    auto file = http.Get("/patches/3/1/UI_!_Main.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, "{\"patched\":true}");
    EXPECT_EQ(check(3, 1)["P"]["Type"], 0);  // up to date: verify

    // A second set carries the unchanged file over and deletes the other.
    std::filesystem::remove(folder / "Data.json");
    // New content, so the second set lists this file with Version 2. Data.json is gone from the
    // folder and also named in --delete; it stays in the list with an empty MD5 as the mark of a
    // deletion.
    std::ofstream(folder / "UI_!_Main.json") << "{\"patched\":2}";
    ASSERT_EQ(harness.Command({"add-patch", "--db", db, "--version", "3", "--dir", folder.string(),
                               "--delete", "Data.json"}),
              0);
    Json second = check(3, 1)["P"];
    EXPECT_EQ(second["PatchVersion"], 2);
    EXPECT_EQ(second["Patches"]["Data.json"]["MD5"], "");
    EXPECT_EQ(second["Patches"]["UI_!_Main.json"]["Version"], 2);

    // Names that would leave the patch folder, and files the store does not list, are not served.
    for (const char* path : {"/patches/3/1/..%2F..%2Fserver.db", "/patches/3/1/..", "/patches/3/1/%2e%2e",
                             "/patches/3/2/Data.json", "/patches/../server.db", "/patches/3/1/nothing"}) {
        auto res = http.Get(path);
        ASSERT_TRUE(res) << path;
        // Either status counts, since a path may be turned down as malformed or simply not found.
        // What matters is that no content is served.
        EXPECT_TRUE(res->status == 404 || res->status == 400) << path << " " << res->status;
    }

    ASSERT_EQ(
        harness.Command({"add-main", "--db", db, "--version", "4", "--url", "https://store.example/gaprush"}),
        0);
    // The client already has patch 2 of version 3, yet a newer main version takes over: Type 1
    // with the store address. A client on version 4 gets Type 0.
    Json main = check(3, 2)["P"];
    EXPECT_EQ(main["Type"], 1);
    EXPECT_EQ(main["URL"], "https://store.example/gaprush");
    EXPECT_EQ(check(4, 0)["P"]["Type"], 0);
}

TEST(ReferenceServerProcess, HelpPrintsTheUsageAndSucceeds) {
    std::string command = std::string(GAPRUSH_BINARY_DIR) + "/gaprush-server --help";
    // Only standard output goes through the pipe, so the usage text has to be printed there and
    // not on standard error.
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    int status = pclose(out);
    // pclose returns a wait status, not an exit code; WEXITSTATUS has meaning only once WIFEXITED
    // holds.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(text.starts_with("usage:")) << text;
    EXPECT_NE(text.find("--store-quota-mb"), std::string::npos);
}

// The executable, as `./dev server` starts it: serves, and ends cleanly on SIGTERM.
TEST(ReferenceServerProcess, ServesAndStopsOnSigterm) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("gaprush-server-proc-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int port = testsupport::ClosedLoopbackPort();
    std::string exe = std::string(GAPRUSH_BINARY_DIR) + "/gaprush-server";
    std::string listen = "127.0.0.1:" + std::to_string(port), db = (dir / "s.db").string();
    // The port and all argument strings are made before the fork, so the child only has to exec.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(exe.c_str(), exe.c_str(), "--listen", listen.c_str(), "--db", db.c_str(), "--quiet", nullptr);
        // Reached only if execl fails. _exit ends the child at once, without running the test
        // program's exit handlers or flushing its copied buffers.
        _exit(127);
    }
    httplib::Client http("127.0.0.1", port);
    std::optional<std::string> body;
    // Polls until the server answers, for up to 300 tries with a 10 ms pause before each, so at
    // least three seconds pass before it gives up.
    for (int i = 0; i < 300 && !body; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (auto res =
                http.Post("/api", httplib::Params{{"A", "Client.Alive"}, {"P", "{\"sessionId\":\"s\"}"}}))
            body = res->body;
    }
    // The child is stopped and reaped and the folder removed before any assertion on the answer,
    // because a failed ASSERT returns at once and would leave the server running.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(body);
    EXPECT_EQ(Json::parse(*body)["P"], true);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
