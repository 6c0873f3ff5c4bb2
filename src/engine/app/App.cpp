#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GAPRUSH_CALLGRIND 1
#endif

#include "engine/app/HeapPolicy.h"
#include "engine/log/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/StartupTrace.h"

namespace eng {
namespace {

// Caps the step after a stall: a frame that took 0.5 s advances the clock by only about 0.067 s.
constexpr double kMaxFrameTime = 1.0 / 15;
constexpr double kUnsyncedFrameTime = 1.0 / 60;

// Headless: true when the caller named a sound driver of its own (SDL's "disk" records what plays).
bool UseHeadlessDrivers(const std::string& renderDriver) {
    // SDL reads these when it starts; set in the environment so child libraries see the same choice.
    // A named render driver needs a real video driver (the display's), so only the default is pinned.
    if (renderDriver.empty()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    const char* named = std::getenv("SDL_AUDIODRIVER");
    const bool recording = named && *named && std::string_view(named) != "dummy";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return recording;
}

// GAPRUSH_CALLGRIND_FRAMES="FIRST-LAST" (1-based, inclusive): under callgrind started with
// --collect-atstart=no, only those frames are counted, so a figure per frame needs one run and does not
// move with the machine's load. Outside valgrind the toggles cost nothing.
std::pair<uint64_t, uint64_t> CountedFrames() {
    const char* range = std::getenv("GAPRUSH_CALLGRIND_FRAMES");
    unsigned long long first = 0, last = 0;
    if (!range || std::sscanf(range, "%llu-%llu", &first, &last) != 2 || first == 0 || last < first)
        return {0, 0};
    return {first, last};
}

void ToggleCounting() {
#ifdef GAPRUSH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
    ApplyHeapPolicy();
    const bool recording = options_.headless && UseHeadlessDrivers(options_.renderDriver);
    if (!options_.renderDriver.empty()) setenv("SDL_RENDER_DRIVER", options_.renderDriver.c_str(), 1);
    if (!(options_.dt > 0)) options_.dt = 1.0 / 60;
    options_.width = std::max(1, options_.width);
    options_.height = std::max(1, options_.height);
    // Touches come as finger events; we never want mouse clicks turned into fake fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android: Back reaches the game as a key and nothing else (the game decides when it leaves), and the
    // board stays portrait. Other systems ignore both hints.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    font_ = std::async(std::launch::async,
                       [file = options_.fontCacheFile] { return FindFontForLanguageCached("zh-cn", file); });
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        std::string error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        throw std::runtime_error(error);
    }
    bool software = options_.renderDriver == "software" || options_.forceSoftwareRenderer ||
                    (options_.headless && options_.renderDriver.empty());
    renderer_ = SdlRenderer::Create(window_, software, true);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("cannot create a renderer");
    }
    SDL_Renderer* native = SDL_GetRenderer(window_);
    SDL_RendererInfo info{};
    if (native && SDL_GetRendererInfo(native, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("renderer: " + renderer_->DriverName() + (options_.headless ? " (headless)" : ""));
    atlases_ = std::make_unique<AtlasSet>(*renderer_);
    // The device opens with the first sound (the menu's music, once the first frame is drawn), while
    // the mixer library loads beside the first frame. SDL lets a closing device drain two buffers first:
    // headless, where nobody listens, the least buffer keeps that to 2 ms (256 frames held every quit
    // for 10 ms). A recording opens it now and mixes in step with the frames.
    if (options_.audio)
        audio_ = std::make_unique<Audio>(recording           ? 512
                                         : options_.headless ? 64
                                                             : 1024,
                                         true, true, recording);
    Input::Main().Reset();
    KeepMinimumSize();
    SyncWindowSize();
    lastCounter_ = SDL_GetPerformanceCounter();
}

App::~App() {
    // The text system and atlases were built on the renderer, so they go before it; the renderer
    // goes before its window, and SDL itself last.
    audio_.reset();
    text_.reset();
    atlases_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Renderer& App::GetRenderer() {
    return *renderer_;
}

std::string App::RendererName() const {
    return renderer_->DriverName();
}

Audio& App::GetAudio() {
    // Sound turned off by the options: an Audio without a device, so every call is a quiet no-op.
    if (!audio_) audio_ = std::make_unique<Audio>(1024, false);
    return *audio_;
}

TextSystem& App::GetText() {
    if (!text_)
        text_ = std::make_unique<TextSystem>(*renderer_, font_.get(), TextCacheBudget{},
                                             TextMemoryFiles{options_.textFitsFile, options_.drawnTextsFile});
    return *text_;
}

void App::KeepMinimumSize() {
    // Without a window manager nobody else holds a resize to the least size.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    if (w >= kMinWindowWidth && h >= kMinWindowHeight) return;
    // A smaller size asked for is grown to the least one (SDL does not always do it by itself).
    SDL_SetWindowSize(window_, std::max(w, kMinWindowWidth), std::max(h, kMinWindowHeight));
    Log::Info("window grown from " + std::to_string(w) + "x" + std::to_string(h) + " to its least size " +
              std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight));
}

void App::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
    if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen cannot be changed: ") + SDL_GetError());
        return;
    }
    Log::Info(full ? "window fullscreen" : "window windowed");
    SyncWindowSize();
}

void App::SyncWindowSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    // Input gets the size in window units and Screen gets it in output pixels; the two can differ
    // on a scaled display.
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
    Input::Main().SetWindowSize(w, h);
    Screen::Main().SetWindowSize(pw, ph);
}

