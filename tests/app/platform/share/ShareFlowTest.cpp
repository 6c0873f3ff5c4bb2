// The share card and the leaderboard in the real menu scene, headless, wired as the game wires them: the
// card's capture is a PNG of exactly the card whose QR code reads back as the share address; the desktop
// plug-in answers a share with its saved-card note and the leaderboard button with its card of local
// scores; the plug-in hears the leaderboard calls in order, and the game screen's share button follows
// the configuration. Frames are written to test-shots/ in the build folder for people to look at.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/fs/Paths.h"
#include "engine/render/Image.h"
#include "engine/ui/UISelectable.h"
#include "game/screen/GamePanel.h"
#include "game/screen/SessionServices.h"
#include "platform/ads/AdUtility.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "platform/native/desktop/HeadlessAdPresenter.h"
#include "platform/share/LeaderboardCard.h"
#include "platform/share/ShareBoard.h"
#include "platform/share/ShareSavedCard.h"
#include "platform/share/ShotScreenPicture.h"
#include "progress/common/CommonDefine.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/RecordingPlugin.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/ScreenAds.h"
#include "ui/menu/MainBoard.h"
#include "ui/shop/ShopSettingsServices.h"
#include "util/BoardDay.h"

namespace {

using namespace GameClient;

// Finds the button by name at any depth, so tests do not depend on the layout above it. A missing
// node, a node without a button and a click that is not taken all give false, so ASSERT_TRUE
// around the call covers the three.
bool Press(const eng::Node& screen, std::string_view name) {
    eng::Node* node = KaloUI::FindDescendant(screen, name);
    auto* button = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
    return button && button->Click();
}

// A missing node gives a text such as "<no Card/Best>", so the failed comparison itself names the
// path.
std::string Label(const eng::Node& screen, std::string_view path) {
    const eng::Node* node = screen.Find(path);
    return node ? KaloUI::GetText(*node) : "<no " + std::string(path) + ">";
}

class ShareFlowTest : public testing::Test {
  protected:
    // The asset folders are a process-wide setting, so the old list is kept here and put back by
    // the destructor.
    ShareFlowTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
    }
    // The order matters: the host goes first, then the client with its pending destruction, and
    // only then the native module that the client calls through. The app is a member and goes
    // after this body has run. Both pointers may still be null if Start was not called or stopped
    // early.
    ~ShareFlowTest() override {
        if (app) app->RequestQuit();
        host.reset();
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        NativeModule::ResetShared();
        // What the app's wiring set.
        GamePanel::uiGroup.reset();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    // The game as main() starts it, with `plugin` (the desktop one when null), at the main menu.
    void Start(std::unique_ptr<INativePlugin> plugin, const std::string& lang = "en") {
        // Stored before the app exists, so the game finds the language as a player's saved choice
        // when it starts.
        KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);
        eng::AppOptions options = testsupport::HeadlessOptions(0);
        // A fixed step turns frame counts into game time: Run(60) is two seconds and Run(6) a
        // fifth of a second, however fast the machine is.
        options.dt = 1.0 / 30;
        app = std::make_unique<eng::App>(options);
        // The plug-in is wired before the host is made and started, so it hears the calls of the
        // start itself, such as initLeaderboard.
        GameApp::WirePlugin(plugin ? std::move(plugin)
                                   : std::make_unique<DesktopPlugin>(GameApp::DesktopSeams(
                                         *app, std::make_unique<GameClient::HeadlessAdPresenter>())));
        host = std::make_unique<GameApp::GameHost>(*app, &KaloUI::BuildMenuScene);
        GameApp::WireServices(*app, *host);
        host->Start();
        Run(60);
        ASSERT_NE(MainBoard::Ins(), nullptr);
        // A fresh save opens the sign-in dialog over the menu.
        if (DailySignDialog::Ins()) {
            ASSERT_TRUE(Press(DailySignDialog::Ins()->GetNode(), "CloseBtn"));
            Run(20);
        }
    }
    // A false from Step fails the test at once, so no test goes on counting frames after the app
    // has stopped.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app->Step(*host));
    }
    // The key goes down in one frame and up in a later one, as a real press does. The last ten
    // frames give the screen on top time to close.
    void Escape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        // SDL_PushEvent copies the event into its queue, so the same struct can be changed and
        // pushed a second time.
        e.type = SDL_KEYUP;
        Run(1);
        SDL_PushEvent(&e);
        Run(10);
    }
    std::optional<eng::Image> Shot(const std::string& name) {
        return testsupport::CaptureShot(*app, *host, name + ".png");
    }

    std::vector<std::filesystem::path> savedAssets;
    // Declared before app and host, so it is destroyed after them and the data folder is still
    // there while they shut down.
    testsupport::ScratchDataDir data;
    std::unique_ptr<eng::App> app;
    std::unique_ptr<GameApp::GameHost> host;
};

