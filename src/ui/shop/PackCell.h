// What the shop's pack cells and the exchange dialog's rows share: the pack they show (its coins and its
// price in diamonds), the texts and picture that show it, and the trade of diamonds for coins behind
// their button.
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

class PackCell : public eng::Behaviour {
  public:
    // Finds txtCoin, txtDiamond, imgIcon and btnOK; the button calls BtnOK.
    void Bind(const eng::ComponentData& data);
    // Shows `data` when it holds a DiamondToCoinData; any other data clears the pack and keeps the texts
    // shown before.
    void UpdateCell(const std::any& data);
    virtual void BtnOK() = 0;

    std::optional<DiamondToCoinData> Data;
    eng::NodeRef txtCoin, txtDiamond, imgIcon, btnOK;

  protected:
    enum class Trade { Bought, ShortOfDiamonds, NotPossible };
    // Spends the pack's diamonds on its coins with the "U_PURCHASESUCCEED" tip, or tips "U_LACKDIAMOND"
    // and changes nothing.
    Trade TradeDiamondsForCoins();
    virtual void ShowPicture(const DiamondToCoinData& pack) = 0;
};

}  // namespace GameClient
