// The game screen's bottom bars in the real game (headless, the app's own wiring): the bar before the
// first touch opens the real skin board with the run paused, and closing it after choosing another skin
// sets the run up again in that skin; the result panel's bar opens the skills board and leaves the
// finished run alone. The frames are written to test-shots/ in the build folder for people to look at.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "engine/fs/Paths.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISelectable.h"
#include "game/BoardVisual.h"
#include "game/MoveBoardController.h"
#include "game/screen/GamePanel.h"
#include "game/screen/ResurrenceBoard.h"
#include "game/screen/SessionServices.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "progress/skin/SkinModule.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "support/WholeGame.h"
#include "ui/MenuScene.h"
#include "ui/NodeSearch.h"
#include "ui/collection/CenterOnChild.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/collection/SkillAndGiftBoard.h"
#include "ui/collection/SkinBoard.h"
#include "ui/menu/MainBoard.h"

namespace {

using namespace GameClient;

class GameScreenBarsTest : public testing::Test, protected testsupport::WholeGame {
  protected:
    GameScreenBarsTest()
        : WholeGame([] {
              eng::AppOptions options = testsupport::HeadlessOptions(0);
              // At this step 30 frames are one second of game time, so the waits in the tests are
              // easy to read: Steps(60) is two seconds.
              options.dt = 1.0 / 30;
              return options;
          }()) {}
    std::optional<eng::Image> Capture(const std::string& name) {
        return testsupport::CaptureShot(app, host, name);
    }
    // The button is looked up inside the named bar, not in the whole panel. An inactive button
    // counts as a failed click, so a bar that exists but is hidden does not pass.
    bool Click(std::string_view bar, std::string_view button) {
        GamePanel* panel = GamePanel::Ins();
        eng::Node* barNode = panel ? panel->Control(bar) : nullptr;
        eng::Node* node = barNode ? KaloUI::FindDescendant(*barNode, button) : nullptr;
        auto* clickable = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
        return clickable && node->ActiveInHierarchy() && clickable->Click();
    }
    static std::string Background() {
        eng::Node* bg =
            MoveBoardController::instance ? MoveBoardController::instance->gameBgRaw.Get() : nullptr;
        auto* visual = bg ? bg->GetBehaviour<BoardVisual>() : nullptr;
        return visual ? visual->sprite : "<none>";
    }
    static std::string SkinButtonPicture(std::string_view bar) {
        eng::Node* node = GamePanel::Ins() ? GamePanel::Ins()->Control(bar) : nullptr;
        eng::Node* button = node ? KaloUI::FindDescendant(*node, "SkinsBtn") : nullptr;
        auto* image = button ? button->GetBehaviour<eng::UIImage>() : nullptr;
        return image ? image->SpriteName() : "<none>";
    }
};

TEST_F(GameScreenBarsTest, ThePreTouchBarPausesAndTheNewSkinIsInPlayWhenTheBoardCloses) {
    host.Start();
    Steps(60);
    ASSERT_TRUE(Client::IsInited());
    ASSERT_NE(GamePanel::Show(), nullptr);
    Steps(30);
    ASSERT_NE(GamePanel::Ins(), nullptr);
    // Kept for the whole test: the checks after the skin change read the state of this same board
    // object.
    MoveBoardController& board = *MoveBoardController::instance;
    ASSERT_EQ(board.curGameState, GameState::Start);
    const Skin& first = *Client::Ins()->Skin->GetSkinByID(0);
    const Skin& other = *Client::Ins()->Skin->GetSkinByID(3);
    // Also proves that skin 0 is the one in play, so the later change to skin 3 starts from a
    // known skin.
    EXPECT_EQ(Background(), "Texture/" + first.GameBgName);
    EXPECT_EQ(SkinButtonPicture("PreTouchBar"), "UI/" + first.SkinColor);

    std::optional<eng::Image> frame = Capture("game-before-first-touch-en.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(testsupport::MagentaPixels(*frame), 0);

    ASSERT_TRUE(Click("PreTouchBar", "SkinsBtn"));
    Steps(10);
    ASSERT_NE(SkinBoard::Ins(), nullptr) << "the bar opens the real skin board";
    // StartPause, not Pause: the run had not begun when the bar was used, and it has to come back
    // to Start when the skin board closes.
    EXPECT_EQ(board.curGameState, GameState::StartPause);
    ASSERT_TRUE(Client::Ins()->Skin->Unlock(other.ID));  // bought there, say
    // The skin is changed through the module, without clicks in the board, so the game screen
    // still has to pick up the new choice by itself when the board closes.
    ASSERT_TRUE(Client::Ins()->Skin->Select(other.ID));
    SkinBoard::Ins()->OnClose();
    Steps(10);
    EXPECT_EQ(SkinBoard::Ins(), nullptr);
    EXPECT_EQ(board.curGameState, GameState::Start) << "the run is set up again";
    EXPECT_EQ(Background(), "Texture/" + other.GameBgName);
    EXPECT_EQ(SkinButtonPicture("PreTouchBar"), "UI/" + other.SkinColor);
    // The guide belongs to the time before the first touch, so seeing it again shows that the run
    // waits for the player and has not gone on.
    EXPECT_TRUE(GamePanel::Ins()->IsGuideShown());
    app.RequestQuit();
}

TEST_F(GameScreenBarsTest, TheResultPanelsBarOpensTheSkillsBoardAndLeavesTheRunAlone) {
    host.Start();
    Steps(60);
    ASSERT_TRUE(Client::IsInited());
    GamePanel::Show();
    Steps(30);
    MoveBoardController& board = *MoveBoardController::instance;
    board.BeginRun();  // the first touch: the guide goes
    // The end of a run does not lead straight to the result: the ResurrenceBoard comes first, and
    // the result panel is shown only after it has been cancelled below.
    board.GameOver();
    Steps(30);
    ASSERT_NE(ResurrenceBoard::Ins(), nullptr);
    ResurrenceBoard::Ins()->OnCancelClick();
    Steps(40);
    // Has to hold before the click further down, because Click refuses a button that is not
    // active.
    ASSERT_TRUE(GamePanel::Ins()->IsResultShown());

    std::optional<eng::Image> frame = Capture("game-result-en.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(testsupport::MagentaPixels(*frame), 0);

    ASSERT_TRUE(Click("InBottomBar", "SkillsBtn"));
    Steps(10);
    ASSERT_NE(SkillAndGiftBoard::Ins(), nullptr);
    // Here the state must not change at all. Before the first touch, opening a board moved Start
    // to StartPause and closing it set up a new run; a finished run stays Over both while the
    // skills board is open and after it has closed.
    EXPECT_EQ(board.curGameState, GameState::Over);
    SkillAndGiftBoard::Ins()->OnCloseClick();
    Steps(10);
    EXPECT_EQ(SkillAndGiftBoard::Ins(), nullptr);
    EXPECT_EQ(board.curGameState, GameState::Over);
    EXPECT_TRUE(GamePanel::Ins()->IsResultShown()) << "closing the board leaves the result as it was";
    app.RequestQuit();
}

}  // namespace
