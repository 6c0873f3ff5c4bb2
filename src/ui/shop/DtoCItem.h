// One row of the exchange dialog: a pack's picture at its own size, its coins, and a button with its
// price in diamonds. Too few diamonds open the shop.
#pragma once

#include "ui/shop/PackCell.h"

namespace GameClient {

class DtoCItem : public PackCell {
  public:
    // Buys the pack, or, with too few diamonds, tips "U_LACKDIAMOND" and opens the shop.
    void BtnOK() override;

  protected:
    // The picture takes its sprite's size once the sprite is known (it is looked up when first drawn).
    void ShowPicture(const DiamondToCoinData& pack) override;
    void LateUpdate() override;

  private:
    bool sizeIconToSprite_ = false;
};

}  // namespace GameClient
