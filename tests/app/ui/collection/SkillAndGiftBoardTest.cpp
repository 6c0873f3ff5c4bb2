/*
 * Opens the skills-and-gifts board, clicks its nodes by path and checks both what the player would
 * see and what the game data then holds. Money is set through progress, and the board's labels
 * follow it on opening, after a purchase and when a shop closes, so tests that need a balance set
 * it before Open. A purchase takes two clicks: the cell's button brings up the unlock dialog, and
 * Confirm presses the button in that dialog. Shop requests, events and banner calls are only
 * recorded, and the tests compare those records with labels, tips and the save file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/ui/RectTransform.h"
#include "support/CollectionFixture.h"
#include "ui/collection/CommonUnlockDialog.h"
#include "ui/collection/GiftItem.h"
#include "ui/collection/SkillAndGiftBoard.h"
#include "ui/collection/SkillItem.h"

namespace {

using namespace collection_test;
using GameClient::CommonDefine;
using GameClient::SkillAndGiftBoard;

// closed counts the runs of the callback given to Show. The cell helpers look the board up through
// Ins() on each call, so they need a board that is open.
class SkillAndGiftBoardTest : public CollectionFixture {
  protected:
    eng::Node& Open() {
        SkillAndGiftBoard::Show([this] { ++closed; });
        EXPECT_NE(SkillAndGiftBoard::Ins(), nullptr);
        return SkillAndGiftBoard::Ins()->GetNode();
    }
    eng::Node& SkillCell(int i) { return *Find(Board(), "SkillParent")->Child(static_cast<size_t>(i)); }
    eng::Node& GiftCell(int i) { return *Find(Board(), "GiftParent")->Child(static_cast<size_t>(i)); }
    eng::Node& Board() { return SkillAndGiftBoard::Ins()->GetNode(); }
    // Confirms the unlock dialog on top.
    void Confirm() {
        // The board is one group and the dialog must be a second; with fewer than two, the click
        // below would search the board's own group. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_GE(GroupCount(), 2u);
        ASSERT_TRUE(Click(*menu->TopPage()->Groups.back()->Items.at(1).Instance, "UnlockButton"));
    }
    int closed = 0;
};

TEST_F(SkillAndGiftBoardTest, OpensOnTheSkillsPageWithEveryRowOfBothTablesAndTheBalances) {
    progress.Game().SetCoin(800);  // exactly the price of skill 1
    progress.Game().SetDiamond(7);
    eng::Node& board = Open();
    // Two frames of 0.2 s make 0.4 s, enough for the 0.3 s grow-in to end and leave the scale at
    // 1.
    Frames(2, 0.2);
    EXPECT_EQ(bannersShown, 1);
    EXPECT_EQ(board.Find("Content")->LocalScale().x, 1) << "grown in over 0.3 s";
    EXPECT_EQ(TextAt(board, "CoinText"), "800");
    EXPECT_EQ(TextAt(board, "DiamondText"), "7");
    EXPECT_FALSE(SkillAndGiftBoard::Ins()->IsGiftPageShown());
    EXPECT_TRUE(ShownAt(board, "SkillTab/On"));
    EXPECT_FALSE(ShownAt(board, "GiftTab/On"));
    EXPECT_EQ(SkillAndGiftBoard::Ins()->SkillItems().size(), progress.Skill().GetSkills().size());
    EXPECT_EQ(SkillAndGiftBoard::Ins()->GiftItems().size(), progress.Gift().GetGifts().size());
    EXPECT_FALSE(SkillCell(9).ActiveSelf()) << "spare cells are hidden";

    // A fresh save owns only skill 0, which is selected; locked cells have no label and show their price.
    EXPECT_EQ(TextAt(SkillCell(0), "Button/Text"), T("U_SELECTED"));
    EXPECT_FALSE(ShownAt(SkillCell(0), "Lock"));
    EXPECT_FALSE(ShownAt(SkillCell(0), "Price"));
    EXPECT_EQ(TextAt(SkillCell(0), "Title"), "Boom");
    EXPECT_EQ(TextAt(SkillCell(1), "Button/Text"), "");
    EXPECT_TRUE(ShownAt(SkillCell(1), "Lock"));
    EXPECT_EQ(TextAt(SkillCell(1), "Price/Text"), T("U_CONSUM") + "800");
    // 800 coins against a price of 800 must count as enough. The same picture also marks a gift at
    // its highest level in a later test.
    EXPECT_EQ(PictureAt(SkillCell(1), "Button"), "UI/i_maxlevel") << "affordable at exactly the price";
    EXPECT_EQ(PictureAt(SkillCell(2), "Button"), "UI/i_lock");
    EXPECT_EQ(PictureAt(SkillCell(5), "Price/Icon"), "UI/i_diamond");
    EXPECT_EQ(PictureAt(SkillCell(3), "Icon"), "UI/Skill/3/Icon");

    ASSERT_TRUE(Click(board, "GiftTab"));
    EXPECT_TRUE(SkillAndGiftBoard::Ins()->IsGiftPageShown());
    EXPECT_TRUE(ShownAt(board, "GiftTab/On"));
    EXPECT_TRUE(ShownAt(board, "SkillTab/Off"));
    EXPECT_EQ(TextAt(GiftCell(0), "Desc"), "Starting speed -3%");
    EXPECT_EQ(TextAt(GiftCell(6), "Desc"), "Combo window lasts 1s longer") << "gift 6 is no percentage";
}

TEST_F(SkillAndGiftBoardTest, BuyingASkillKeepsTheSelectionAndSelectingMovesTheSelectedLabel) {
    progress.Game().SetCoin(2000);
    Open();
    ASSERT_TRUE(Click(SkillCell(4), "Button"));  // Double Score, 2000 coins
    Confirm();
    EXPECT_EQ(progress.Game().Coin(), 0);
    EXPECT_TRUE(progress.Skill().GetSkillByID(4)->IsUnlock());
    EXPECT_EQ(TipText(), T("U_UNLOCKSUCCESS"));
    EXPECT_EQ(TextAt(Board(), "CoinText"), "0");
    EXPECT_EQ(TextAt(SkillCell(4), "Button/Text"), T("U_SELECT"));
    EXPECT_FALSE(ShownAt(SkillCell(4), "Lock"));
    EXPECT_EQ(CommonDefine::SelectedSkillID(), 0) << "buying does not select";

    ASSERT_TRUE(Click(SkillCell(4), "Button"));
    EXPECT_EQ(CommonDefine::SelectedSkillID(), 4);
    EXPECT_EQ(TextAt(SkillCell(4), "Button/Text"), T("U_SELECTED"));
    EXPECT_EQ(TextAt(SkillCell(0), "Button/Text"), T("U_SELECT"));
    // Moving the selection rewrites other cells too, since cell 0 went back to the select label.
    // Locked cells must be left out of that, or they would offer a skill the player does not own.
    EXPECT_EQ(TextAt(SkillCell(1), "Button/Text"), "") << "locked cells keep their empty label";

    // Too few diamonds for skill 5: the shop opens on its diamond page, the skill stays locked.
    ASSERT_TRUE(Click(SkillCell(5), "Button"));
    Confirm();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_FALSE(shops[0].isCoin);
    // The balance changes without the board's knowledge, as a purchase in the shop would do it.
    // onClose is the callback that came with the shop request, and running it brings the new
    // number onto the board.
    progress.Game().SetDiamond(99);
    shops[0].onClose();
    EXPECT_EQ(TextAt(Board(), "DiamondText"), "99") << "the shop's closing refreshes the balances";
    EXPECT_FALSE(progress.Skill().GetSkillByID(5)->IsUnlock());
}

TEST_F(SkillAndGiftBoardTest, GiftsUnlockAndUpgradeAtTheirPricesApplyTheirLevelAndCountTheSpending) {
    progress.Game().SetCoin(1100);
    ASSERT_TRUE(Click(Open(), "GiftTab"));
    ASSERT_TRUE(Click(GiftCell(0), "Button"));  // Gentle Start: 300, then 300, then 500
    Confirm();
    EXPECT_EQ(progress.Game().Coin(), 800);
    EXPECT_EQ(progress.Gift().GetGiftByID(0)->GiftLevel, 1);
    // Reads the file right after the purchase, with no close or quit in between. The fragments
    // below are matched as plain text, so they rely on compact JSON without spaces.
    const std::string saved = progress.Data().ReadFile("SaveData");  // a kill now loses neither
    EXPECT_NE(saved.find(R"("GiftInfo":{"0":{"GiftLevel":1}})"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("Coin":800)"), std::string::npos) << saved;
    // Each level adds 0.03, so level 1 gives 0.03 and level 3 gives 0.09 further down.
    EXPECT_FLOAT_EQ(CommonDefine::FirstSpeedMinus(), 0.03f);
    EXPECT_EQ(TextAt(GiftCell(0), "Button/Text"), T("U_UPGRADE"));
    EXPECT_EQ(PictureAt(GiftCell(0), "Button"), "UI/i_select");
    EXPECT_EQ(TextAt(GiftCell(0), "Price/Text"), T("U_CONSUM") + "300");

    ASSERT_TRUE(Click(GiftCell(0), "Button"));
    Confirm();
    ASSERT_TRUE(Click(GiftCell(0), "Button"));
    Confirm();
    EXPECT_EQ(progress.Game().Coin(), 0);
    EXPECT_EQ(progress.Gift().GetGiftByID(0)->GiftLevel, 3);
    EXPECT_FLOAT_EQ(CommonDefine::FirstSpeedMinus(), 0.09f);
    EXPECT_EQ(TextAt(GiftCell(0), "Desc"), "Starting speed -9%");
    EXPECT_EQ(TextAt(GiftCell(0), "Level"), "Lv. 3/5");
    EXPECT_EQ(CommonDefine::TotalConsumInGift(), 1100);
    // There is one event per purchase, and the last carries the running total of 300 + 300 + 500 =
    // 1100, not the 500 of that step. The ASSERT keeps back() off an empty list.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), "天赋花费金币总额|天赋花费金币总额1100");

    // Short of the next 800: the shop opens on coins and nothing changes.
    ASSERT_TRUE(Click(GiftCell(0), "Button"));
    Confirm();
    EXPECT_EQ(progress.Gift().GetGiftByID(0)->GiftLevel, 3);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_TRUE(shops[0].isCoin);
    EXPECT_EQ(TipText(), T("U_LACKCOIN"));
}

TEST_F(SkillAndGiftBoardTest, AOneLevelGiftReachesItsTopOnUnlockAndThenRefusesWithATip) {
    progress.Game().SetCoin(5000);
    ASSERT_TRUE(Click(Open(), "GiftTab"));
    ASSERT_TRUE(Click(GiftCell(11), "Button"));  // Second Wind, one level
    Confirm();
    EXPECT_EQ(TextAt(GiftCell(11), "Button/Text"), T("U_MAXLEVEL"));
    EXPECT_EQ(PictureAt(GiftCell(11), "Button"), "UI/i_maxlevel");
    EXPECT_FALSE(ShownAt(GiftCell(11), "Price"));
    const size_t groups = GroupCount();
    ASSERT_TRUE(Click(GiftCell(11), "Button"));
    EXPECT_EQ(GroupCount(), groups) << "no dialog at the highest level";
    EXPECT_EQ(TipText(), T("U_MAXLEVEL"));
}

// The banner advert is up while the board is: both lists end above its strip, so the last row (Immunity,
// Soft Landing) scrolls fully into view and the remote's focus never lands under the advert.
TEST_F(SkillAndGiftBoardTest, BothListsEndAboveTheBannerStrip) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/UI/SimulatedBanner.json");
    std::ostringstream banner;
    banner << in.rdbuf();
    // The match results point into the searched string, so it needs a name and must outlive strip.
    const std::string layout = banner.str();
    std::smatch strip;
    // [\s\S] also matches line breaks, which a dot would not, and the lazy *? stops at the first
    // fitting size after the name instead of running on to a later one. An unreadable file gives
    // an empty text and fails here.
    ASSERT_TRUE(
        std::regex_search(layout, strip, std::regex(R"re("name": "Strip"[\s\S]*?"size": \[0, (\d+)\])re")))
        << "the banner layout names its strip's height";
    const float stripHeight = std::stof(strip[1].str());
    eng::Node& board = Open();
    Frames(2, 0.2);
    const eng::RectTransform* root = eng::RectTransform::Of(board);
    const auto rootCorners = root->WorldCorners();
    // Corner 0 is at the bottom and corner 1 at the top, with y growing downwards in pixels, so
    // the difference is positive. If the root were 1920 units over 960 pixels the factor would be
    // 2, and a viewport ending 100 pixels above the bottom would have 200 units to compare with
    // the strip's height.
    const float unitsPerPixel = root->Size().y / (rootCorners[0].y - rootCorners[1].y);
    for (const char* page : {"SkillPage/Viewport", "GiftPage/Viewport"}) {
        const auto corners = eng::RectTransform::Of(*Find(board, page))->WorldCorners();
        const float aboveBottom = (rootCorners[0].y - corners[0].y) * unitsPerPixel;
        EXPECT_GE(aboveBottom, stripHeight) << page;
    }
}

TEST_F(SkillAndGiftBoardTest, ClosingHidesTheBannerRunsTheCallerAndDestroysTheBoard) {
    Open();
    ASSERT_TRUE(Click(Board(), "CloseButton"));
    EXPECT_EQ(bannersHidden, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(SkillAndGiftBoard::Ins(), nullptr);
    EXPECT_EQ(GroupCount(), 0u);

    Open();
    Frame(1.0 / 30);
    PressKey("Escape");
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(GroupCount(), 0u);
}

TEST_F(SkillAndGiftBoardTest, TheBalanceButtonsOpenTheShopOnTheirPage) {
    Open();
    ASSERT_TRUE(Click(Board(), "CoinButton"));
    ASSERT_TRUE(Click(Board(), "DiamondButton"));
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_TRUE(shops[0].isCoin);
    EXPECT_FALSE(shops[1].isCoin);
    progress.Game().SetCoin(321);
    // This shop was opened for diamonds, yet its closing must refresh the coin label too: the
    // refresh does not depend on the page asked for.
    shops[1].onClose();
    EXPECT_EQ(TextAt(Board(), "CoinText"), "321");
}

}  // namespace
