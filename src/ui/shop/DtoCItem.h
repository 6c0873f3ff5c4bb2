// One row of the exchange dialog: a pack's picture at its own size, its coins, and a button with its
// price in diamonds. Too few diamonds open the shop.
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

class DtoCItem : public eng::Behaviour {
  public:
    void Bind(const eng::ComponentData& data);
    // As CoinItem::UpdateCell, without the two backgrounds; the picture takes its sprite's size once the
    // sprite is known (it is looked up when first drawn).
    void UpdateCell(const std::any& data);
    // Buys the pack, or, with too few diamonds, tips "U_LACKDIAMOND" and opens the shop.
    void BtnOK();

    std::optional<DiamondToCoinData> Data;
    eng::NodeRef txtCoin, txtDiamond, imgIcon, btnOK;

  protected:
    void LateUpdate() override;

  private:
    bool sizeIconToSprite_ = false;
};

}  // namespace GameClient