class DesktopShareFlowTest : public ShareFlowTest, public testing::WithParamInterface<const char*> {};

TEST_P(DesktopShareFlowTest, CardCaptureSavedNoteAndLeaderboardCard) {
    const std::string lang = GetParam();
    Start(nullptr, lang);
    // Set apart from the best score handed to the card below: this stored value is what the
    // leaderboard button reports later, and it comes back there as the second row.
    CommonDefine::SetMaxScore(1234);

    ShareBoard::Show(1234, 567, "");
    Run(10);
    ShareBoard* board = ShareBoard::Ins();
    ASSERT_NE(board, nullptr);
    const eng::Node& card = board->GetNode();
    EXPECT_EQ(Label(card, "Card/SkinPicture/Score"), "567");
    EXPECT_EQ(Label(card, "Card/Best"), (lang == "en" ? "Best: " : "最高分：") + std::string("1234"));
    EXPECT_FALSE(Label(card, "Card/Tip").empty());
    ASSERT_TRUE(Shot("share-card-" + lang));

    ASSERT_TRUE(Press(card, "ShareBtn"));
    // The capture is not finished inside the click; these frames let it be taken, written to disk
    // and handed to the plug-in.
    Run(6);
    // 540 x 960 window, half the reference: the 900 x 1470 card is 450 x 735 pixels.
    auto capture = eng::Image::Load(data / "ScreenShot.png");
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->width, 450);
    EXPECT_EQ(capture->height, 735);
    EXPECT_EQ(board->shotScreen->Path_save, (data / "ScreenShot.png").string());
    // The flag drops once the capture is done; as long as it is set, Share() ignores further
    // presses.
    EXPECT_FALSE(board->isShotScreen);
    const std::optional<std::string> read = testsupport::ReadQrCode(data / "ScreenShot.png");
    // Without the reader tool there is nothing to compare. The test then carries on and marks
    // itself skipped only at its very end, so the other checks still run.
    if (read) {
        EXPECT_EQ(*read, Defines::KALO_GAME_SHARE_URL());
    }

    // The desktop keeps a copy of the card and says where.
    ASSERT_NE(ShareSavedCard::Ins(), nullptr);
    EXPECT_EQ(data.Entries("Shared").size(), 1u);
    EXPECT_EQ(ShareSavedCard::Ins()->Saved().parent_path(), data / "Shared");
    ASSERT_TRUE(Shot("share-saved-" + lang));
    // The first Escape closes only the note on top and leaves the card; the second closes the card
    // and brings back the menu.
    Escape();
    EXPECT_EQ(ShareSavedCard::Ins(), nullptr);
    EXPECT_NE(ShareBoard::Ins(), nullptr);
    Escape();
    EXPECT_EQ(ShareBoard::Ins(), nullptr);
    ASSERT_NE(MainBoard::Ins(), nullptr);

    // Earlier runs' scores, then the bottom bar's button reports the best and shows the card.
    for (const char* score : {"880", "15020", "342"})
        Client::Ins()->Native->ReportLeaderboard("score", score);
    ASSERT_TRUE(Press(MainBoard::Ins()->GetNode(), "RankBtn"));
    Run(20);
    LeaderboardCard* leaderboard = LeaderboardCard::Ins();
    ASSERT_NE(leaderboard, nullptr);
    // Three scores were reported above and the button added the stored 1234, which makes four.
    // They are ordered as numbers: 15020, 1234, 880, 342. Ordered as text, 880 would have come
    // first.
    EXPECT_EQ(leaderboard->ShownRows(), 4u);
    const eng::Node& rows = *leaderboard->GetNode().Find("Content/Rows");
    EXPECT_EQ(Label(rows, "Row1/Score"), "15020");
    EXPECT_EQ(Label(rows, "Row2/Score"), "1234");
    EXPECT_EQ(Label(rows, "Row4/Score"), "342");
    // The layout has more rows than there are scores; a row without a score is switched off, not
    // removed, so Find still returns it.
    EXPECT_FALSE(rows.Find("Row5")->ActiveSelf());
    EXPECT_FALSE(leaderboard->GetNode().Find("Content/Empty")->ActiveSelf());
    ASSERT_TRUE(Shot("leaderboard-" + lang));
    Escape();
    EXPECT_EQ(LeaderboardCard::Ins(), nullptr);
    if (!read) GTEST_SKIP() << "zbarimg is not installed: the card's QR code was not read back";
}

// Names each run after its language, so the test names end in zh and en instead of an index.
INSTANTIATE_TEST_SUITE_P(Languages, DesktopShareFlowTest, testing::Values("zh", "en"),
                         [](const auto& info) { return std::string(info.param); });

