/*
 * Applies each energy change to both bars alike, so that reading the left one alone is enough.
 */
#include "game/skills/EnergyBars.h"

#include "game/record/PlayRandom.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

void EnergyBars::ChangeHP(float num) {
    bottomLeft.ChangeHP(num);
    bottomRight.ChangeHP(num);
}

void EnergyBars::ResetEnergy() {
    const float r = PlayRandom::Value();
    // With a share of 0.3 the bars keep 0.3 × 100 = 30 energy.
    const float energy =
        r < CommonDefine::RevoverEnegyRate() ? CommonDefine::RecoverEnegyPercentage() * kFull : 0;
    SetBoth(energy);
}

void EnergyBars::SetBoth(float energy) {
    for (MultyPlayerHPCtrl* bar : {&bottomLeft, &bottomRight}) {
        // SetLayerNum only stores, so it goes before SetCurrentHP, whose redraw then starts from
        // layer 0.
        bar->SetLayerNum(0);
        bar->SetCurrentHP(energy);
    }
}

}  // namespace GameClient
