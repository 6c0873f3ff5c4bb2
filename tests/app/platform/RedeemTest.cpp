/*
 * Exercises the redeem-code board's logic, both against a reference server and by handing it
 * answers directly. A confirmed code starts a request, frames run until it is no longer in flight,
 * and the answer may then pay currencies, save, show a tip and close the board. The board's hooks
 * only record here: texts go into tips and the counters count calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServicesFixture.h"
#include "client/Settings.h"
#include "data/save/SaveStore.h"
#include "localization/LocalizedDict.h"
#include "platform/redeem/ExchangeCodeBoardLogic.h"
#include "progress/currency/GameModule.h"
#include "support/RefServerHarness.h"

using GameClient::ExchangeCodeBoardLogic;
using KaloPlugin::KaloGameCenter;
using KaloPlugin::Data::Json::JToken;
using KaloPlugin::Localization::LocalizedDict;

namespace {

// A fixed identity, so that the request text can be compared as a whole.
class Identity : public KaloPlugin::KaloGameConfig {
  public:
    std::string AppID() const override { return "0123456789abcdef0123456789abcdef"; }
    std::string UDID() const override { return "device-1"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "1.-1"; }
    KaloPlugin::Data::Json::JObjectPtr DeviceInfo() const override { return nullptr; }
};

class RedeemTest : public platform_test::ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Set here so that the tip can be compared word for word; {0} takes the diamonds and {1}
        // the coins.
        LocalizedDict::Instance().Set("U_EXCHANGESUCCESS", "got {0} diamonds and {1} coins");
        StartClient();
        // The address goes in before Init. A test that needs another address has to reset the game
        // center and repeat these steps in the same order.
        GameClient::Settings::Override("platformBaseUrl", server.BaseUrl());
        KaloGameCenter::Init(std::make_shared<Identity>());
        KaloGameCenter::SetAccount("device-1", "");
        // Starting from zero makes each total equal to what the codes paid.
        game().SetCoin(0);
        game().SetDiamond(0);
        board = std::make_unique<ExchangeCodeBoardLogic>(
            ExchangeCodeBoardLogic::Seams{[this](std::string text) { tips.push_back(std::move(text)); },
                                          [this] { ++closes; }, [this] { ++refreshes; }});
    }
    void TearDown() override {
        // The board goes first, while the client and the fixture members its hooks refer to are
        // still there.
        board.reset();
        LocalizedDict::Instance().UnLoad();
        ServicesFixture::TearDown();
    }
    static GameClient::GameModule& game() { return *GameClient::Client::Ins()->Game; }
    void AddCode(const std::string& code, int coins, int diamonds) {
        // A failed ASSERT leaves only this helper; the calling test runs on and fails at its later
        // checks.
        ASSERT_EQ(server.Command({"add-redeem", "--db", server.DbFile().string(), code, std::to_string(coins),
                                  std::to_string(diamonds)}),
                  0);
    }
    // Confirms the code and runs frames until the server's answer has been handled.
    void Redeem(const std::string& code) {
        board->BtnOK(code);
        ASSERT_TRUE(Frames([&] { return !board->RequestInFlight(); }));
    }
    std::string SavedText() { return KaloPlugin::Data::SaveStore::ReadSaveText(); }

    testsupport::RefServerHarness server;
    std::unique_ptr<ExchangeCodeBoardLogic> board;
    int closes = 0, refreshes = 0;
};

TEST(RedeemBoardSeams, ALogicWithoutItsScreensSeamsIsRefusedNamingThem) {
    try {
        // Only the first hook is given, so the message has to name the other two, in the order
        // they are declared.
        ExchangeCodeBoardLogic logic(ExchangeCodeBoardLogic::Seams{[](std::string) {}, {}, {}});
        ADD_FAILURE() << "made without close and refreshMainBoard";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "the redeem-code board was made without close, refreshMainBoard");
    }
}

TEST_F(RedeemTest, CoinsAndDiamondsPayShowTheTipSaveAndClose) {
    AddCode("GIFT", 100, 10);
    Redeem("GIFT");
    EXPECT_EQ(game().Coin(), 100);
    EXPECT_EQ(game().Diamond(), 10);
    EXPECT_EQ(tips, std::vector<std::string>{"got 10 diamonds and 100 coins"});
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(closes, 1);
    // Looks at the save text and not at the live module, which shows that the payment was written
    // while the answer was handled.
    EXPECT_NE(SavedText().find("\"Coin\":100"), std::string::npos);

    // The server refuses the second use; its text is shown as it is and the board stays.
    tips.clear();
    Redeem("GIFT");
    EXPECT_EQ(tips, std::vector<std::string>{"你已经使用过这个兑换码"});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(game().Coin(), 100);
}

// The tip and the main board's refresh come only when both currencies are paid. A single currency
// gives neither, but it is still saved and still closes the board.
TEST_F(RedeemTest, OneCurrencyPaysWithoutATip) {
    AddCode("COINS", 50, 0);
    Redeem("COINS");
    EXPECT_EQ(game().Coin(), 50);
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_NE(SavedText().find("\"Coin\":50"), std::string::npos);
}

TEST_F(RedeemTest, EmptyInputNeverReachesTheServer) {
    size_t before = server.LogLines().size();
    board->BtnOK("");
    EXPECT_FALSE(board->RequestInFlight());
    EXPECT_EQ(tips, std::vector<std::string>{"U_EXCHANGECODE"});
    // An unchanged number of log lines shows that no request arrived.
    EXPECT_EQ(server.LogLines().size(), before);
}

TEST_F(RedeemTest, RequestCarriesTheFiveParametersInOrder) {
    // Comparing the whole text makes a change in key order fail too. The language is copied from
    // the object itself, so its place is checked but not its value.
    auto p = ExchangeCodeBoardLogic::RequestParams("ABC");
    EXPECT_EQ(p->ToString(),
              R"({"appId":"0123456789abcdef0123456789abcdef","pkgType":"desktop","uid":"device-1",)"
              R"("code":"ABC","lang":")" +
                  p["lang"]->OptString() + "\"}");
}

TEST_F(RedeemTest, AnswerShapes) {
    struct Case {
        const char* payload;  // nullptr: no payload
        int coins, diamonds;
        bool tip, closes;
    };
    // The tip needs both currencies, so two diamond pairs add up to 5 + 5 = 10 without one. The
    // board closes once something was paid. An unknown kind such as "gem" is passed over while the
    // coins beside it still count, and 2.5 diamonds are read as 2. A list without pairs, or an
    // object in place of a list, pays nothing and leaves the board open.
    const Case cases[] = {
        {R"([["coin",100],["diamond",10]])", 100, 10, true, true},
        {R"([["diamond",5],["diamond",5]])", 0, 10, false, true},
        {R"([["coin",50]])", 50, 0, false, true},
        {R"([["gem",7],["coin",3]])", 3, 0, false, true},
        {R"([])", 0, 0, false, false},
        {R"({"coin":5})", 0, 0, false, false},
        // Malformed pairs are skipped; a fractional amount is read as the document model reads ints.
        {R"([7,["coin"],["coin","x"],null,["diamond",2.5]])", 0, 2, false, true},
        // A negative amount would take coins away (and below zero): it is skipped.
        {R"([["coin",-50],["diamond",-1],["coin",5]])", 5, 0, false, true},
        {nullptr, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        game().SetCoin(0);
        game().SetDiamond(0);
        tips.clear();
        closes = 0;
        // The arguments are the transport error, the application error and the payload, in that
        // order.
        board->HandleAnswer(std::nullopt, std::nullopt, c.payload ? JToken::Parse(c.payload) : nullptr);
        const char* name = c.payload ? c.payload : "none";
        EXPECT_EQ(game().Coin(), c.coins) << name;
        EXPECT_EQ(game().Diamond(), c.diamonds) << name;
        EXPECT_EQ(tips.size(), c.tip ? 1u : 0u) << name;
        EXPECT_EQ(closes, c.closes ? 1 : 0) << name;
    }
    // Failures: an application error is shown, a transport failure is not; the board stays.
    tips.clear();
    closes = 0;
    board->HandleAnswer(std::nullopt, std::string("兑换码不存在"), nullptr);
    board->HandleAnswer(std::string("Connection refused"), std::nullopt, nullptr);
    EXPECT_EQ(tips, std::vector<std::string>{"兑换码不存在"});
    EXPECT_EQ(closes, 0);
}

TEST_F(RedeemTest, ServerDownShowsNothingAndKeepsTheBoard) {
    // SetUp has already initialised the game center with the running server's address, so it is
    // reset and initialised again for the new setting to count.
    KaloGameCenter::ResetForTest();
    GameClient::Settings::Override("platformBaseUrl", "");
    KaloGameCenter::Init(std::make_shared<Identity>());
    KaloGameCenter::SetAccount("device-1", "");
    // Redeem waits for the request to end, so this also shows that a failed request does not stay
    // in flight.
    Redeem("GIFT");
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(closes, 0);
}

TEST_F(RedeemTest, AnswerAfterTheBoardClosedStillPays) {
    AddCode("LATE", 20, 0);
    board->BtnOK("LATE");
    // The board goes while its request may still be open, so the answer has to pay without
    // touching the destroyed logic. RequestInFlight can no longer be asked, so the wait is on the
    // coins.
    board.reset();
    ASSERT_TRUE(Frames([&] { return game().Coin() == 20; }));
}

}  // namespace