double App::SecondsSinceLastFrame() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int App::StepsThisFrame() {
    if (options_.headless || framesRun_ == 0) {
        lastCounter_ = SDL_GetPerformanceCounter();
        return 1;
    }
    // Play goes on the fixed step whatever the display does: the real time since the last frame (at most
    // kMaxFrameTime, so a stall never teleports the board) is spent in whole steps. A display faster than
    // the step waits for the next one rather than drawing a frame without one.
    double real = SecondsSinceLastFrame();
    if (stepCredit_ + real < options_.dt) {
        SDL_Delay(static_cast<Uint32>((options_.dt - stepCredit_ - real) * 1000));
        real = SecondsSinceLastFrame();
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    stepCredit_ += std::clamp(real, 0.0, kMaxFrameTime);
    const int steps = std::max(1, static_cast<int>(stepCredit_ / options_.dt));
    stepCredit_ = std::max(0.0, stepCredit_ - steps * options_.dt);
    return steps;
}

void App::PollEvents(FrameClient& client) {
    Input& input = Input::Main();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        input.HandleEvent(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            KeepMinimumSize();
            SyncWindowSize();
        }
        // Handled before the next poll: on Android that poll is where SDL stops the thread once the app
        // has seen it enter the background.
        HandleLifecycle(event, client);
    }
    if (input.QuitRequested()) quitRequested_ = true;
    if (input.FullscreenToggled()) ToggleFullscreen();
}

void App::HandleLifecycle(const SDL_Event& event, FrameClient& client) {
    Input& input = Input::Main();
    if (input.IsMinimised() != paused_) {
        paused_ = input.IsMinimised();
        Log::Info(paused_ ? "app: in the background" : "app: back in the foreground");
        client.OnPause(paused_);
    }
    if (event.type == SDL_APP_LOWMEMORY) {
        Log::Warning("app: the system is low on memory");
        client.OnLowMemory();
    } else if (event.type == SDL_APP_TERMINATING) {
        Log::Info("app: the system is ending the game");
        quitRequested_ = true;
        client.OnTerminating();
    }
}

bool App::Step(FrameClient& client) {
    static const auto [firstCounted, lastCounted] = CountedFrames();
    if (framesRun_ + 1 == firstCounted) ToggleCounting();
    Input::Main().BeginFrame();
    Screen::Main().BeginFrame();
    PollEvents(client);
    const int steps = StepsThisFrame();
    for (int step = 0; step < steps; ++step) {
        // The frame's events reach the first step; later ones start with clean edges, as a frame does.
        if (step > 0) {
            client.EndFrame(*this);
            Input::Main().BeginFrame();
        }
        Clock::Main().Advance(options_.dt);
        Input::Main().RepeatHeldKeys(options_.dt);
        client.Update(*this);
        client.LateUpdate(*this);
    }
    if (framesRun_ < 3 && StartupTrace::Enabled())
        StartupTrace::Mark("frame " + std::to_string(framesRun_ + 1) + " updated");
    renderer_->SetRenderTarget(nullptr);
    renderer_->SetClip(std::nullopt);
    client.Render(*renderer_);
    if (framesRun_ < 3 && StartupTrace::Enabled())
        StartupTrace::Mark("frame " + std::to_string(framesRun_ + 1) + " drawn");
    ++framesRun_;
    bool last = quitRequested_ || (options_.frames > 0 && framesRun_ >= options_.frames);

    renderer_->SetRenderTarget(nullptr);
    renderer_->SetClip(std::nullopt);
    auto captures = std::move(captures_);
    captures_.clear();
    for (auto& [area, done] : captures) done(renderer_->ReadPixels(area));
    if (last && !options_.screenshot.empty()) {
        if (SaveScreenshot(options_.screenshot)) {
            Log::Info("screenshot written to " + options_.screenshot.string());
        } else {
            screenshotFailed_ = true;
        }
    }
    renderer_->Present();
    if (framesRun_ <= 3 && StartupTrace::Enabled())
        StartupTrace::Mark("frame " + std::to_string(framesRun_) + " presented");
    // Frame 1 is blank; frame 2 is the first one drawn. The texts it drew are those the next start keeps.
    if (framesRun_ == kStartFrames && text_) text_->EndStart();
    client.EndFrame(*this);
    if (framesRun_ == lastCounted) ToggleCounting();
    // A recording mixes up to the start of the next frame, so the next frame's sounds begin at its time.
    if (audio_) audio_->AdvanceTo(static_cast<double>(framesRun_ + 1) * options_.dt);

    if (!options_.headless && (!vsync_ || paused_)) {
        // Without vsync (or while minimised, when vsync does not wait) nothing else keeps us from spinning.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        double wait = (paused_ ? 0.1 : kUnsyncedFrameTime) - spent;
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    return !last;
}

int App::Run(FrameClient& client) {
    while (Step(client)) {
    }
    StartupTrace::Mark("last frame done");
    client.OnQuit();
    if (text_) text_->SaveForNextStart();
    StartupTrace::Mark("quit done");
    return screenshotFailed_ ? 1 : 0;
}

bool App::PushSystemEvents(std::string_view name) {
    static const std::pair<std::string_view, std::vector<Uint32>> kEvents[] = {
        {"background", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}},
        {"foreground", {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}},
        {"low-memory", {SDL_APP_LOWMEMORY}},
        {"terminating", {SDL_APP_TERMINATING}},
    };
    for (const auto& [eventName, types] : kEvents) {
        if (eventName != name) continue;
        for (Uint32 type : types) {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        }
        return true;
    }
    return false;
}

void App::RequestCapture(std::optional<IntRect> area, std::function<void(Image)> done) {
    captures_.emplace_back(area, std::move(done));
}

bool App::SaveScreenshot(const std::filesystem::path& file, const std::optional<IntRect>& area) {
    Image image = renderer_->ReadPixels(area);
    // An empty image means that nothing could be read back, so no file is written.
    if (image.Empty()) return false;
    return image.SavePng(file);
}

}  // namespace eng
