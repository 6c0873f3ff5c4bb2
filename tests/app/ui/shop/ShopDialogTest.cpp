// The shop over the menu stack with the real currency module: what it shows, buying packs at exact and
// short diamond balances, the two rewarded videos of an installation, the banner rule, and closing.
#include <gtest/gtest.h>

#include "engine/ui/UIImage.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "support/ShopSettingsFixture.h"
#include "ui/ModMenu.h"
#include "ui/shop/CoinItem.h"
#include "ui/shop/ShopDialog.h"

namespace {

using GameClient::CommonDefine;
using GameClient::ShopDialog;
using KaloPlugin::Localization::LocalizedUtil;

class ShopDialogTest : public testsupport::ShopSettingsFixture {
  protected:
    // Null when the shop is closed or the index is past the last cell, which lets the helpers
    // below report a failure instead of crashing.
    GameClient::CoinItem* Item(int i) const {
        eng::Node* content = Find("ShopDialog", "Content/Scroller/Viewport/Content");
        return content && i < static_cast<int>(content->ChildCount())
                   ? content->Child(i)->GetBehaviour<GameClient::CoinItem>()
                   : nullptr;
    }
    std::string ItemText(int i, const std::string& child) const {
        GameClient::CoinItem* item = Item(i);
        eng::Node* node = item ? item->GetNode().Find(child) : nullptr;
        auto* text = node ? node->GetBehaviour<eng::UIText>() : nullptr;
        return text ? text->Text() : "<none>";
    }
    // True means the click was accepted, also when the shop then refuses the purchase or the cell
    // has no pack.
    bool BuyItem(int i) {
        GameClient::CoinItem* item = Item(i);
        auto* button = item ? item->btnOK->GetBehaviour<eng::UIButton>() : nullptr;
        return button && button->Click();
    }
    std::string BottomCounter() const { return TextAt("ShopDialog", "Content/BottomAD/Button/Counter/Text"); }
    bool BottomShown() const { return ActiveAt("ShopDialog", "Content/BottomAD"); }
    // The click fails while the offer is hidden, which the video test uses to show that it can no
    // longer be started.
    bool ClickVideo() { return Click("ShopDialog", "Content/BottomAD/Button"); }
};

TEST_F(ShopDialogTest, OpensOverTheBackdropWithEveryPackAndTheBalances) {
    // Two different balances, set before opening, would reveal swapped coin and diamond texts.
    progress.Game().SetCoin(321);
    progress.Game().SetDiamond(45);
    ShopDialog::Show(false, {});
    ASSERT_NE(ShopDialog::Ins(), nullptr);
    EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/ShopDialog"}));
    EXPECT_EQ(TextAt("ShopDialog", "Top/Coin/CoinText"), "321");
    EXPECT_EQ(TextAt("ShopDialog", "Top/Diamond/DiamondText"), "45");
    // Always the coin page, whatever the caller asked for.
    EXPECT_TRUE(ShopDialog::Ins()->coinToggle->IsOn());
    EXPECT_TRUE(ActiveAt("ShopDialog", "Content/Tabs/CoinTab/On"));
    EXPECT_FALSE(ActiveAt("ShopDialog", "Content/Tabs/CoinTab/Off"));

    ASSERT_EQ(ShopDialog::Ins()->Cells().VisibleCount(), 6u);
    struct Expected {
        const char* coins;
        const char* price;
        const char* picture;
        const char* frame;
        const char* glow;
    };
    // The last two packs share picture 4, while frame and glow go on counting to 5 and 15. The
    // picture index therefore stops one short of the others.
    const Expected packs[] = {
        {"x50", "5", "UI/i_shopcoin_0", "UI/i_skill0", "UI/i_skill10"},
        {"x110", "10", "UI/i_shopcoin_1", "UI/i_skill1", "UI/i_skill11"},
        {"x230", "20", "UI/i_shopcoin_2", "UI/i_skill2", "UI/i_skill12"},
        {"x600", "50", "UI/i_shopcoin_3", "UI/i_skill3", "UI/i_skill13"},
        {"x1250", "100", "UI/i_shopcoin_4", "UI/i_skill4", "UI/i_skill14"},
        {"x2600", "200", "UI/i_shopcoin_4", "UI/i_skill5", "UI/i_skill15"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        GameClient::CoinItem* item = Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ItemText(i, "TxtCoin"), packs[i].coins);
        EXPECT_EQ(ItemText(i, "BtnOK/TxtDiamond"), packs[i].price);
        EXPECT_EQ(item->imgIcon->GetBehaviour<eng::UIImage>()->SpriteName(), packs[i].picture);
        EXPECT_EQ(item->frameBg->GetBehaviour<eng::UIImage>()->SpriteName(), packs[i].frame);
        EXPECT_EQ(item->iconBg->GetBehaviour<eng::UIImage>()->SpriteName(), packs[i].glow);
    }
    // No video has been watched yet, so both are left. As long as one is left the offer is shown
    // and the banner stays hidden, which is why hideBanner is the single call recorded.
    EXPECT_EQ(BottomCounter(), "2/2");
    EXPECT_EQ(TextAt("ShopDialog", "Content/BottomAD/Button/Label"),
              LocalizedUtil::T("ShopDialog_Video_Text", 50));
    EXPECT_TRUE(BottomShown());
    EXPECT_EQ(calls, std::vector<std::string>{"hideBanner"});

    // The keys start on the first pack, not on the video offer or the close button.
    input.BeginFrame();
    // The focus is read only after one input frame and one update of the UI, which give the
    // navigation the chance to place it.
    ui.Update();
    const eng::Node* focused = ui.Navigation().Current();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, Item(0)->btnOK.Get());
}

