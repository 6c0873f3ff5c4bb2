/*
 * Redeems codes through the exchange dialog as a player would, by typing and clicking, and checks
 * the balances, the tip, the saved text and which screens are left open. Two servers can judge a
 * code: a scripted one, whose bodies a test queues and which the game reaches only after
 * PointPlatformAt, and the fixture's own, which looks codes up in its database. The answer arrives
 * while frames run, so a test opens the board, confirms, steps frames until no request is in
 * flight, and only then reads the results.
 */
#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "AccountScreenFixture.h"
#include "data/json/Json.h"
#include "data/save/SaveStore.h"
#include "localization/LocalizedUtil.h"
#include "platform/redeem/ExchangeCodeBoard.h"
#include "support/LoopbackHttpServer.h"
#include "ui/WidgetGlue.h"
#include "ui/menu/MainBoard.h"

namespace {

using GameClient::ExchangeCodeBoard;
using GameClient::MainBoard;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Localization::LocalizedUtil;

// TopGroup() is compared with this whole list, so the board counts as open only when its backdrop
// is in the group with it, listed first.
const std::vector<std::string> kBoardGroup = {"UI/AlphaBlack", "UI/ExchangeCodeBoard"};

// A platform server that answers each request with the next scripted body and keeps the parameters
// ("P") of every request it got.
class ScriptedPlatform {
  public:
    ScriptedPlatform()
        : server_([this](httplib::Server& s, testsupport::LoopbackHttpServer&) {
              s.set_keep_alive_timeout(1);  // the first request too may come a moment after its connection
              s.Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
                  // Handlers run on the HTTP server's threads while the test thread queues bodies
                  // and reads parameters, so both containers are touched only under the mutex.
                  std::lock_guard lock(mutex_);
                  params_.push_back(req.get_param_value("P"));
                  // With nothing queued the reply is an error body, so a request too many still
                  // gets an answer. The front body is copied out before pop_front destroys it.
                  std::string body = answers_.empty() ? R"({"E":"nothing scripted"})" : answers_.front();
                  if (!answers_.empty()) answers_.pop_front();
                  res.set_content(body, "application/json");
              });
          }) {}
    std::string Base() const { return server_.Url(""); }
    void Answer(std::string body) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(body));
    }
    std::vector<std::string> Params() {
        std::lock_guard lock(mutex_);
        return params_;
    }

  private:
    std::mutex mutex_;
    std::deque<std::string> answers_;
    std::vector<std::string> params_;
    // Declared last, so it is built after the mutex and containers its handler uses and destroyed
    // before them.
    testsupport::LoopbackHttpServer server_;
};

class ExchangeCodeBoardTest : public account_test::AccountScreenFixture {
  protected:
    ExchangeCodeBoardTest() {
        progress.Game().SetCoin(0);
        progress.Game().SetDiamond(0);
    }
    // ASSERT macros need a function that returns void, so a missing board is recorded with EXPECT
    // here.
    ExchangeCodeBoard& Open() {
        ExchangeCodeBoard::Show();
        Frame(0.05);
        EXPECT_NE(ExchangeCodeBoard::Ins(), nullptr);
        return *ExchangeCodeBoard::Ins();
    }
    // Types the code, confirms, and runs frames until the board has the server's answer.
    void Redeem(ExchangeCodeBoard& board, std::string_view code) {
        // Starts from an empty box, so the code sent is only the one typed here, even when a test
        // redeems twice on the same board.
        board.inputField->SetText("");
        Type(*board.inputField, code);
        ASSERT_TRUE(Click("ExchangeCodeBoard", "Content/ConfirmButton"));
        // The condition also holds when no request was started, so the wait alone does not prove
        // that the server was asked.
        ASSERT_TRUE(RunUntil([&] { return !board.Logic().RequestInFlight(); }));
        Frames(2, 0.05);
    }
    bool BoardOpen() const { return TopGroup() == kBoardGroup; }
    std::string Saved() { return KaloPlugin::Data::SaveStore::ReadSaveText(); }
};

