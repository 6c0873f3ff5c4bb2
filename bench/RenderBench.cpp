// Frame cost of the headless software renderer at 540x960: an idle menu-like frame (60 sprites, 10 of them
// 9-sliced and 4 turned, and 15 cached texts with shadows) beside a bare peer frame that only clears and
// presents; the same with the full-screen wave pass; and the cold start of the engine (SDL, window, renderer,
// audio, font) beside a bare SDL start that opens the same window and presents one frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/render/Atlas.h"
#include "engine/render/ScaledSpriteCache.h"
#include "engine/text/Text.h"

namespace {

eng::AppOptions Headless() {
    eng::AppOptions options;
    options.headless = true;
    return options;
}

struct Client : eng::FrameClient {
    std::function<void(eng::Renderer&)> render;
    void Update(eng::App&) override {}
    void Render(eng::Renderer& r) override { render(r); }
};

// A 256x256 texture of 32x32 cells standing in for the UI atlas.
eng::TexturePtr MakeAtlasTexture(eng::Renderer& renderer) {
    eng::Image image(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            int cell = (y / 32) * 8 + x / 32;
            bool edge = x % 32 < 4 || x % 32 >= 28 || y % 32 < 4 || y % 32 >= 28;
            image.Set(x, y,
                      {static_cast<uint8_t>(cell * 37), static_cast<uint8_t>(255 - cell * 11),
                       static_cast<uint8_t>(edge ? 255 : 120), 255});
        }
    }
    return renderer.CreateTexture(image);
}

struct MenuScene {
    eng::TexturePtr atlas;
    std::vector<eng::Sprite> sprites;
    std::vector<std::string> texts;

    explicit MenuScene(eng::Renderer& renderer) : atlas(MakeAtlasTexture(renderer)) {
        for (int i = 0; i < 60; ++i) {
            eng::Sprite s{atlas.get(), {(i % 8) * 32, (i / 8 % 8) * 32, 32, 32}, {}, "cell"};
            if (i % 6 == 0) s.border = {4, 4, 4, 4};
            sprites.push_back(s);
        }
        const char* words[] = {"开始游戏", "Start", "金币 12345",  "钻石 88", "每日签到",
                               "幸运转盘", "设置",  "排行榜",      "分享",    "技能",
                               "天赋",     "皮肤",  "最高分 9999", "Score",   "第 3 天"};
        for (const char* w : words) texts.emplace_back(w);
    }

