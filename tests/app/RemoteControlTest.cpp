// The whole game in a headless window on a TV box, played with the remote only: the focus frame shows on
// the main menu's start button, OK starts the game, Up reaches the bar under the board before the first
// shot and Down comes back, the board keeps its keys in play, and Back goes one
// step at a time: the sign-in dialog, then play -> pause -> main menu (where the sign-in dialog opens
// again) -> the plug-in's quit. Screenshots go
// to test-shots/ in the build folder for people to look at; the frame is checked in their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/GameHost.h"
#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/MoveBoardController.h"
#include "game/screen/GamePanel.h"
#include "localization/LocalizedUtil.h"
#include "progress/today/TodayBoardModule.h"
#include "support/EngineTestSupport.h"
#include "support/ScreenShots.h"
#include "support/WholeGame.h"
#include "ui/NodeSearch.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/menu/MainBoard.h"
#include "ui/today/TodayBoardCard.h"

namespace {

using GameClient::GamePanel;
using GameClient::MainBoard;

class RemoteControlTest : public testing::Test, protected testsupport::WholeGame {
  protected:
    RemoteControlTest() : WholeGame(Options(), Plugin::Recording) {
        KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, "en");
    }
    static eng::AppOptions Options() {
        eng::AppOptions options = testsupport::HeadlessOptions(0);
        options.dt = 1.0 / 30;
        return options;
    }

    // Presses a key (down on the next frame, up on the one after) and lets the game run a little.
    void Press(eng::App& app, GameApp::GameHost& host, const char* key, int frames = 10) {
        ASSERT_TRUE(app.GetInput().InjectKey(key));
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app.Step(host));
    }
    // The focused control's name, and whether the frame's gold line is drawn just left of it.
    static std::string Focused(GameApp::GameHost& host) {
        eng::Node* node = eng::UISystem::Of(host.Runtime().world)->Navigation().Current();
        return node ? node->Name() : "-";
    }
    static bool GoldFrameLeftOf(const eng::Image& frame, GameApp::GameHost& host) {
        eng::Node* node = eng::UISystem::Of(host.Runtime().world)->Navigation().Current();
        if (!node) return false;
        const eng::IntRect bounds = eng::RectTransform::Of(*node)->PixelBounds();
        const eng::Color c = frame.At(bounds.x - 5, bounds.y + bounds.h / 2);
        return c.r > 200 && c.g > 150 && c.b < 120;
    }

    testsupport::RecordingPlugin* const plugin = recording;
};

