/*
 * Drives the skin board and its carousel, where one skin at a time rests in the middle and the
 * name, price and action button describe it. A step or a released drag sets the new centre index
 * at once and then slides the grid over several frames. Further steps are refused during the
 * slide, so tests call Settle between them. The action button puts an owned skin in use or opens
 * the unlock dialog for a locked one. The last test builds bare carousels without the board to
 * reach the setup errors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "support/CollectionFixture.h"
#include "ui/collection/CenterOnChild.h"
#include "ui/collection/SkinBoard.h"

namespace {

using namespace collection_test;
using GameClient::CenterOnChild;
using GameClient::CommonDefine;
using GameClient::SkinBoard;

class SkinBoardTest : public CollectionFixture {
  protected:
    eng::Node& Open() {
        SkinBoard::Show([this] { ++closed; });
        EXPECT_NE(SkinBoard::Ins(), nullptr);
        return SkinBoard::Ins()->GetNode();
    }
    eng::Node& Board() { return SkinBoard::Ins()->GetNode(); }
    CenterOnChild& Carousel() { return *SkinBoard::Ins()->Carousel(); }
    void Settle() {
        // At 30 frames a second the limit of 120 is 4 s, so a slide that never ends fails the
        // ASSERT instead of hanging the test. When nothing moves, no frame is run.
        for (int i = 0; i < 120 && Carousel().IsCentering(); ++i) Frame(1.0 / 30);
        ASSERT_FALSE(Carousel().IsCentering());
    }
    void Confirm() {
        ASSERT_GE(GroupCount(), 2u);
        ASSERT_TRUE(Click(*menu->TopPage()->Groups.back()->Items.at(1).Instance, "UnlockButton"));
    }
    // The x of skin cell i's centre in the viewport's units (0 is the middle of the carousel).
    float CellOffset(int i) {
        eng::Node* grid = Find(Board(), "Grid");
        // The grid's first child is not a skin cell, so skin i is child i + 1; the preview of skin
        // 2 is likewise looked up at Child(3). Cell positions are relative to the grid, and the
        // slide moves the grid: with the grid at -300 and the cell at 300 the sum is 0, the
        // middle.
        eng::Node* cell = grid->Child(static_cast<size_t>(i) + 1);
        return grid->LocalPosition().x + cell->LocalPosition().x;
    }
    int closed = 0;
};

TEST_F(SkinBoardTest, AFreshSaveOpensCentredOnTheFirstSkinInUse) {
    progress.Game().SetCoin(42);
    eng::Node& board = Open();
    EXPECT_EQ(bannersShown, 1);
    EXPECT_EQ(Carousel().GetCenterIndex(), 0);
    EXPECT_EQ(Carousel().Stops().size(), progress.Skin().GetSkins().size())
        << "one stop per skin, spares hidden";
    // The test has run no frame since Show, so the board must place the grid directly as it opens
    // and not slide to the skin in use.
    EXPECT_NEAR(CellOffset(0), 0, 0.5f) << "the first skin sits in the middle at once";
    EXPECT_EQ(TextAt(board, "NameText"), "Classic");
    EXPECT_EQ(PictureAt(board, "NameSkin"), "UI/Skin/0/Block_en");
    EXPECT_EQ(PictureAt(*Find(board, "Grid")->Child(3), "SkinImage"), "UI/Skin/2/Preview");
    EXPECT_TRUE(ShownAt(board, "ActionButton/Text"));
    EXPECT_EQ(TextAt(board, "ActionButton/Text"), T("U_USED"));
    EXPECT_FALSE(ShownAt(board, "ActionButton/Price/Text"));
    EXPECT_FALSE(ShownAt(board, "LeftButton"));
    EXPECT_TRUE(ShownAt(board, "RightButton"));
    EXPECT_EQ(TextAt(board, "CoinText"), "42");
}

TEST_F(SkinBoardTest, ArrowsStepOneSkinAreRefusedWhileMovingAndStopAtTheEnds) {
    eng::Node& board = Open();
    eng::LogCapture log;
    EXPECT_FALSE(ShownAt(board, "LeftButton"));
    // Called directly because the left arrow is hidden here; the step itself must be refused at
    // index 0.
    SkinBoard::Ins()->OnPreveClick();  // as an arrow press would
    EXPECT_EQ(Carousel().GetCenterIndex(), 0);
    EXPECT_FALSE(Carousel().IsCentering());

    ASSERT_TRUE(Click(board, "RightButton"));
    EXPECT_TRUE(Carousel().IsCentering());
    // Click succeeds because the button still takes the press. The refusal shows in the index,
    // which stays at 1 instead of reaching 2, and in the log line.
    ASSERT_TRUE(Click(board, "RightButton"));  // still moving: refused
    EXPECT_EQ(Carousel().GetCenterIndex(), 1);
    EXPECT_TRUE(log.Contains("还在滑动中"));
    Settle();
    EXPECT_NEAR(CellOffset(1), 0, 0.5f);
    EXPECT_EQ(TextAt(board, "NameText"), "Candy");
    EXPECT_FALSE(ShownAt(board, "ActionButton/Text"));
    EXPECT_EQ(TextAt(board, "ActionButton/Price/Text"), "x300");
    EXPECT_EQ(PictureAt(board, "ActionButton/Price/Icon"), "UI/i_coin");
    EXPECT_TRUE(ShownAt(board, "LeftButton"));

    // Keys step too; the forest skin is sold for the fixed 12 diamonds.
    PressKey("Right");
    Settle();
    PressKey("Right");
    Settle();
    EXPECT_EQ(Carousel().GetCenterIndex(), 3);
    EXPECT_EQ(TextAt(board, "ActionButton/Price/Text"), "x12");
    EXPECT_EQ(PictureAt(board, "ActionButton/Price/Icon"), "UI/i_diamond");

    const int last = static_cast<int>(progress.Skin().GetSkins().size()) - 1;
    while (Carousel().GetCenterIndex() < last) {
        SkinBoard::Ins()->OnNextClick();
        Settle();
    }
    EXPECT_FALSE(ShownAt(board, "RightButton"));
    EXPECT_TRUE(ShownAt(board, "LeftButton"));
    SkinBoard::Ins()->OnNextClick();
    EXPECT_FALSE(Carousel().IsCentering());
    EXPECT_EQ(Carousel().GetCenterIndex(), last);
}

TEST_F(SkinBoardTest, ADragSnapsToTheNearestSkinAndTheDetailsFollowIt) {
    eng::Node& board = Open();
    // Stops are grid positions, and the grid moves left to reach a later skin, so stop 0 is the
    // larger and step is positive.
    const float step = Carousel().Stops()[0] - Carousel().Stops()[1];
    eng::PointerEvent drag;
    Carousel().OnBeginDrag(drag);
    // Window pixels: the test's UI maps 1:1, so a drag of 1.4 cells to the left.
    drag.delta = {-step * 1.4f, 0};
    Carousel().OnDrag(drag);
    Carousel().OnEndDrag(drag);
    // 1.4 steps lie nearer to stop 1 than to stop 2; 1.6 would have gone to 2. The index and the
    // name are checked before Settle, so the choice falls when the drag ends, not when the slide
    // does.
    EXPECT_EQ(Carousel().GetCenterIndex(), 1);
    EXPECT_EQ(TextAt(board, "NameText"), "Candy") << "the details follow the skin that came to rest";
    Settle();
    EXPECT_NEAR(CellOffset(1), 0, 0.5f);
}

// Using or buying a skin keeps the player on the board with the skin in use; the screen that opened the
// board takes it when the board closes.
TEST_F(SkinBoardTest, UsingAnOwnedSkinPutsItInUseAndStaysOnTheBoard) {
    progress.Start(R"({"SkinModule": {"SkinModule": {"0": {"UnlockFlag": 1}, "4": {"UnlockFlag": 1}}}})");
    CommonDefine::SetSelectedSkinID(4);
    // Puts one group under the board, so the count is 2 while the board is open without a dialog
    // and would be 1 had it closed.
    menu->Cover({"UI/AlphaBlack"});  // the main menu, say
    eng::Node& board = Open();
    EXPECT_EQ(Carousel().GetCenterIndex(), 4);
    EXPECT_EQ(TextAt(board, "ActionButton/Text"), T("U_USED"));
    ASSERT_TRUE(Click(board, "ActionButton"));  // the skin in use: nothing to do
    ASSERT_NE(SkinBoard::Ins(), nullptr);
    EXPECT_EQ(GroupCount(), 2u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Click(board, "LeftButton"));
        Settle();
    }
    EXPECT_EQ(TextAt(board, "ActionButton/Text"), T("U_USE"));
    ASSERT_TRUE(Click(board, "ActionButton"));
    EXPECT_EQ(CommonDefine::SelectedSkinID(), 0);
    EXPECT_EQ(TextAt(board, "ActionButton/Text"), T("U_USED"));
    EXPECT_EQ(GroupCount(), 2u) << "the board stays open over the screen that opened it";
    EXPECT_EQ(bannersHidden, 0);
    EXPECT_EQ(closed, 0);
    PressKey("Escape");
    EXPECT_EQ(closed, 1);
}

TEST_F(SkinBoardTest, BuyingTheTwelveDiamondSkinPaysExactlyTwelveAndPutsItInUseOnTheBoard) {
    progress.Game().SetDiamond(12);
    menu->Cover({"UI/AlphaBlack"});
    eng::Node& board = Open();
    for (int i = 0; i < 3; ++i) {
        SkinBoard::Ins()->OnNextClick();
        Settle();
    }
    ASSERT_TRUE(Click(board, "ActionButton"));
    Confirm();
    EXPECT_EQ(progress.Game().Diamond(), 0);
    EXPECT_TRUE(progress.Skin().GetSkinByID(3)->IsUnlock());
    // Buying a skin also selects it, with no second press, whereas buying a skill on the skills
    // board does not.
    EXPECT_EQ(CommonDefine::SelectedSkinID(), 3);
    EXPECT_EQ(TipText(), T("U_UNLOCKSUCCESS"));
    ASSERT_EQ(GroupCount(), 2u) << "the dialog closed, the board stays";
    EXPECT_EQ(SkinBoard::Ins()->CenterIndex(), 3);
    EXPECT_EQ(TextAt(board, "ActionButton/Text"), T("U_USED"));
    EXPECT_EQ(closed, 0);
    EXPECT_NE(progress.SaveText().find(R"("3":{"UnlockFlag":1})"), std::string::npos);
}

TEST_F(SkinBoardTest, TooFewCoinsLeaveTheSkinLockedAndTheShopRefreshesTheBoard) {
    progress.Game().SetCoin(299);  // one short of Candy
    eng::Node& board = Open();
    SkinBoard::Ins()->OnNextClick();
    Settle();
    PressKey("Return");
    Confirm();
    EXPECT_FALSE(progress.Skin().GetSkinByID(1)->IsUnlock());
    EXPECT_EQ(progress.Game().Coin(), 299);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_TRUE(shops[0].isCoin);
    EXPECT_EQ(TipText(), T("U_LACKCOIN"));
    progress.Game().SetCoin(5000);
    // The shop's closing refreshes the balance but does not resume the purchase: 5000 coins would
    // now cover the 300, yet skin 0 stays selected.
    shops[0].onClose();
    EXPECT_EQ(TextAt(board, "CoinText"), "5000");
    EXPECT_EQ(CommonDefine::SelectedSkinID(), 0);
}

TEST_F(SkinBoardTest, ClosingGoesBackOneScreenAndRunsTheCallerOnce) {
    Open();
    Frame(1.0 / 30);
    PressKey("Escape");
    EXPECT_EQ(SkinBoard::Ins(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(bannersHidden, 1);
    EXPECT_EQ(GroupCount(), 0u);
}

TEST(CenterOnChildSetup, WithoutAScrollAreaOrAGridThereAreNoStops) {
    eng::Clock clock;
    eng::SceneRuntime runtime{clock};
    eng::LogCapture log;
    eng::Node& bare = runtime.world.CreateNode("Bare");
    CenterOnChild& alone = bare.AddBehaviour<CenterOnChild>();
    alone.InitChild();
    EXPECT_TRUE(log.Contains("CenterOnChild: No ScrollRect"));
    // After a failed setup these calls must do nothing and leave the list of stops empty.
    alone.OnNextClick();
    alone.Init();
    EXPECT_TRUE(alone.Stops().empty());

    eng::Node& scrolled = runtime.world.CreateNode("Scrolled");
    eng::RectTransform::Ensure(scrolled);
    eng::Node& content = runtime.world.CreateNode("Content", &scrolled);
    // With a scroll rect and its content in place the first check passes, so setup gets as far as
    // the missing grid and logs the other message.
    auto& scroll = scrolled.AddBehaviour<eng::UIScrollRect>();
    scroll.SetContent(&eng::RectTransform::Ensure(content));
    CenterOnChild& noGrid = scrolled.AddBehaviour<CenterOnChild>();
    noGrid.InitChild();
    EXPECT_TRUE(log.Contains("CenterOnChild: No GridLayoutGroup on the ScrollRect's content"));
    EXPECT_TRUE(noGrid.Stops().empty());
}

}  // namespace
