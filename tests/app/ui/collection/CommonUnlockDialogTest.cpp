/*
 * Tests the dialog that asks the player to pay for unlocking or upgrading an item. Open shows it
 * with two counting callbacks; a test then clicks a control by name and compares the balance, the
 * counters, the recorded shops and the number of open groups. A paid confirmation runs the success
 * callback at once, while a short balance opens the shop and leaves the refresh to run when the
 * shop closes. Counters and shop records belong to the fixture, so a test that goes through
 * several purchases has to clear them itself.
 */
#include <gtest/gtest.h>

#include "support/CollectionFixture.h"
#include "ui/collection/CommonUnlockDialog.h"

namespace {

using namespace collection_test;
using GameClient::CommonDialogShowType;
using GameClient::CommonUnlockDialog;

class CommonUnlockDialogTest : public CollectionFixture {
  protected:
    // The dialog's node (the group's second object, after the backdrop).
    eng::Node& Open(CommonDialogShowType type, int kind, int cost) {
        // The node returned belongs to the open dialog, so the reference is of use only until the
        // dialog closes. Should the group hold fewer than two items, at(1) throws instead of
        // reading past the end.
        group = CommonUnlockDialog::Show(
            type, kind, "Candy", cost, [this] { ++successes; }, [this] { ++refreshes; });
        EXPECT_TRUE(group && group->Items.size() == 2);
        return *group->Items.at(1).Instance;
    }
    KaloUI::UIGroupRef group;
    int successes = 0, refreshes = 0;
};

// Kind 0 pays in coins and kind 1 in diamonds. The cases below fill the fields by position, so
// changing their order here changes what each case means.
struct PurchaseCase {
    int kind, cost, coins, diamonds;
    bool paid;
    const char* lackTip;  // nullptr: no shop, no tip
    int coinsAfter, diamondsAfter;
};

TEST_F(CommonUnlockDialogTest, ConfirmingPaysAtAnExactBalanceAndSendsAShortOneToTheShop) {
    // A price of 100 against 100 coins pays and leaves 0. Against 99 it fails and takes nothing,
    // and the 50 diamonds are not used to make up the difference.
    const PurchaseCase cases[] = {
        {0, 100, 100, 0, true, nullptr, 0, 0},
        {0, 100, 99, 50, false, "U_LACKCOIN", 99, 50},
        {1, 12, 500, 12, true, nullptr, 500, 0},
        {1, 12, 500, 11, false, "U_LACKDIAMOND", 500, 11},
        {5, 100, 1000, 1000, false, nullptr, 1000, 1000},  // no such payment kind: nothing at all
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.cost) + " with " +
                     std::to_string(c.coins) + "/" + std::to_string(c.diamonds));
        progress.Game().SetCoin(c.coins);
        progress.Game().SetDiamond(c.diamonds);
        // The counters and the shop list would otherwise carry over from the case before, and the
        // exact counts below would be wrong.
        successes = refreshes = 0;
        shops.clear();
        // A tip raised by an earlier case may still be there; hiding it keeps it from being taken
        // for this one's.
        if (GameClient::CommonTip::Ins()) GameClient::CommonTip::Ins()->GetNode().SetActive(false);
        eng::Node& dialog = Open(CommonDialogShowType::Unlock, c.kind, c.cost);
        ASSERT_TRUE(Click(dialog, "UnlockButton"));
        EXPECT_EQ(GroupCount(), 0u) << "the dialog closes in every case";
        EXPECT_EQ(successes, c.paid ? 1 : 0);
        EXPECT_EQ(progress.Game().Coin(), c.coinsAfter);
        EXPECT_EQ(progress.Game().Diamond(), c.diamondsAfter);
        // For a short balance, the shop, the tip and the refresh are checked together. Kind 5 is
        // unpaid too but has no tip, so it takes the other branch and must open no shop.
        if (c.lackTip) {
            ASSERT_EQ(shops.size(), 1u);
            EXPECT_EQ(shops[0].isCoin, c.kind == 0) << "the shop opens on the page of the missing currency";
            EXPECT_EQ(TipText(), T(c.lackTip));
            ASSERT_TRUE(shops[0].onClose);
            // The shop is only recorded, not shown, so its closing is played by calling the
            // callback by hand.
            shops[0].onClose();
            EXPECT_EQ(refreshes, 1) << "closing the shop runs the caller's refresh";
        } else {
            EXPECT_TRUE(shops.empty());
        }
    }
}

