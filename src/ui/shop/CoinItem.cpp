/*
 * Adds a coloured frame and glow to the shared pack cell and handles its purchase button. The
 * trade itself runs in TradeDiamondsForCoins; only a completed one makes the shop set its coin
 * data again.
 */
#include "ui/shop/CoinItem.h"

#include <string>

#include "engine/ui/ComponentData.h"
#include "ui/shop/ShopDialog.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

void CoinItem::Bind(const eng::ComponentData& data) {
    PackCell::Bind(data);
    iconBg = data.FindNode("iconBg");
    frameBg = data.FindNode("frameBg");
}

void CoinItem::ShowPicture(const DiamondToCoinData& pack) {
    if (imgIcon) ShopScreenKit::SetUiSprite(*imgIcon, pack.ImgPath);
    // Six looks, repeating: the frame "i_skill0".."i_skill5", the glow behind the picture "i_skill10".."15".
    const int look = ((pack.ID % 6) + 6) % 6;
    // The double remainder keeps look within 0 to 5 for negative IDs too: ID 8 gives 2, so
    // "i_skill12" and "i_skill2", while ID -1 gives 5, so "i_skill15" and "i_skill5".
    if (iconBg) ShopScreenKit::SetUiSprite(*iconBg, "i_skill" + std::to_string(look + 10));
    if (frameBg) ShopScreenKit::SetUiSprite(*frameBg, "i_skill" + std::to_string(look));
}

void CoinItem::BtnOK() {
    if (TradeDiamondsForCoins() != Trade::Bought) return;
    if (ShopDialog* shop = ShopDialog::Ins()) shop->SetCoinDatas();
}

}  // namespace GameClient
