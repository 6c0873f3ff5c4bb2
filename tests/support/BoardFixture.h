// A headless board for tests: its own clock, scene runtime, input and screen (1080x1920), a scratch
// data folder, the play-event manager, the run's score handlers, and the board scene built from the
// default scene values with a seeded generator (the game's, and the board's rows). Frames are driven by
// hand; input is fed as SDL events so touches, drags and keys take the same path as in the game.
#pragma once

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/EventManager.h"
#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/screen/Screen.h"
#include "game/BoardScene.h"
#include "game/FloatTip.h"
#include "game/Item.h"
#include "game/KeyGesture.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/ObjectPoolManager.h"
#include "game/RunScore.h"
#include "game/ShooterController.h"
#include "game/TouchGesture.h"
#include "game/record/PlayRandom.h"
#include "progress/common/CommonDefine.h"
#include "support/ScratchDataDir.h"

namespace testsupport {

class BoardFixture : public testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 120;

    explicit BoardFixture(GameClient::BoardSceneOptions options = {}, uint64_t seed = 7,
                          GameClient::BoardSceneValues sceneValues = {})
        : values(std::move(sceneValues)) {
        eng::Random::Seed(seed);
        GameClient::PlayRandom::Seed(seed);
        GameClient::CommonDefine::Reload();
        screen.OverrideSize(std::pair{1080, 1920});
        options.input = &input;
        options.screen = &screen;
        events = GameClient::EventManager::Create();
        scene = GameClient::BuildBoardScene(world, values, options);
        board = scene.board;
        shooter = scene.shooter;
        score.AddEvent(*events);
        energyListener =
            GameClient::Listener<GameClient::LineItem*>([this](GameClient::LineItem*) { ++energyEvents; });
        events->OnGainEnergy.Append(energyListener);
        ProvidePlainHooks(board->hooks);
        board->hooks.openRevive = [this](int) { ++revives; };
        board->hooks.showResult = [this] { ++results; };
        board->hooks.showInterstitial = [this](std::string_view) { ++interstitials; };
    }
    ~BoardFixture() override {
        events->Destroy();
        GameClient::CommonDefine::Reload();
    }

    // Seeds the game's generator and the board's rows, as the game screen does when a run begins.
    void SeedRun(uint64_t seed) {
        eng::Random::Seed(seed);
        GameClient::PlayRandom::Seed(seed);
    }
    // A bare board has no skills, no energy bar and no screen around it: the energy bar is never full,
    // no skill takes a miss, no touch is over a button, and the rest has nothing to show. A test that
    // checks one of them gives its own.
    static void ProvidePlainHooks(GameClient::BoardHooks& hooks) {
        hooks.isEnergyFull = [] { return false; };
        hooks.missSkill = [](int, int) { return false; };
        hooks.isTouchButton = [](eng::Vec2) { return false; };
        for (GameClient::BoardHook<void()>* nothing :
             {&hooks.resetEnergy, &hooks.selectedSkill, &hooks.disableWave, &hooks.hideSkillText,
              &hooks.hideSpecialText, &hooks.hideGuide, &hooks.onRevived, &hooks.pause})
            *nothing = [] {};
        hooks.applyDebuff = [](GameClient::LineItem&) {};
        hooks.openRevive = [](int) {};
        hooks.showResult = [] {};
        hooks.showInterstitial = [](std::string_view) {};
    }

    // Sets up a run (sixteen plain rows) and lets the opening tweens finish.
    void NewRun() {
        board->InitGame();
        Frames(40);
    }
    // The first input of the run (Start → Running); a run already in play goes on.
    void StartRunning() {
        if (board->curGameState != GameClient::GameState::Running) board->BeginRun();
    }

    void Frame(float dt = kFrame) {
        input.BeginFrame();
        for (const SDL_Event& e : queued) input.HandleEvent(e);
        queued.clear();
        clock.Advance(dt);
        runtime.BeforeRender();
        runtime.AfterRender();
    }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Frames until every shot block has landed (or a second has passed).
    void Settle() {
        for (int i = 0; i < 120 && ShotsInFlight() > 0; ++i) Frame();
        Frame();
    }
    int ShotsInFlight() const {
        int flying = 0;
        const eng::Node* shots = shooter->parent.Get();
        for (size_t i = 0; i < shots->ChildCount(); ++i) {
            const eng::Node* child = shots->Child(i);
            const auto* block = child->GetBehaviour<GameClient::Item>();
            if (block && child->ActiveSelf() && block->itemType == GameClient::ItemState::Moby) ++flying;
        }
        return flying;
    }

    // ---- input as SDL events (applied at the start of the next frame) ----
    void MouseDown(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        queued.push_back(e);
    }
    void MouseMove(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        e.motion.state = SDL_BUTTON_LMASK;
        queued.push_back(e);
    }
    void MouseUp(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        queued.push_back(e);
    }
    // A key pressed for one frame and released on the next.
    void PressKey(SDL_Keycode key, bool shift = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        queued.push_back(e);
        Frame();
        e.type = SDL_KEYUP;
        queued.push_back(e);
        Frame();
    }
    // A tap in the middle of screen quarter `quarter` (window pixels).
    void Tap(int quarter) {
        const float x = 135.0f + 270.0f * static_cast<float>(quarter);
        MouseDown(x, 1500);
        Frame();
        MouseUp(x, 1500);
        Frame();
    }

    // ---- board shaping ----
    GameClient::LineItem& Row(int index) const { return *board->lineItems[static_cast<size_t>(index)]; }
    // Gives row `index` a kind and its gap at `gap` (every other cell shown).
    void SetRow(int index, GameClient::LineItemType kind, int gap) {
        GameClient::LineItem& row = Row(index);
        row.Init(index, kind);
        row.SetBlock(gap);
        board->ResetLineItems();
    }
    int ShownCells(int index) const {
        int shown = 0;
        for (const GameClient::Item* cell : Row(index).lineItems) shown += cell->IsShown() ? 1 : 0;
        return shown;
    }
    // Fires one block up `column` and lets it land.
    void Fire(int column) {
        shooter->Shoot(column);
        Settle();
    }

    BoardFixture(const BoardFixture&) = delete;

    ScratchDataDir dataDir;
    GameClient::BoardSceneValues values;
    eng::Clock clock;
    eng::Input input;
    eng::Screen screen;
    eng::SceneRuntime runtime{clock};
    eng::World& world = runtime.world;
    std::unique_ptr<GameClient::EventManager> events;
    GameClient::BoardScene scene;
    GameClient::MoveBoardController* board = nullptr;
    GameClient::ShooterController* shooter = nullptr;
    GameClient::RunScore score{[this](int n) { coinsCredited += n; }};
    GameClient::Listener<GameClient::LineItem*> energyListener;
    std::vector<SDL_Event> queued;
    int coinsCredited = 0;
    int energyEvents = 0;
    int revives = 0;
    int results = 0;
    int interstitials = 0;
};

}  // namespace testsupport