// A run of a day's board: the card names the board and the run's score in place of the best, and its
// QR code carries the board, so a friend's game plays the same rows.
TEST_F(ShareFlowTest, ARunOfADaysBoardSharesTheBoard) {
    Start(nullptr, "en");
    // The arguments are the best score, this run's score and the day of the board, which is empty
    // for an ordinary run. With a day given, 312 is expected in both labels and 900 in neither.
    ShareBoard::Show(900, 312, "2027-01-05");
    Run(10);
    ASSERT_NE(ShareBoard::Ins(), nullptr);
    const eng::Node& card = ShareBoard::Ins()->GetNode();
    EXPECT_EQ(Label(card, "Card/Best"), "Today's board, 2027-01-05: 312");
    EXPECT_EQ(Label(card, "Card/SkinPicture/Score"), "312");
    ASSERT_TRUE(Press(card, "ShareBtn"));
    Run(6);
    const std::optional<std::string> read = testsupport::ReadQrCode(data / "ScreenShot.png");
    // The labels are checked by now, so a skip gives up only the part that needs the QR code.
    if (!read) GTEST_SKIP() << "zbarimg is not installed: the card's QR code was not read back";
    EXPECT_EQ(*read, Defines::KALO_GAME_SHARE_URL() + "?board=2027-01-05");
    // Closes the circle: the day read out of the scanned address equals the one the card was
    // opened with.
    EXPECT_EQ(GameClient::BoardDay::FromAddress(*read), GameClient::BoardDay::Parse("2027-01-05"));
}

TEST_F(ShareFlowTest, AnEmptyLeaderboardSaysSo) {
    Start(nullptr, "zht");
    // Shown directly with no scores, because the menu's button reports the best score first and so
    // would not give an empty list.
    LeaderboardCard::Show({});
    Run(20);
    ASSERT_NE(LeaderboardCard::Ins(), nullptr);
    EXPECT_EQ(LeaderboardCard::Ins()->ShownRows(), 0u);
    EXPECT_TRUE(LeaderboardCard::Ins()->GetNode().Find("Content/Empty")->ActiveSelf());
    ASSERT_TRUE(Shot("leaderboard-empty-zht"));
}

TEST_F(ShareFlowTest, InAWindowTheSavedNoteOpensTheFolderOfTheCard) {
    Start(nullptr, "en");
    std::vector<std::filesystem::path> opened;
    // These two static hooks take the place of the desktop: the first claims that a file manager
    // exists, the second only records the folder and reports success, so no real window opens.
    ShareSavedCard::hasFileManager = [] { return true; };
    ShareSavedCard::openFolder = [&](const std::filesystem::path& folder) {
        opened.push_back(folder);
        return true;
    };
    // The test creates no such file: the note works from the path alone, and the folder it opens
    // is the path's parent.
    ShareSavedCard::Show(data / "Shared" / "share-20240101-120000.png");
    Run(20);
    ASSERT_NE(ShareSavedCard::Ins(), nullptr);
    ASSERT_TRUE(Shot("share-saved-window-en"));
    ASSERT_TRUE(Press(ShareSavedCard::Ins()->GetNode(), "OpenFolderBtn"));
    EXPECT_THAT(opened, testing::ElementsAre(data / "Shared"));
    EXPECT_NE(ShareSavedCard::Ins(), nullptr);  // the note stays until OK
    ASSERT_TRUE(Press(ShareSavedCard::Ins()->GetNode(), "OkBtn"));
    Run(10);
    EXPECT_EQ(ShareSavedCard::Ins(), nullptr);
}

class RecordedShareFlowTest : public ShareFlowTest {
  protected:
    void StartRecorded() {
        auto recording = std::make_unique<testsupport::RecordingPlugin>();
        // Taken before the plug-in is moved into Start, which passes its ownership on to the game.
        // From then on this pointer only observes and must not be deleted.
        plugin = recording.get();
        // Scripted before Start, so the answer is ready for an init call made while the game comes
        // up.
        plugin->AnswersCallback("init", 0, R"({"Config":{}})");
        Start(std::move(recording));
    }
    // Turns each matching call into one line such as "reportLeaderboard score 4321", so a single
    // comparison covers name, arguments and order. The search leaves out the first letter so that
    // the case of the L does not matter.
    std::vector<std::string> LeaderboardCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : plugin->Calls())
            if (call.method.find("eaderboard") != std::string::npos) {
                std::string text = call.method;
                for (size_t i = 0; i < call.args.size(); ++i) text += " " + call.Text(i);
                calls.push_back(text);
            }
        return calls;
    }
    testsupport::RecordingPlugin* plugin = nullptr;
};