TEST_F(RemoteControlTest, OnATvBoxTheRemoteStartsAPlayPausesItLeavesItAndAsksToQuit) {
    host.Start();
    ASSERT_TRUE(app.Step(host));
    ASSERT_NE(GameClient::Client::Ins(), nullptr);
    GameClient::Client::Ins()->Config.TVMode = true;
    for (int i = 0; i < 60 && !MainBoard::Ins(); ++i) ASSERT_TRUE(app.Step(host));
    ASSERT_NE(MainBoard::Ins(), nullptr);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));

    // A fresh player: the sign-in dialog is up over the board, and Back closes it alone.
    ASSERT_NE(GameClient::DailySignDialog::Ins(), nullptr);
    Press(app, host, "Escape", 30);
    EXPECT_EQ(GameClient::DailySignDialog::Ins(), nullptr);
    ASSERT_NE(MainBoard::Ins(), nullptr);
    EXPECT_EQ(plugin->Count("quit"), 0u);

    EXPECT_EQ(Focused(host), "StartBtn");
    std::optional<eng::Image> frame = testsupport::CaptureShot(app, host, "remote-main-menu.png");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(GoldFrameLeftOf(*frame, host)) << "the focus frame shows on a TV box from the start";

    Press(app, host, "Return", 30);
    ASSERT_NE(GamePanel::Ins(), nullptr) << "OK pressed the start button";
    eng::Node* tip = KaloUI::FindDescendant(GamePanel::Ins()->GetNode(), "TipText");
    ASSERT_NE(tip, nullptr);
    // A fresh player's first run is the guided one, its first step worded for the remote.
    EXPECT_EQ(tip->GetBehaviour<eng::UIText>()->Text(),
              KaloPlugin::Localization::LocalizedUtil::T("GamePanel_Lesson_FillTheGap_TV"));
    EXPECT_EQ(Focused(host), "-") << "in play the board keeps the keys";
    // Before the first shot Up reaches the bar under the board (the button above the cursor), Down
    // comes back.
    Press(app, host, "Up");
    EXPECT_EQ(Focused(host), "SkillsBtn");
    frame = testsupport::CaptureShot(app, host, "remote-pretouch-bar.png");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(GoldFrameLeftOf(*frame, host));
    Press(app, host, "Down");
    EXPECT_EQ(Focused(host), "-");
    Press(app, host, "Right");
    Press(app, host, "Return");
    GameClient::MoveBoardController* board = GamePanel::Ins()->Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->curGameState, GameClient::GameState::Running) << "OK fired under the cursor";

    Press(app, host, "Escape");
    EXPECT_EQ(board->curGameState, GameClient::GameState::Pause);
    EXPECT_TRUE(GamePanel::Ins()->IsPauseShown());
    EXPECT_EQ(Focused(host), "ContinueBtn");
    frame = testsupport::CaptureShot(app, host, "remote-pause.png");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(GoldFrameLeftOf(*frame, host));

    Press(app, host, "Escape");
    EXPECT_EQ(board->curGameState, GameClient::GameState::Running) << "Back on the pause card resumes";
    EXPECT_FALSE(GamePanel::Ins()->IsPauseShown());
    Press(app, host, "Escape");
    ASSERT_TRUE(GamePanel::Ins()->IsPauseShown());
    Press(app, host, "Down");
    EXPECT_EQ(Focused(host), "HomeBtn");
    Press(app, host, "Return", 30);
    EXPECT_EQ(GamePanel::Ins(), nullptr) << "the Home button leaves the run for the main menu";
    ASSERT_NE(MainBoard::Ins(), nullptr);
    ASSERT_NE(GameClient::DailySignDialog::Ins(), nullptr) << "today's reward still waits";
    Press(app, host, "Escape", 30);
    EXPECT_EQ(GameClient::DailySignDialog::Ins(), nullptr);
    EXPECT_EQ(plugin->Count("quit"), 0u);
    Press(app, host, "Escape");
    EXPECT_EQ(plugin->Count("quit"), 1u) << "Back on the main menu asks the plug-in to quit";
    app.RequestQuit();
}

TEST_F(RemoteControlTest, OnATvBoxTheRemoteReachesTodaysBoardAndPlaysIt) {
    host.Start();
    ASSERT_TRUE(app.Step(host));
    GameClient::Client::Ins()->Config.TVMode = true;
    for (int i = 0; i < 90 && !MainBoard::Ins(); ++i) ASSERT_TRUE(app.Step(host));
    ASSERT_NE(MainBoard::Ins(), nullptr);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));
    Press(app, host, "Escape", 30);  // the sign-in dialog of a fresh player

    ASSERT_EQ(Focused(host), "StartBtn");
    Press(app, host, "Down");
    EXPECT_EQ(Focused(host), "TodayBtn");
    Press(app, host, "Return", 30);
    ASSERT_NE(GameClient::TodayBoardCard::Ins(), nullptr) << "OK opened today's board";
    EXPECT_EQ(Focused(host), "PlayBtn") << "the card's focus starts on Play";
    Press(app, host, "Escape", 30);
    EXPECT_EQ(GameClient::TodayBoardCard::Ins(), nullptr) << "Back closes the card alone";
    ASSERT_NE(MainBoard::Ins(), nullptr);

    EXPECT_EQ(Focused(host), "TodayBtn") << "the focus comes back to the button that opened the card";
    Press(app, host, "Return", 30);
    ASSERT_EQ(Focused(host), "PlayBtn");
    Press(app, host, "Return", 30);
    ASSERT_NE(GamePanel::Ins(), nullptr) << "Play started a run";
    const std::optional<GameClient::BoardDay> chosen = GameClient::Client::Ins()->TodayBoard->ChosenBoard();
    EXPECT_EQ(chosen, GameClient::BoardDay::Today()) << "the run plays today's board";
    app.RequestQuit();
}

}  // namespace
