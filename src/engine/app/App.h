// The window (or the headless stand-in for one) and the frame loop that drives the game. Each frame:
// SDL events into input → the main clock advances → the client's Update and LateUpdate → Render →
// captures asked for this frame (read back before present) → present. Headless runs use SDL's dummy
// video driver, the software renderer and the dummy audio driver (unless SDL_AUDIODRIVER names another),
// run as fast as the machine allows and step a fixed time; a window steps the same fixed time (`dt`), as
// many steps a frame as the real time since the last frame holds (at most 1/15 s of it), so play is the
// same in a window as headless while the picture follows the display (vsync). A headless run with another
// sound driver (SDL's "disk" records what plays) mixes in step with the frames: frame f's sounds start f × dt
// into the recording, and the frames go at the driver's pace. The window never gets smaller than
// kMinWindowWidth x kMinWindowHeight, and F11 or Alt+Enter turn desktop fullscreen on and off.
//
// LIMITATIONS: one window and one main thread; a minimised window keeps stepping (slowly) so timers and
// network completions still arrive; the screenshot of the last frame is taken only when the run ends by
// the frame count or a quit request, not when the process is killed.
// DEPENDENCIES: SDL2 video/events, the SDL_Renderer back end, SDL_mixer through Audio, SDL_ttf through
// TextSystem (opened on first use), engine/time/Clock, engine/input, engine/screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Atlas.h"
#include "engine/render/Renderer.h"
#include "engine/screen/Screen.h"
#include "engine/text/Text.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlRenderer;

// The least window size: a third of the layouts' 1080x1920, where their smallest texts still draw at 10
// pixels and a column is 90 pixels wide; it also fits a 1366x768 laptop screen under its panels.
inline constexpr int kMinWindowWidth = 360;
inline constexpr int kMinWindowHeight = 640;

// The frames a start takes to its first drawn screen (the first frame is blank).
inline constexpr uint64_t kStartFrames = 2;

struct AppOptions {
    bool headless = false;
    uint64_t frames = 0;   // 0: until quit
    double dt = 1.0 / 60;  // headless time step, seconds
    int width = 540;       // window size (portrait by default)
    int height = 960;
    std::string title = "gaprush";
    std::filesystem::path screenshot;  // PNG of the last frame, when set
    bool audio = true;
    bool forceSoftwareRenderer = false;  // in a window too (headless always is, unless renderDriver is set)
    // An SDL render driver by name ("opengl", "opengles2", "software"); empty: the best one in a window and
    // the software one headless. Headless runs with a driver draw in a hidden window on the display, so
    // renderers can be compared on the same frames.
    std::string renderDriver;
    // Where the font lookup is remembered between starts (see FontLocator); empty asks fontconfig.
    std::filesystem::path fontCacheFile;
    // What the text system keeps for the next start (see TextMemoryFiles); empty paths keep nothing.
    std::filesystem::path textFitsFile, drawnTextsFile;
};

class App;

// What the game plugs into the frame loop.
class FrameClient {
  public:
    virtual ~FrameClient() = default;
    virtual void Update(App& app) = 0;
    // After every Update: end-of-frame work (waits for the end of the frame, deferred changes).
    virtual void LateUpdate(App&) {}
    virtual void Render(Renderer& renderer) = 0;
    // After the frame was presented: end-of-frame waits, deferred destruction, preference flushes.
    virtual void EndFrame(App&) {}
    // Once, after the last frame.
    virtual void OnQuit() {}
    // The window was minimised (true) or restored (false); on Android, background and foreground. Called
    // as the event arrives: Android stops the main thread soon after the background event and may end
    // the process there without another word, so what must last is saved in OnPause(true).
    virtual void OnPause(bool) {}
    // The system is short of memory and may end the backgrounded process next.
    virtual void OnLowMemory() {}
    // The system is ending the process: save now. The frame loop ends after this frame (then OnQuit).
    virtual void OnTerminating() {}
};

class App {
  public:
    // Starts SDL, the window, the renderer and (unless turned off) audio. Throws std::runtime_error when
    // no window or renderer can be made (no display outside headless mode, say).
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs frames until a quit request or the frame count, then OnQuit. Returns 0, or 1 when the
    // requested screenshot could not be written.
    int Run(FrameClient& client);
    // One frame; false when it was the last one (Run's loop, benchmarks and tests).
    bool Step(FrameClient& client);
    // The current frame is the last: it still renders (and is the screenshot), then the loop ends.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    uint64_t FramesRun() const { return framesRun_; }

    // Reads `area` (all by default) of this frame once it is fully drawn, before it is presented.
    void RequestCapture(std::optional<IntRect> area, std::function<void(Image)> done);
    // Reads the current target now and writes a PNG; call it from Render to capture what is drawn so far.
    bool SaveScreenshot(const std::filesystem::path& file, const std::optional<IntRect>& area = std::nullopt);

    Renderer& GetRenderer();
    Input& GetInput() { return Input::Main(); }
    Screen& GetScreen() { return Screen::Main(); }
    Audio& GetAudio();
    TextSystem& GetText();
    AtlasSet& GetAtlases() { return *atlases_; }
    const AppOptions& Options() const { return options_; }
    // "software", "opengl", ...
    std::string RendererName() const;

    // Puts on SDL's queue what Android sends for `name`, for scripted runs: "background" (will and did
    // enter the background), "foreground" (will and did enter the foreground), "low-memory",
    // "terminating". False for another name.
    static bool PushSystemEvents(std::string_view name);

  private:
    // Fixed steps of play this frame: one headless; in a window as many as the real time since the last
    // frame holds (the rest carried to the next frame), at least one.
    int StepsThisFrame();
    double SecondsSinceLastFrame() const;
    void PollEvents(FrameClient& client);
    void HandleLifecycle(const SDL_Event& event, FrameClient& client);
    void SyncWindowSize();
    void KeepMinimumSize();
    void ToggleFullscreen();

    AppOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<AtlasSet> atlases_;
    std::unique_ptr<TextSystem> text_;
    // The font is looked up beside SDL's start (on a first start fontconfig reads its whole
    // configuration) and taken when the text system is made.
    std::future<std::optional<FontFile>> font_;
    std::unique_ptr<Audio> audio_;
    std::vector<std::pair<std::optional<IntRect>, std::function<void(Image)>>> captures_;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool vsync_ = false;
    uint64_t framesRun_ = 0;
    uint64_t lastCounter_ = 0;
    double stepCredit_ = 0;  // real seconds not yet stepped
    bool screenshotFailed_ = false;
};

}  // namespace eng
