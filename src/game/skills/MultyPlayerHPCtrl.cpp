/*
 * Turns one energy value into the texts, colours and fill of a layered bar. Both setters of energy
 * end in Redraw, which derives everything from currentHP_ and singleLayerHP. Changing the layer
 * size or colours alone therefore shows only at the next energy change.
 */
#include "game/skills/MultyPlayerHPCtrl.h"

#include <charconv>
#include <cmath>

namespace GameClient {

MultyPlayerHPCtrl::MultyPlayerHPCtrl()
    : hpColors{{1, 0.85f, 0.1f, 1},
               {0.2f, 0.8f, 0.2f, 1},
               {0.2f, 0.4f, 1, 1},
               {0.1f, 0.9f, 0.9f, 1},
               {0.9f, 0.15f, 0.15f, 1}} {
    SetCurrentHP(0);
}

void MultyPlayerHPCtrl::SetCurrentHP(float value) {
    currentHP_ = value;
    Redraw();
}

void MultyPlayerHPCtrl::ChangeHP(float num) {
    const float next = currentHP_ + num;
    SetCurrentHP(next > 0 ? next : 0);
}

std::string MultyPlayerHPCtrl::FormatHP(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

eng::ColorF MultyPlayerHPCtrl::ColorAt(int oneBased) const {
    if (hpColors.empty()) return {};
    // The index wraps, so with five colours layer 6 uses the first again.
    return hpColors[static_cast<size_t>(oneBased - 1) % hpColors.size()];
}

void MultyPlayerHPCtrl::Redraw() {
    drawn_.CurrentHPInfo = FormatHP(currentHP_);
    if (currentHP_ <= 0) {
        layerNum_ = 0;
        drawn_.fill = 0;
        drawn_.CurrentHPLayer = "0";
        drawn_.backgroundShown = false;
        return;
    }
    // A layer size of zero or less would divide by zero: such a bar counts everything as one layer.
    const float layer = singleLayerHP > 0 ? singleLayerHP : currentHP_;
    // A started layer counts as whole: 250 energy in layers of 100 gives 3, with a fill of 0.5.
    layerNum_ = static_cast<int>(std::ceil(currentHP_ / layer));
    drawn_.CurrentHPLayer = "X" + std::to_string(layerNum_);
    const int n = hpColors.empty() ? 1 : static_cast<int>(hpColors.size());
    int r = layerNum_ % n;
    if (r == 0) r = n;
    drawn_.foregroundColor = ColorAt(r);
    drawn_.backgroundShown = layerNum_ != 1;
    // Below the first colour comes the last one, as layer 6 lies over layer 5.
    if (drawn_.backgroundShown) drawn_.backgroundColor = ColorAt(r == 1 ? n : r - 1);
    const float part = std::fmod(currentHP_, layer) / layer;
    // An exact multiple such as 200 leaves no remainder, yet its top layer is full, not empty.
    drawn_.fill = part == 0 ? 1 : part;
}

}  // namespace GameClient