TEST_F(ShopDialogTest, APackIsBoughtWithExactlyItsPriceAndRefusedOneDiamondShort) {
    struct Case {
        int diamonds;
        int pack;
        bool bought;
    };
    // Each price is tried exactly and one short: pack 5 costs 200 and pack 0 costs 5. With 200
    // diamonds pack 5 leaves 0 diamonds and 7 + 2600 = 2607 coins; with 199 nothing changes.
    for (const Case c : {Case{200, 5, true}, Case{199, 5, false}, Case{5, 0, true}, Case{4, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.diamonds << " diamonds, pack " << c.pack);
        // The coins start at 7 and not at 0, so a purchase that overwrote the balance instead of
        // adding to it would fail.
        progress.Game().SetCoin(7);
        progress.Game().SetDiamond(c.diamonds);
        ShopDialog::Show(true, {});
        const auto& pack = progress.Game().listDtoC()[c.pack];
        ASSERT_TRUE(BuyItem(c.pack));
        if (c.bought) {
            EXPECT_EQ(progress.Game().Diamond(), c.diamonds - pack.Diamond);
            EXPECT_EQ(progress.Game().Coin(), 7 + pack.Coin);
            EXPECT_EQ(Tip(), LocalizedUtil::T("U_PURCHASESUCCEED"));
        } else {
            EXPECT_EQ(progress.Game().Diamond(), c.diamonds);
            EXPECT_EQ(progress.Game().Coin(), 7);
            EXPECT_EQ(Tip(), LocalizedUtil::T("U_LACKDIAMOND"));
        }
        // The texts at the top must agree with the module after a refusal as well as after a
        // purchase.
        EXPECT_EQ(TextAt("ShopDialog", "Top/Coin/CoinText"), std::to_string(progress.Game().Coin()));
        EXPECT_EQ(TextAt("ShopDialog", "Top/Diamond/DiamondText"), std::to_string(progress.Game().Diamond()));
        EXPECT_EQ(ShopDialog::Ins()->Cells().VisibleCount(), 6u);
        // The shop is closed in every round, so the next case opens a fresh one on an empty stack.
        ShopDialog::Ins()->OnClose();
        ASSERT_EQ(GroupCount(), 0u);
    }
}

TEST_F(ShopDialogTest, ACellGivenOtherDataForgetsItsPackAndKeepsItsTexts) {
    progress.Game().SetDiamond(1000);
    ShopDialog::Show(true, {});
    GameClient::CoinItem* item = Item(3);
    ASSERT_NE(item, nullptr);
    // An int is not a pack, so the cell drops its Data but leaves its texts alone. The click below
    // is still accepted and takes nothing, although 1000 diamonds would easily pay the 50 of the
    // old pack.
    item->UpdateCell(std::any(42));
    EXPECT_FALSE(item->Data.has_value());
    EXPECT_EQ(ItemText(3, "TxtCoin"), "x600");
    ASSERT_TRUE(BuyItem(3));  // nothing to buy
    EXPECT_EQ(progress.Game().Diamond(), 1000);
}

TEST_F(ShopDialogTest, TwoWatchedVideosPayFiftyCoinsEachThenTheItemGivesWayToTheBanner) {
    progress.Game().SetCoin(10);
    ShopDialog::Show(true, {});

    // With no video ready the click only shows a tip; the video is never requested.
    videoReady = false;
    ASSERT_TRUE(ClickVideo());
    EXPECT_EQ(Tip(), LocalizedUtil::T("U_ADNOTREADY"));
    EXPECT_EQ(Count("showVideo:shoppage"), 0);

    videoReady = true;
    ASSERT_TRUE(ClickVideo());
    ASSERT_EQ(Count("showVideo:shoppage"), 1);
    ASSERT_TRUE(videoStart);
    // The advert's start callback stops game time, and its finish callback has to start it again
    // whether or not the video was watched to the end.
    videoStart();
    EXPECT_EQ(clock.TimeScale(), 0);
    PressBack();  // Back belongs to the advert while it plays
    ASSERT_NE(ShopDialog::Ins(), nullptr);
    // The callback is moved into a local first, so the call does not depend on the fixture's
    // member while it runs.
    auto finish = std::move(videoFinish);
    // A video broken off pays nothing and does not use up the allowance, so two are still left
    // afterwards.
    finish(false);
    EXPECT_EQ(Tip(), LocalizedUtil::T("U_ADNOTCOMPLETE"));
    EXPECT_EQ(clock.TimeScale(), 1);
    EXPECT_EQ(CommonDefine::ADExtraCoinTimesInSkillPage(), 2);
    EXPECT_EQ(progress.Game().Coin(), 10);

    // The coins go from 10 to 60 and then 110, while the videos left go from 2 to 1 and then 0.
    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(ClickVideo());
        PlayVideo(true);
        EXPECT_EQ(clock.TimeScale(), 1);
        EXPECT_EQ(progress.Game().Coin(), 10 + 50 * watched);
        EXPECT_EQ(Tip(), LocalizedUtil::T("U_GAINCOIN", 50));
        EXPECT_EQ(TextAt("ShopDialog", "Top/Coin/CoinText"), std::to_string(10 + 50 * watched));
        EXPECT_EQ(CommonDefine::ADExtraCoinTimesInSkillPage(), 2 - watched);
    }
    // With the allowance used up, the offer and the banner change places at once, without
    // reopening the shop.
    EXPECT_FALSE(BottomShown());
    EXPECT_EQ(Count("showBanner"), 1);
    ASSERT_FALSE(ClickVideo());  // hidden
    // One broken off and two watched make three. The click with no video ready and the click on
    // the hidden button add none.
    EXPECT_EQ(Count("showVideo:shoppage"), 3);

    // The list is emptied so that it shows only what closing does, which is to hide the banner
    // again.
    calls.clear();
    ShopDialog::Ins()->OnClose();
    EXPECT_EQ(calls, std::vector<std::string>{"hideBanner"});

    // The allowance is the installation's: after a restart the shop opens with the banner, no item.
    progress.Restart();
    ShopDialog::Show(true, {});
    EXPECT_FALSE(BottomShown());
    // The list was not cleared after closing, so its first entry is the one left by OnClose. The
    // opening adds showBanner.
    EXPECT_EQ(calls, (std::vector<std::string>{"hideBanner", "showBanner"}));
}

