// One cell of the shop's pack list: the pack's coins, its picture on a coloured frame, and a button with
// its price in diamonds that buys it.
#pragma once

#include "ui/shop/PackCell.h"

namespace GameClient {

class CoinItem : public PackCell {
  public:
    // Finds the two backgrounds as well as the pack cell's nodes.
    void Bind(const eng::ComponentData& data);
    // Buys the pack: too few diamonds give the "U_LACKDIAMOND" tip and change nothing.
    void BtnOK() override;

    eng::NodeRef iconBg, frameBg;

  protected:
    void ShowPicture(const DiamondToCoinData& pack) override;
};

}  // namespace GameClient
