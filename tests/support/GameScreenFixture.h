// The game screen on a headless world: the shipped layouts and English texts, its own clock, input and
// 1080x1920 screen, the UI system, the menu stack, the play events, a scratch data folder, and the
// session's services replaced by a small fake (a coin balance, a video that is ready or not and finishes
// watched or not, counted interstitials, banners, tips, analytics events, saves, menu returns, shares,
// leaderboard calls and boards opened). Open() covers the stack
// with the game screen as the start button does.
#pragma once

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "client/Client.h"
#include "client/EventManager.h"
#include "engine/fs/Paths.h"
#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "game/MoveBoardController.h"
#include "game/screen/GamePanel.h"
#include "game/screen/GameScreens.h"
#include "game/screen/ResurrenceBoard.h"
#include "game/screen/SessionServices.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/UIRegistry.h"
#include "ui/WidgetGlue.h"

namespace testsupport {

class GameScreenFixture : public testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    GameScreenFixture() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Random::Seed(11);
        GameClient::CommonDefine::Reload();
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        KaloPlugin::Localization::Localization::Init(KaloPlugin::Localization::LanguageEnum::en);
        KaloPlugin::Localization::LString::Load_ScriptText();
        KaloPlugin::Localization::LString::Load_UIPrefabText();
        ui.SetLocalizer([](std::string_view key) { return KaloPlugin::Localization::LocalizedUtil::T(key); });
        KaloUI::RegisterUIBehaviours();
        GameClient::RegisterGameScreens();
        screen.OverrideSize(std::pair{1080, 1920});
        GameClient::GamePanel::boardOptions.input = &input;
        GameClient::GamePanel::boardOptions.screen = &screen;
        events = GameClient::EventManager::Create();
        // The menu's start step starts a client; here it has one module and opens nothing of its own.
        KaloUI::ModMenu::MakeClient = []() -> GameClient::Client& {
            GameClient::Client& client = GameClient::Client::Create();
            client.AddModuleForTest(std::make_unique<GameClient::StatelessModule>());
            return client;
        };
        KaloUI::ModMenu::OpenFirstScreen = [] {};
        KaloUI::ModMenu::InitLeaderboard = [] {};
        KaloUI::ModMenu::InitUpdateCheck = [](int) {};
        KaloUI::ModMenu::ClientStarted = [] {};
        menu = &world.CreateNode("ModMenu").AddBehaviour<KaloUI::ModMenu>();
        InstallServices();
        // A player who has played the guided first run; its own tests take the flag away.
        GameClient::CommonDefine::SetFirstRunTaught(true);
    }
    ~GameScreenFixture() override {
        world.Destroy(&menu->GetNode());
        Frame();
        events->Destroy();
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        GameClient::GamePanel::boardOptions = {};
        GameClient::GamePanel::uiGroup.reset();
        GameClient::ResurrenceBoard::uiGroup.reset();
        GameClient::CommonDefine::Reload();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    void InstallServices() {
        using Session = GameClient::SessionServices;
        Session::coinBalance = [this] { return balance; };
        Session::addCoin = [this](int n) {
            balance += n;
            credited.push_back(n);
        };
        Session::consumCoin = [this](int n) { balance -= n; };
        Session::isVideoReady = [this] { return videoReady; };
        Session::showVideo = [this](std::string_view placement, std::function<void()> start,
                                    std::function<void(bool)> finish) {
            videos.emplace_back(placement);
            if (start) start();
            clockStoppedDuringAd = clock.TimeScale() == 0;
            if (finish) finish(videoWatched);
        };
        Session::showInterstitial = [this](std::string_view placement, std::function<void()> start,
                                           std::function<void()> finish) {
            interstitials.emplace_back(placement);
            if (start) start();
            if (finish) finish();
        };
        Session::showBanner = [this] { ++bannersShown; };
        Session::hideBanner = [this] { ++bannersHidden; };
        Session::showTip = [this](const std::string& text) { tips.push_back(text); };
        Session::randomTip = [] { return std::string("a tip"); };
        // Recorded as the start-up wiring sends them: event id | id and number | 1.
        Session::reportBestScore = [this](int best) {
            stats.push_back("玩家最高分|玩家最高分" + std::to_string(best) + "|1");
        };
        Session::reportRunsToday = [this](int runs) {
            stats.push_back("玩家每日游戏局数|玩家每日游戏局数" + std::to_string(runs) + "|1");
        };
        Session::clientInited = [this] { return clientReady; };
        Session::saveGame = [this] { ++saves; };
        Session::loadMenuScene = [this] { ++menuLoads; };
        Session::showMainMenu = [this] { ++mainMenus; };
        Session::supportShare = [this] { return shareSupported; };
        Session::share = [this](int best, int score, const std::string& boardDay) {
            requests.push_back("share " + std::to_string(best) + " " + std::to_string(score) +
                               (boardDay.empty() ? "" : " " + boardDay));
        };
        Session::reportLeaderboard = [this](const std::string& board, const std::string& score) {
            requests.push_back("report " + board + " " + score);
        };
        Session::showLeaderboard = [this](const std::string& board) {
            requests.push_back("leaderboard " + board);
        };
        Session::openBoard = [this](const std::string& board, std::function<void()>) {
            requests.push_back("open " + board);
        };
    }

    // The order matters: the input begins its frame before the queued events go in, and the UI
    // sees them before the scene's behaviours run. The queue is then emptied, so each event is
    // delivered once.
    void Frame(float dt = kFrame) {
        input.BeginFrame();
        for (const SDL_Event& e : queued) input.HandleEvent(e);
        queued.clear();
        clock.Advance(dt);
        ui.Update();
        runtime.BeforeRender();
        runtime.AfterRender();
    }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // The extra frame makes up for the cut to a whole number: 0.5 divided by the float 1/60 can
    // land just under 30 and become 29. Even zero seconds runs one frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }

    GameClient::GamePanel* Open() {
        GameClient::GamePanel::Show();
        Frames(30);
        return GameClient::GamePanel::Ins();
    }
    GameClient::GamePanel& Panel() { return *GameClient::GamePanel::Ins(); }
    GameClient::MoveBoardController& Board() { return *Panel().Board(); }
    bool Click(eng::Node* root, std::string_view name) {
        eng::Node* node = root ? KaloUI::FindDescendant(*root, name) : nullptr;
        auto* button = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
        return button && node->ActiveInHierarchy() && button->Click();
    }
    bool ClickPanel(std::string_view name) { return Click(&Panel().GetNode(), name); }
    bool ClickRevive(std::string_view name) {
        auto* dialog = GameClient::ResurrenceBoard::Ins();
        return dialog && Click(&dialog->GetNode(), name);
    }
    // The run dies now (a row reached the shooter), then the shake plays out.
    void Die() {
        Board().GameOver();
        Seconds(0.5f);
    }
    // The first input of the run: the guide goes, the rows move.
    void StartRunning() { Board().BeginRun(); }
    void WindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        queued.push_back(e);
    }
    void Key(SDL_Keycode key) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        queued.push_back(down);
    }
    // A whole key press: down, a frame, up, a frame.
    void PressKey(SDL_Keycode key) {
        Key(key);
        Frame();
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.sym = key;
        queued.push_back(up);
        Frame();
    }

    // Members are built from top to bottom and destroyed in reverse, so keep the order: `runtime`
    // takes the clock, `world` refers into `runtime`, and `ui` takes the world, input and screen.
    ScratchDataDir dataDir;
    std::vector<std::filesystem::path> savedAssets;
    eng::Clock clock;
    eng::Input input;
    eng::Screen screen;
    eng::SceneRuntime runtime{clock};
    eng::World& world = runtime.world;
    eng::UISystem ui{world, input, screen};
    std::unique_ptr<GameClient::EventManager> events;
    KaloUI::ModMenu* menu = nullptr;
    std::vector<SDL_Event> queued;

    int balance = 0;
    bool videoReady = true;
    bool videoWatched = true;
    bool clockStoppedDuringAd = false;
    std::vector<int> credited;
    std::vector<std::string> videos, interstitials, tips, stats;
    int bannersShown = 0, bannersHidden = 0;
    // The client the game screen saves through; the fixture's is not started, so nothing is saved.
    bool clientReady = false;
    bool shareSupported = false;
    int saves = 0, menuLoads = 0, mainMenus = 0;
    // Shares, leaderboard calls and boards opened, in order.
    std::vector<std::string> requests;
};

}  // namespace testsupport
