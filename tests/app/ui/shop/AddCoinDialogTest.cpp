// The exchange dialog and the currency bar in it: the pack rows, buying at exact and short balances (short
// opens the shop), the coins flying to the bar after a purchase, the bar following balance changes only
// while enabled, and Back.
#include <gtest/gtest.h>

#include "engine/ui/UIImage.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"
#include "localization/LocalizedUtil.h"
#include "support/ShopSettingsFixture.h"
#include "ui/ModTip.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/CoinDiamond.h"
#include "ui/shop/DtoCItem.h"
#include "ui/shop/ShopDialog.h"

namespace {

using GameClient::AddCoinDialog;
using GameClient::CoinDiamond;
using GameClient::CurrencyFlight;
using GameClient::DtoCItem;
using KaloPlugin::Localization::LocalizedUtil;

class AddCoinDialogTest : public testsupport::ShopSettingsFixture {
  protected:
    // Rows are found by their place under the scroller's content, which matches the pack's index
    // in listDtoC(). The result is null when the dialog is not open or has fewer rows.
    DtoCItem* Row(int i) const {
        eng::Node* content = Find("AddCoinDialog", "Content/Scroller/Viewport/Content");
        return content && i < static_cast<int>(content->ChildCount())
                   ? content->Child(i)->GetBehaviour<DtoCItem>()
                   : nullptr;
    }
    static std::string Text(const eng::NodeRef& node) {
        auto* text = node ? node->GetBehaviour<eng::UIText>() : nullptr;
        return text ? text->Text() : "<none>";
    }
    // True means that the button took the click, not that the purchase went through: a refused
    // purchase returns true as well.
    bool Buy(int i) {
        DtoCItem* row = Row(i);
        return row && row->btnOK->GetBehaviour<eng::UIButton>()->Click();
    }
    // The flying copies on the tip layer.
    int Flights() const {
        int n = 0;
        // Tips may share this layer, so only children carrying a CurrencyFlight are counted.
        eng::Node& layer = KaloUI::ModTip::Ins()->GetNode();
        for (size_t i = 0; i < layer.ChildCount(); ++i)
            if (layer.Child(i)->GetBehaviour<CurrencyFlight>()) ++n;
        return n;
    }
};

TEST_F(AddCoinDialogTest, ListsEveryPackAndTheBarShowsBothBalances) {
    // The balances are set before the dialog opens, so the bar has to read them itself; no change
    // event reaches it here.
    progress.Game().SetCoin(9876);
    progress.Game().SetDiamond(54);
    AddCoinDialog::Show();
    EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/AddCoinDialog"}));
    Frame();
    ASSERT_NE(CoinDiamond::Ins(), nullptr);
    EXPECT_EQ(Text(CoinDiamond::Ins()->txtCoin), "9876");
    EXPECT_EQ(Text(CoinDiamond::Ins()->txtDiamond), "54");
    ASSERT_EQ(AddCoinDialog::Ins()->Cells().VisibleCount(), 6u);
    // The rows are compared with the module's own table, so a changed price or amount needs no
    // change in this test.
    const auto& packs = progress.Game().listDtoC();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Row(i), nullptr);
        EXPECT_EQ(Text(Row(i)->txtCoin), "x" + std::to_string(packs[i].Coin));
        EXPECT_EQ(Text(Row(i)->txtDiamond), std::to_string(packs[i].Diamond));
        // ImgPath is stored without its folder, hence the "UI/" in front.
        EXPECT_EQ(Row(i)->imgIcon->GetBehaviour<eng::UIImage>()->SpriteName(), "UI/" + packs[i].ImgPath);
    }
}

TEST_F(AddCoinDialogTest, ExactDiamondsBuyAndCoinsFlyToTheBarOneShortOpensTheShop) {
    // Pack 3 costs exactly these 50 diamonds, which leaves 0. The coins start at 0, so the balance
    // afterwards is the pack's 600.
    progress.Game().SetDiamond(50);
    AddCoinDialog::Show();
    Frame();
    ASSERT_TRUE(Buy(3));  // 600 coins for 50 diamonds
    EXPECT_EQ(progress.Game().Diamond(), 0);
    EXPECT_EQ(progress.Game().Coin(), 600);
    EXPECT_EQ(Tip(), LocalizedUtil::T("U_PURCHASESUCCEED"));
    EXPECT_EQ(Text(CoinDiamond::Ins()->txtCoin), "600");  // through the balance event
    // The copies are counted before any frame runs, while all of them are still in the air. Their
    // number is checked as a range, 3 to 9, and not as one value.
    const int flying = Flights();
    EXPECT_GE(flying, 3);
    EXPECT_LE(flying, 9);
    // Six frames of 0.25 make 1.5 seconds, enough for every copy to land and be removed.
    Frames(6, 0.25);  // a flight lasts one second of game time
    EXPECT_EQ(Flights(), 0);

    ASSERT_TRUE(Buy(0));  // 5 diamonds, none left
    EXPECT_EQ(Tip(), LocalizedUtil::T("U_LACKDIAMOND"));
    EXPECT_EQ(progress.Game().Coin(), 600);
    EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/ShopDialog"}));
    // The shop opens as a second group, so the exchange dialog stays below it instead of being
    // replaced.
    EXPECT_EQ(GroupCount(), 2u);  // over the exchange dialog
}

