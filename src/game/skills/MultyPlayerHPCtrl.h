// One energy bar of the game screen: the energy, the number of started layers, and what the bar shows
// (the filled part of the current layer in its colour, the layer below it, the energy and layer texts),
// kept as plain data that the screen draws. Every change of the energy redraws that data at once. A layer
// holds `singleLayerHP`, which only decides the layer count and colours; fullness is tested elsewhere.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace GameClient {

class MultyPlayerHPCtrl {
  public:
    MultyPlayerHPCtrl();

    float singleLayerHP = 100;
    // Layer colours in order; the layout may set others (an empty list draws white).
    std::vector<eng::ColorF> hpColors;

    // What the bar shows after the last change.
    struct Drawn {
        float fill = 0;  // filled fraction of the current layer, 0..1
        eng::ColorF foregroundColor;
        bool backgroundShown = false;  // the layer below, behind the current one
        eng::ColorF backgroundColor;
        std::string CurrentHPInfo = "0";   // the energy as a number
        std::string CurrentHPLayer = "0";  // "0", or "X" and the layer count
    };

    float CurrentHP() const { return currentHP_; }
    // Stores the energy and redraws.
    void SetCurrentHP(float value);
    int LayerNum() const { return layerNum_; }
    void SetLayerNum(int value) { layerNum_ = value; }
    // Adds `num`; a result of 0 or less becomes 0.
    void ChangeHP(float num);

    const Drawn& Shown() const { return drawn_; }

    // The energy written the way the bar shows it: whole numbers without decimals, others shortest.
    static std::string FormatHP(float value);

  private:
    void Redraw();
    eng::ColorF ColorAt(int oneBased) const;

    float currentHP_ = 0;
    int layerNum_ = 0;
    Drawn drawn_;
};

}  // namespace GameClient