TEST_F(ExchangeCodeBoardTest, OpensOverTheBackdropWithThePopInAndCloses) {
    struct Closer {
        const char* name;
        std::function<void()> close;
    };
    // The results of Click are dropped here; a click that misses shows up below as a board that is
    // still open.
    const Closer closers[] = {
        {"cancel", [this] { Click("ExchangeCodeBoard", "Content/CancelButton"); }},
        {"close", [this] { Click("ExchangeCodeBoard", "Content/CloseBtn"); }},
        {"Back", [this] { PressBack(); }},
    };
    for (const Closer& closer : closers) {
        SCOPED_TRACE(closer.name);
        ExchangeCodeBoard& board = Open();
        EXPECT_TRUE(BoardOpen());
        eng::Node& content = *board.GetNode().Child(0);
        // One frame of 0.05 s leaves the content more than 500 units up; ten more, half a second,
        // must bring it to exactly 0.
        EXPECT_GT(content.LocalPosition().y, 500) << "starts above the screen";
        Frames(10, 0.05);
        EXPECT_FLOAT_EQ(content.LocalPosition().y, 0);
        closer.close();
        Frames(2, 0.05);
        EXPECT_EQ(GroupCount(), 0u);
        EXPECT_EQ(ExchangeCodeBoard::Ins(), nullptr);
    }
}

