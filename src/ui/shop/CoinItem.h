// One cell of the shop's pack list: the pack's coins, its picture on a coloured frame, and a button with
// its price in diamonds that buys it.
#pragma once

#include <any>
#include <optional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "progress/currency/GameModule.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class CoinItem : public eng::Behaviour {
  public:
    void Bind(const eng::ComponentData& data);
    // Shows `data` when it holds a DiamondToCoinData; any other data clears the pack and keeps the
    // texts shown before.
    void UpdateCell(const std::any& data);
    // Buys the pack: too few diamonds give the "U_LACKDIAMOND" tip and change nothing.
    void BtnOK();

    std::optional<DiamondToCoinData> Data;
    eng::NodeRef txtCoin, txtDiamond, iconBg, frameBg, imgIcon, btnOK;
};

}  // namespace GameClient