TEST_F(CommonUnlockDialogTest, TheTwoFormsNameTheItemThePriceAndTheCurrency) {
    eng::Node& unlock = Open(CommonDialogShowType::Unlock, 1, 60);
    EXPECT_EQ(TextAt(unlock, "TitleText"), T("U_Unlock"));
    EXPECT_EQ(TextAt(unlock, "DescText"), "Unlock Candy?");
    EXPECT_EQ(TextAt(unlock, "CostText"), T("U_PAY") + " 60");
    EXPECT_EQ(TextAt(unlock, "UnlockButton/Text"), T("U_Unlock"));
    EXPECT_EQ(PictureAt(unlock, "ConsumImg"), "UI/i_diamond");
    // Closes the first form before the second opens, so only one dialog is up at a time.
    ASSERT_TRUE(Click(unlock, "CloseButton"));

    eng::Node& upgrade = Open(CommonDialogShowType::Upgrade, 0, 700);
    EXPECT_EQ(TextAt(upgrade, "TitleText"), T("U_UPGRADE"));
    EXPECT_EQ(TextAt(upgrade, "DescText"), "Upgrade Candy?");
    EXPECT_EQ(TextAt(upgrade, "UnlockButton/Text"), T("U_UPGRADE"));
    EXPECT_EQ(PictureAt(upgrade, "ConsumImg"), "UI/i_coin");
}

// Chinese sets no space around the name, quotes it in corner brackets and ends on a full-width question
// mark; English puts the question mark right after the name.
TEST_F(CommonUnlockDialogTest, TheQuestionReadsAsEachLanguageWritesIt) {
    struct Case {
        L10n::LanguageEnum language;
        CommonDialogShowType type;
        const char* question;
    };
    const Case cases[] = {
        {L10n::LanguageEnum::zh, CommonDialogShowType::Upgrade, "是否升级「Candy」？"},
        {L10n::LanguageEnum::zh, CommonDialogShowType::Unlock, "解锁「Candy」？"},
        {L10n::LanguageEnum::zht, CommonDialogShowType::Upgrade, "是否升級「Candy」？"},
        {L10n::LanguageEnum::en, CommonDialogShowType::Unlock, "Unlock Candy?"},
    };
    for (const Case& c : cases) {
        // The fixture starts out with its own texts loaded. They are dropped before the new
        // language is set and its tables are read, and the dialog is opened only after that.
        l10n_test::ResetLocalization();
        L10n::Localization::Init(c.language);
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        eng::Node& dialog = Open(c.type, 0, 100);
        EXPECT_EQ(TextAt(dialog, "DescText"), c.question);
        ASSERT_TRUE(Click(dialog, "CloseButton"));
    }
}

TEST_F(CommonUnlockDialogTest, CloseButtonAndBackRunNeitherActionAndBackClosesOnlyTheDialog) {
    progress.Game().SetCoin(1000);
    ASSERT_TRUE(Click(Open(CommonDialogShowType::Unlock, 0, 100), "CloseButton"));
    EXPECT_EQ(GroupCount(), 0u);

    // A screen below the dialog stays when Back closes the dialog.
    KaloUI::UIGroupRef below = menu->Overlay({"UI/AlphaBlack"});
    // Two groups are open now. Back must take away just the upper one, so the count falls to 1 and
    // the last group on the page is the one opened first.
    Open(CommonDialogShowType::Unlock, 0, 100);
    Frame(1.0 / 30);
    PressKey("Escape");
    EXPECT_EQ(GroupCount(), 1u);
    EXPECT_EQ(menu->TopPage()->Groups.back(), below);
    // Both counters only ever go up, so a sum of zero means that neither callback ran.
    EXPECT_EQ(successes + refreshes, 0);
    EXPECT_EQ(progress.Game().Coin(), 1000);
    EXPECT_TRUE(shops.empty());
}

// With 10 coins, a plain "balance is at least the price" test would let -500 through, and
// subtracting it would raise the balance to 510. The coins must stay at 10 and success must not
// run.
TEST_F(CommonUnlockDialogTest, ANegativePriceFromTheTablesIsRefused) {
    progress.Game().SetCoin(10);
    ASSERT_TRUE(Click(Open(CommonDialogShowType::Unlock, 0, -500), "UnlockButton"));
    EXPECT_EQ(progress.Game().Coin(), 10);
    EXPECT_EQ(successes, 0);
}

}  // namespace
