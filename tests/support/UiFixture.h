// Test fixture for the UI layer: its own clock, scene runtime, input and screen (540 x 960), a UI system
// and a root canvas. Frame() runs one frame the way the game's loop does; the pointer helpers feed SDL
// mouse events (window pixels) into the next frame.
#pragma once

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace testsupport {

class UiFixture : public testing::Test {
  protected:
    UiFixture() {
        screen.OverrideSize(std::make_pair(540, 960));
        ui = std::make_unique<eng::UISystem>(world, input, screen);
        canvasNode = &world.CreateNode("Canvas");
        canvas = &canvasNode->AddBehaviour<eng::Canvas>();
        ui->RefreshLayout();
    }

    void Frame(double dt = 1.0 / 60) {
        input.BeginFrame();
        for (const SDL_Event& e : pending_) input.HandleEvent(e);
        pending_.clear();
        clock.Advance(dt);
        ui->Update();
        runtime.BeforeRender();
        runtime.AfterRender();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        pending_.push_back(e);
    }
    // One frame each: press, moves along the way, release.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 4) {
        Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            eng::Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            Mouse(SDL_MOUSEMOTION, p.x, p.y);
            Frame();
        }
        Mouse(SDL_MOUSEBUTTONUP, to.x, to.y);
        Frame();
    }
    void Tap(eng::Vec2 at) { Drag(at, at, 0); }

    // A node with a rectangle (and a plain image, so it takes hits) under `parent` (the canvas by default).
    eng::Node& Box(const char* name, eng::Vec2 pos, eng::Vec2 size, eng::Node* parent = nullptr,
                   bool image = true) {
        eng::Node& node = world.CreateNode(name, parent ? parent : canvasNode);
        auto& rect = eng::RectTransform::Ensure(node);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(pos);
        if (image) node.AddBehaviour<eng::UIImage>();
        return node;
    }

    eng::Clock clock;
    eng::Input input;
    eng::Screen screen;
    eng::SceneRuntime runtime{clock};
    eng::World& world = runtime.world;
    std::unique_ptr<eng::UISystem> ui;
    eng::Node* canvasNode = nullptr;
    eng::Canvas* canvas = nullptr;

  private:
    std::vector<SDL_Event> pending_;
};

}  // namespace testsupport
