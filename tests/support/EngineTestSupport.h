// Shared helpers for engine tests: a temporary folder that is removed afterwards, a headless app with
// a client built from lambdas, and small generated files (atlases, WAV sounds).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/App.h"

namespace testsupport {

// Removed when it goes out of scope, unless GAPRUSH_KEEP_TEST_FILES=1.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A frame client whose hooks are lambdas; unset hooks do nothing.
struct LambdaClient : eng::FrameClient {
    std::function<void(eng::App&)> update;
    std::function<void(eng::Renderer&)> render;
    std::function<void(bool)> pause;
    int quits = 0, lowMemory = 0, terminating = 0;
    void Update(eng::App& app) override {
        if (update) update(app);
    }
    void Render(eng::Renderer& r) override {
        if (render) render(r);
    }
    void OnQuit() override { ++quits; }
    void OnPause(bool paused) override {
        if (pause) pause(paused);
    }
    void OnLowMemory() override { ++lowMemory; }
    void OnTerminating() override { ++terminating; }
};

eng::AppOptions HeadlessOptions(uint64_t frames = 1);

// Writes a 16-bit mono WAV of a sine tone.
void WriteWav(const std::filesystem::path& file, double seconds, int rate = 22050);
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace testsupport