TEST_F(RecordedShareFlowTest, LeaderboardStartsOnceThenBothButtonsReportTheBestBeforeShowing) {
    StartRecorded();
    // The start alone makes exactly one call; nothing is reported or shown before a button is
    // pressed.
    EXPECT_THAT(LeaderboardCalls(), testing::ElementsAre("initLeaderboard"));
    CommonDefine::SetMaxScore(4321);

    ASSERT_TRUE(Press(MainBoard::Ins()->GetNode(), "RankBtn"));
    EXPECT_THAT(LeaderboardCalls(), testing::ElementsAre("initLeaderboard", "reportLeaderboard score 4321",
                                                         "showLeaderboard score"));

    plugin->ClearCalls();
    ASSERT_TRUE(Press(MainBoard::Ins()->GetNode(), "StartBtn"));
    Run(30);
    ASSERT_NE(GamePanel::Ins(), nullptr);
    GamePanel::Ins()->ShowGameResult();  // the leaderboard button is on the result panel
    Run(40);
    // Cleared again once the result panel is up, so the list below holds only what the press
    // itself caused.
    plugin->ClearCalls();
    ASSERT_TRUE(Press(GamePanel::Ins()->GetNode(), "LeaderboardBtn"));
    EXPECT_THAT(LeaderboardCalls(),
                testing::ElementsAre("reportLeaderboard score 4321", "showLeaderboard score"));
}

TEST_F(RecordedShareFlowTest, TheGameScreensShareButtonIsThereExactlyWhileSharingIsAllowed) {
    StartRecorded();
    ASSERT_TRUE(Press(MainBoard::Ins()->GetNode(), "StartBtn"));
    Run(30);
    ASSERT_NE(GamePanel::Ins(), nullptr);
    // Looked up once and used through the whole loop: the setting switches this node on and off
    // and does not rebuild it.
    eng::Node* button = KaloUI::FindDescendant(GamePanel::Ins()->GetNode(), "ShareBtn");
    ASSERT_NE(button, nullptr);
    ClientConfig& config = Client::Ins()->Config;
    // The second true shows that the button comes back as well as goes away. One frame is enough
    // each time, so the setting is followed while the screen is open, not only when it is made.
    for (bool allowed : {true, false, true}) {
        config.SupportShare = allowed;
        Run(1);
        EXPECT_EQ(button->ActiveSelf(), allowed) << "SupportShare " << allowed;
    }
    // The button opens the card with the best score and this run's score.
    CommonDefine::SetMaxScore(900);
    // Sets the run's score directly instead of playing for it; 75 differs from the best score of
    // 900, so swapped labels would show.
    GamePanel::Ins()->scoreNumber = 75;
    GamePanel::Ins()->ShareGame();
    Run(5);
    ASSERT_NE(ShareBoard::Ins(), nullptr);
    EXPECT_EQ(Label(ShareBoard::Ins()->GetNode(), "Card/SkinPicture/Score"), "75");
    EXPECT_EQ(Label(ShareBoard::Ins()->GetNode(), "Card/Best"), "Best: 900");
}

TEST_F(RecordedShareFlowTest, ShareWaitsForARunningCaptureOnShareClickNeverDoesAndEveryShareHandsTheOneFile) {
    StartRecorded();
    ShareBoard::Show(10, 5, "");
    Run(5);
    ShareBoard* board = ShareBoard::Ins();
    ASSERT_NE(board, nullptr);

    board->Share();
    // Raised inside Share() itself, before any frame has run, which is why a second press in the
    // same frame is already ignored.
    EXPECT_TRUE(board->isShotScreen);
    board->Share();  // ignored: the first capture is still running
    Run(5);
    EXPECT_EQ(plugin->Count("share"), 1u);
    EXPECT_FALSE(board->isShotScreen);

    board->OnShareClick();
    board->OnShareClick();  // starts a second capture all the same
    Run(5);
    // One share from the two Share() calls and two from the two OnShareClick() calls: 1 + 2 = 3.
    ASSERT_EQ(plugin->Count("share"), 3u);
    for (const auto& call : plugin->Calls()) {
        if (call.method != "share") continue;
        // Only the middle argument is filled, and it is the same path for all three shares, so a
        // receiver that needs an older card has to keep its own copy.
        EXPECT_EQ(call.Text(0), "");
        EXPECT_EQ(call.Text(1), (data / "ScreenShot.png").string());
        EXPECT_EQ(call.Text(2), "");
    }
    // One capture file, replaced each time, and nothing left beside it.
    std::vector<std::string> captures;
    for (const auto& name : data.Entries())
        if (name.find("ScreenShot") != std::string::npos) captures.push_back(name);
    EXPECT_THAT(captures, testing::ElementsAre("ScreenShot.png"));
}

}  // namespace