    void Draw(eng::Renderer& r, eng::TextSystem& text) {
        r.Clear({24, 28, 40, 255});
        for (size_t i = 0; i < sprites.size(); ++i) {
            float x = static_cast<float>((i % 6) * 88 + 10), y = static_cast<float>((i / 6) * 92 + 20);
            if (sprites[i].border.Any()) {
                eng::DrawSprite(r, sprites[i], eng::Rect{x, y, 84, 60});
            } else if (i % 15 == 1) {
                eng::DrawSprite(r, sprites[i], eng::AffineFromRect({x, y, 64, 64}, 15.f * i));
            } else {
                eng::DrawSprite(r, sprites[i], eng::Rect{x, y, 64, 64}, {.alpha = 0.9f});
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            text.Draw(texts[i], {.size = 30, .align = eng::HAlign::Center},
                      {0, static_cast<float>(40 + i * 60), 540, 50}, {.shadowOffset = eng::Vec2{2, 2}});
        }
    }
};

void BM_IdleFrame_BarePeer(benchmark::State& state) {
    eng::App app(Headless());
    Client client;
    client.render = [](eng::Renderer& r) { r.Clear({24, 28, 40, 255}); };
    for (auto _ : state) app.Step(client);
}
BENCHMARK(BM_IdleFrame_BarePeer)->Unit(benchmark::kMillisecond);

void BM_IdleFrame_60Sprites15Texts(benchmark::State& state) {
    eng::App app(Headless());
    MenuScene scene(app.GetRenderer());
    eng::TextSystem& text = app.GetText();
    Client client;
    client.render = [&](eng::Renderer& r) { scene.Draw(r, text); };
    for (auto _ : state) app.Step(client);
    state.counters["rasterised"] = static_cast<double>(text.Stats().rasterised);
}
BENCHMARK(BM_IdleFrame_60Sprites15Texts)->Unit(benchmark::kMillisecond);

void BM_IdleFrame_60Sprites15TextsWave(benchmark::State& state) {
    eng::App app(Headless());
    MenuScene scene(app.GetRenderer());
    eng::TextSystem& text = app.GetText();
    auto target = app.GetRenderer().CreateRenderTarget(540, 960);
    float phase = 0;
    Client client;
    client.render = [&](eng::Renderer& r) {
        r.SetRenderTarget(target.get());
        scene.Draw(r, text);
        r.SetRenderTarget(nullptr);
        r.DrawWave(*target, 12, 2, phase += 0.1f);
    };
    for (auto _ : state) app.Step(client);
}
BENCHMARK(BM_IdleFrame_60Sprites15TextsWave)->Unit(benchmark::kMillisecond);

// The peer: SDL started, the same hidden 540x960 window with the software renderer, one frame presented.
void BM_ColdStart_BareSdlPeer(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Window* window = SDL_CreateWindow("gaprush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                              960, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
}
BENCHMARK(BM_ColdStart_BareSdlPeer)->Unit(benchmark::kMillisecond);

// The engine: SDL, window, renderer, dummy audio, the CJK font, one frame with a text, shut down.
void BM_ColdStart_Engine(benchmark::State& state) {
    for (auto _ : state) {
        eng::App app(Headless());
        Client client;
        client.render = [&](eng::Renderer& r) {
            r.Clear({24, 28, 40, 255});
            app.GetText().Draw("开始 Start", {.size = 40}, {0, 0, 540, 100});
        };
        app.Step(client);
    }
}
BENCHMARK(BM_ColdStart_Engine)->Unit(benchmark::kMillisecond);

}  // namespace

// Making a scaled copy of a picture (the cost the first frame of a new screen pays per picture): shrinking
// the 760x760 lucky wheel to half, and growing a 256x256 dialog frame, 9-sliced, to 500x790. The peer is
// SDL's own bilinear stretch of the same pixels to the same size (SDL_SoftStretchLinear), which is smooth
// only when growing and skips pixels when shrinking.
namespace {

eng::Image RoundPicture(int side) {
    eng::Image image(side, side);
    const float r = side / 2.f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const auto a = static_cast<uint8_t>(std::clamp((r - d) * 255.f, 0.f, 255.f));
            image.Set(x, y, {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 90, a});
        }
    return image;
}

struct ScaleCase {
    int side, w, h;
    bool sliced;
};
constexpr ScaleCase kShrinkWheel{760, 380, 380, false}, kGrowFrame{256, 500, 790, true};

void BM_ScaleSprite(benchmark::State& state, ScaleCase c) {
    const eng::Image source = RoundPicture(c.side);
    const eng::Border border{48, 48, 48, 48};
    for (auto _ : state) benchmark::DoNotOptimize(eng::ScaleSprite(source, border, c.sliced, c.w, c.h, 1));
}

void BM_ScaleSprite_SdlStretchPeer(benchmark::State& state, ScaleCase c) {
    eng::Image source = RoundPicture(c.side);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source.rgba.data(), c.side, c.side, 32, c.side * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    for (auto _ : state) {
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
        SDL_FreeSurface(to);
    }
    SDL_FreeSurface(from);
}

BENCHMARK_CAPTURE(BM_ScaleSprite, ShrinkWheel, kShrinkWheel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleSprite_SdlStretchPeer, ShrinkWheel, kShrinkWheel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleSprite, GrowFrame, kGrowFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleSprite_SdlStretchPeer, GrowFrame, kGrowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
