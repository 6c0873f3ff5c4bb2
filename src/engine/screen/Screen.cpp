/*
 * Holds one process-wide screen whose setters raise the change flag when the size or safe area
 * seen by callers differs.
 */
#include "engine/screen/Screen.h"

namespace eng {

Screen& Screen::Main() {
    static Screen screen;
    return screen;
}

IntRect Screen::SafeArea() const {
    if (safeOverride_) return *safeOverride_;
    return {0, 0, Width(), Height()};
}

void Screen::SetWindowSize(int width, int height) {
    std::pair<int, int> next{width, height};
    if (next == window_) return;
    window_ = next;
    // Under an override the new window size is stored unseen, so clearing the override compares
    // against it.
    if (!sizeOverride_) Changed();
}

void Screen::OverrideSize(std::optional<std::pair<int, int>> size) {
    auto before = this->size();
    sizeOverride_ = size;
    if (this->size() != before) Changed();
}

void Screen::OverrideSafeArea(std::optional<IntRect> area) {
    IntRect before = SafeArea();
    safeOverride_ = area;
    if (!(SafeArea() == before)) Changed();
}

}  // namespace eng
