// The screen the game is shown on: its size in pixels and its safe area (the part not covered by
// notches or system bars). The frame loop keeps it in step with the window and flags a size change for
// the frame it happens in, which is when layouts refit.
//
// LIMITATIONS: on the desktop the safe area is the whole window; tests and previews may override the
// size or the safe area (an override wins over the window until cleared). No DPI information.
// DEPENDENCIES: none (the frame loop feeds it from SDL window events).
#pragma once

#include <optional>

#include "engine/render/Renderer.h"

namespace eng {

class Screen {
  public:
    // The process's screen, driven by the frame loop.
    static Screen& Main();

    int Width() const { return size().first; }
    int Height() const { return size().second; }
    // The safe area in pixels, top-left origin; the whole screen unless overridden.
    IntRect SafeArea() const;

    // Starts a frame: the change flag of the last frame is cleared.
    void BeginFrame() { changed_ = false; }
    // The window's drawable size (frame loop). Flags a change when the visible size changes.
    void SetWindowSize(int width, int height);
    // True in the frame the visible size or safe area changed.
    bool SizeChangedThisFrame() const { return changed_; }
    // Grows by one with every change, for observers that look less often than once a frame.
    unsigned Generation() const { return generation_; }

    void OverrideSize(std::optional<std::pair<int, int>> size);
    void OverrideSafeArea(std::optional<IntRect> area);

  private:
    std::pair<int, int> size() const { return sizeOverride_.value_or(window_); }
    void Changed() {
        changed_ = true;
        ++generation_;
    }

    std::pair<int, int> window_{0, 0};
    std::optional<std::pair<int, int>> sizeOverride_;
    std::optional<IntRect> safeOverride_;
    bool changed_ = false;
    unsigned generation_ = 0;
};

}  // namespace eng