TEST_F(ShopDialogTest, AVideoWatchedToTheEndPaysAlsoWhenTheShopClosedMeanwhile) {
    ShopDialog::Show(true, {});
    ASSERT_TRUE(ClickVideo());
    // The shop is closed while the video is still pending, and a frame passes before the video
    // ends. The reward must therefore not depend on the dialog: 50 coins are paid, one video is
    // used up and time runs again.
    ShopDialog::Ins()->OnClose();
    Frame();
    PlayVideo(true);
    EXPECT_EQ(progress.Game().Coin(), 50);
    EXPECT_EQ(CommonDefine::ADExtraCoinTimesInSkillPage(), 1);
    EXPECT_EQ(clock.TimeScale(), 1);
}

TEST_F(ShopDialogTest, TheCloseButtonAndBackCloseTheShopAndRunTheCallbackOnce) {
    int closed = 0;
    ShopDialog::Show(true, [&] { ++closed; });
    ASSERT_TRUE(Click("ShopDialog", "Content/CloseBtn"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GroupCount(), 0u);
    // The instance is already cleared right after the click, without a frame in between.
    EXPECT_EQ(ShopDialog::Ins(), nullptr);

    ShopDialog::Show(true, [&] { ++closed; });
    Frame();
    PressBack();
    // The count goes from 1 to 2. A callback kept from the first opening would have made it 3.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(GroupCount(), 0u);
}

}  // namespace