TEST_F(ExchangeCodeBoardTest, TheServersAnswersPayTipSaveAndClose) {
    ScriptedPlatform platform;
    PointPlatformAt(platform.Base());
    struct Case {
        const char* answer;
        int64_t coins, diamonds;
        std::string tip;  // "-": none
        bool closes;
    };
    // The tip's arguments are diamonds first, then coins, hence T(key, 10, 100) for 100 coins and
    // 10 diamonds. The second row pays one currency twice, 5 + 5 = 10, and expects no tip. An
    // empty list pays nothing and leaves the board open.
    const Case cases[] = {
        {R"({"P":[["coin",100],["diamond",10]]})", 100, 10, LocalizedUtil::T("U_EXCHANGESUCCESS", 10, 100),
         true},
        {R"({"P":[["diamond",5],["diamond",5]]})", 0, 10, "-", true},
        {R"({"P":[["coin",50]]})", 50, 0, "-", true},
        {R"({"P":[]})", 0, 0, "-", false},
        {R"({"E":"这个兑换码已过期"})", 0, 0, "这个兑换码已过期", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        progress.Game().SetCoin(0);
        progress.Game().SetDiamond(0);
        // Empties the saved text, so a Coin entry found after the redeem was written during this
        // case.
        KaloPlugin::Data::SaveStore::WriteSaveText("{}");
        ExchangeCodeBoard& board = Open();
        platform.Answer(c.answer);
        // From here Tip() reads "-" until a new tip comes, so a leftover from the case before
        // cannot pass for this one's.
        ClearTip();
        Redeem(board, "SPRING-24");
        EXPECT_EQ(progress.Game().Coin(), c.coins);
        EXPECT_EQ(progress.Game().Diamond(), c.diamonds);
        EXPECT_EQ(Tip(), c.tip);
        EXPECT_EQ(BoardOpen(), !c.closes);
        // What was paid is saved at once.
        if (c.closes) {
            EXPECT_NE(Saved().find("\"Coin\":" + std::to_string(c.coins)), std::string::npos) << Saved();
        }
        // A board that stayed has to be closed by hand, or the next case would open on top of it.
        if (!c.closes) PressBack();
        EXPECT_EQ(GroupCount(), 0u);
    }
    // Every request carried the code as typed, for this player and language.
    for (const std::string& p : platform.Params()) {
        auto params = JObject::OptParse(p);
        EXPECT_EQ(params["code"]->OptString(), "SPRING-24");
        EXPECT_EQ(params["uid"]->OptString(), "device-1");
        EXPECT_EQ(params["lang"]->OptString(), "en");
    }
    // The loop above would also pass on an empty list; this count shows one request for each of
    // the five cases.
    EXPECT_EQ(platform.Params().size(), std::size(cases));
}

TEST_F(ExchangeCodeBoardTest, TheMainBoardShowsNewBalancesWhenBothCurrenciesCame) {
    ScriptedPlatform platform;
    PointPlatformAt(platform.Base());
    // Set before the board is shown, because the label does not follow the balance by itself.
    progress.Game().SetCoin(7);
    MainBoard::Show(1);
    Frame(0.05);
    // Today's sign-in dialog opens over a fresh save's board.
    while (GroupCount() > 1) menu->Back(true);
    ASSERT_EQ(TopGroup(), std::vector<std::string>{"UI/MainBoard"});
    auto coins = [this] { return KaloUI::GetText(*MainBoard::Ins()->GetNode().Find("Top/Coin/CoinText")); };
    ASSERT_EQ(coins(), "7");

    // Coins alone: the label catches up the next time the board refreshes it.
    platform.Answer(R"({"P":[["coin",50]]})");
    Redeem(Open(), "COINS");
    EXPECT_EQ(progress.Game().Coin(), 57);
    EXPECT_EQ(coins(), "7");
    // 57 + 100 = 157: an answer with both currencies refreshes the label at once, which also
    // brings in the 50 coins it had missed.
    platform.Answer(R"({"P":[["coin",100],["diamond",10]]})");
    Redeem(Open(), "BOTH");
    EXPECT_EQ(coins(), "157");
    EXPECT_EQ(TopGroup(), std::vector<std::string>{"UI/MainBoard"});
}

TEST_F(ExchangeCodeBoardTest, AnEmptyBoxNeverReachesTheServerAndOneConfirmSpendsACodeOnce) {
    ASSERT_EQ(server.Command({"add-redeem", "--db", server.DbFile().string(), "GIFT", "100", "10"}), 0);
    ExchangeCodeBoard& board = Open();
    // The log line count stands for requests received: if it is the same after the click and four
    // frames, nothing was sent.
    const size_t before = server.LogLines().size();
    ClearTip();
    ASSERT_TRUE(Click("ExchangeCodeBoard", "Content/ConfirmButton"));
    Frames(4, 0.05);
    EXPECT_EQ(Tip(), LocalizedUtil::T("U_EXCHANGECODE"));
    EXPECT_FALSE(board.Logic().RequestInFlight());
    EXPECT_EQ(server.LogLines().size(), before);
    EXPECT_TRUE(BoardOpen());

    // Two presses while the server judges the code send it once.
    Type(*board.inputField, "GIFT");
    ASSERT_TRUE(Click("ExchangeCodeBoard", "Content/ConfirmButton"));
    ASSERT_TRUE(Click("ExchangeCodeBoard", "Content/ConfirmButton"));
    ASSERT_TRUE(RunUntil([&] { return GroupCount() == 0; }));
    // Had the second press sent a request too, these frames give its answer time to pay again or
    // to replace the tip.
    Frames(10, 0.05);
    EXPECT_EQ(progress.Game().Coin(), 100);
    EXPECT_EQ(progress.Game().Diamond(), 10);
    EXPECT_EQ(Tip(), LocalizedUtil::T("U_EXCHANGESUCCESS", 10, 100));

    // The same code again: the reference server's own words, and the board stays.
    ExchangeCodeBoard& again = Open();
    Redeem(again, "GIFT");
    EXPECT_EQ(Tip(), "You have already used this code.");
    EXPECT_TRUE(BoardOpen());
    EXPECT_EQ(progress.Game().Coin(), 100);
}

TEST_F(ExchangeCodeBoardTest, AnyTypedTextIsTheServersToJudge) {
    std::string junk(5000, '#');
    // The NUL is added as a string of its own, since a literal read as a C string would end there.
    // The last byte, \xe7, begins a UTF-8 sequence that is never finished.
    junk += std::string("\xff\xfe\x01", 3) + std::string(1, '\0') + "码\xe7";
    ExchangeCodeBoard& board = Open();
    // Both ways in, SetText and typing, are tried; the limit is counted in characters, not bytes.
    board.inputField->SetText(junk);
    Type(*board.inputField, junk);
    EXPECT_LE(eng::Utf8Length(board.inputField->Text()),
              static_cast<size_t>(board.inputField->CharacterLimit()));
    Redeem(board, junk);
    EXPECT_EQ(Tip(), "This code does not exist.");
    EXPECT_TRUE(BoardOpen());
    // No platform server at all: nothing to show, nothing paid, the board stays.
    PointPlatformAt("");
    ClearTip();
    Redeem(board, "GIFT");
    EXPECT_EQ(Tip(), "-");
    EXPECT_TRUE(BoardOpen());
    EXPECT_EQ(progress.Game().Coin(), 0);
}

}  // namespace
