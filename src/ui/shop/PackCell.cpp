/*
 * Holds one coin pack per cell and trades diamonds for it. UpdateCell stores the pack that
 * TradeDiamondsForCoins later charges for, so a cell without a pack cannot buy.
 */
#include "ui/shop/PackCell.h"

#include <string>

#include "engine/ui/ComponentData.h"
#include "localization/LocalizedUtil.h"
#include "ui/WidgetGlue.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

void PackCell::Bind(const eng::ComponentData& data) {
    txtCoin = data.FindNode("txtCoin");
    txtDiamond = data.FindNode("txtDiamond");
    imgIcon = data.FindNode("imgIcon");
    btnOK = data.FindNode("btnOK");
    if (btnOK) KaloUI::AddClickListener(*btnOK, eng::Weak(this, &PackCell::BtnOK));
}

void PackCell::UpdateCell(const std::any& data) {
    // The pointer form of any_cast gives null on another type instead of throwing.
    const auto* pack = std::any_cast<DiamondToCoinData>(&data);
    if (!pack) {
        Data.reset();
        return;
    }
    Data = *pack;
    if (txtCoin) KaloUI::SetText(*txtCoin, "x" + std::to_string(pack->Coin));
    if (txtDiamond) KaloUI::SetText(*txtDiamond, std::to_string(pack->Diamond));
    ShowPicture(*pack);
}

PackCell::Trade PackCell::TradeDiamondsForCoins() {
    GameModule* game = ShopScreenKit::Currency();
    if (!Data || !game) return Trade::NotPossible;
    // A balance equal to the price is enough: at a price of 30, 30 diamonds buy and 29 do not. The
    // check comes before either balance is touched.
    if (game->Diamond() < Data->Diamond) {
        ShopScreenKit::Tip(LocalizedUtil::T("U_LACKDIAMOND"));
        return Trade::ShortOfDiamonds;
    }
    game->ConsumDiamond(Data->Diamond);
    game->AddCoin(Data->Coin);
    ShopScreenKit::Tip(LocalizedUtil::T("U_PURCHASESUCCEED"));
    return Trade::Bought;
}

}  // namespace GameClient