TEST_F(AddCoinDialogTest, TheBarFollowsBalancesOnlyWhileEnabled) {
    AddCoinDialog::Show();
    Frame();
    CoinDiamond* bar = CoinDiamond::Ins();
    ASSERT_NE(bar, nullptr);
    progress.Game().AddDiamond(7);
    EXPECT_EQ(Text(bar->txtDiamond), "7");
    // While disabled the bar misses the event: the balance goes to 12 but the text stays at 7.
    bar->SetEnabled(false);
    progress.Game().AddDiamond(5);
    EXPECT_EQ(Text(bar->txtDiamond), "7");
    bar->SetEnabled(true);
    // Adding 0 coins changes no balance but still raises the event, and the bar then rereads both
    // currencies. That is how the diamond text catches up to 7 + 5 = 12.
    progress.Game().AddCoin(0);
    EXPECT_EQ(Text(bar->txtDiamond), "12");
}

TEST_F(AddCoinDialogTest, AFlightBendsThroughItsMiddleKeyAndEndsOnTheTarget) {
    eng::Node& node = world.CreateNode("Copy");
    CurrencyFlight& flight = node.AddBehaviour<CurrencyFlight>();
    // The last two numbers are the offset of the middle key from the start: (100 + 40, 200 - 30)
    // gives the (140, 170) expected at 0.2. From 0.4 on the flight rests on the target.
    flight.Launch({100, 200, 5}, {-300, 900, 0}, 40, -30);
    // Only x and y are compared; z is ignored, so the 5 in the start position plays no part.
    auto near = [](eng::Vec3 a, eng::Vec3 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    };
    EXPECT_TRUE(near(flight.At(0), {100, 200, 0}));
    EXPECT_TRUE(near(flight.At(0.2f), {140, 170, 0}));
    EXPECT_TRUE(near(flight.At(0.4f), {-300, 900, 0}));
    EXPECT_TRUE(near(flight.At(1.0f), {-300, 900, 0}));
    Frame(0.5);
    // The argument of At is not the elapsed time in seconds: half a second into the flight the
    // node stands where At(0.2) says.
    EXPECT_TRUE(near(node.WorldPosition(), flight.At(0.2f)));
    Frame(0.5);
    EXPECT_TRUE(near(node.WorldPosition(), {-300, 900, 0}));
    // The weak reference is taken while the node is alive, because the plain reference must not be
    // used once the node is destroyed. The node is still on the target after one full second and
    // goes in the frame after that.
    eng::NodeRef ref = node;
    Frame(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(AddCoinDialogTest, OnlyCoinsAndDiamondsFlyAndTheLastCopyIsKept) {
    AddCoinDialog::Show();
    Frame();
    // A currency without a flying effect launches nothing and returns 0. The layer is therefore
    // still empty, and the count below can equal the diamonds exactly.
    EXPECT_EQ(CoinDiamond::Ins()->GetCurrencyEff({0, 0, 0}, GameClient::CurrencyType::Ads), 0);
    int diamonds = CoinDiamond::Ins()->GetCurrencyEff({0, 0, 0}, GameClient::CurrencyType::Diamond);
    EXPECT_GE(diamonds, 3);
    EXPECT_EQ(Flights(), diamonds);
    // goEff still refers to a copy after the launch, and its name shows that it was made from the
    // diamond effect.
    EXPECT_EQ(CoinDiamond::Ins()->goEff->Name(), "Eff_Diamond");
}

TEST_F(AddCoinDialogTest, BackClosesIt) {
    AddCoinDialog::Show();
    Frame();
    PressBack();
    EXPECT_EQ(GroupCount(), 0u);
    // The static instance is cleared on closing, so Ins() can be used to ask whether the dialog is
    // open.
    EXPECT_EQ(AddCoinDialog::Ins(), nullptr);
}

}  // namespace
