// The two energy bars of the game screen (left and right of the shooter), always changed together; the
// left one is the one read. A bar counts as full from 100 energy on, whatever its layer size. Resetting
// after a skill may leave some energy in the bar (the energy-recovery gift).
#pragma once

#include "game/skills/MultyPlayerHPCtrl.h"

namespace GameClient {

class EnergyBars {
  public:
    static constexpr float kFull = 100;

    MultyPlayerHPCtrl bottomLeft;
    MultyPlayerHPCtrl bottomRight;

    bool IsEnergyFull() const { return bottomLeft.CurrentHP() >= kFull; }
    int GetEnergyLayer() const { return bottomLeft.LayerNum(); }
    void ChangeHP(float num);
    // Empties both bars, or with the gift's chance leaves its share of a full bar.
    void ResetEnergy();
    // Both bars at layer 0 with `energy` (run start: 0).
    void SetBoth(float energy);
};

}  // namespace GameClient
