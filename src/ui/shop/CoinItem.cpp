#include "ui/shop/CoinItem.h"

#include <string>

#include "engine/ui/ComponentData.h"
#include "localization/LocalizedUtil.h"
#include "ui/WidgetGlue.h"
#include "ui/shop/ShopDialog.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

void CoinItem::Bind(const eng::ComponentData& data) {
    txtCoin = data.FindNode("txtCoin");
    txtDiamond = data.FindNode("txtDiamond");
    iconBg = data.FindNode("iconBg");
    frameBg = data.FindNode("frameBg");
    imgIcon = data.FindNode("imgIcon");
    btnOK = data.FindNode("btnOK");
    eng::Handle<CoinItem> self = this;
    if (btnOK)
        KaloUI::AddClickListener(*btnOK, [self] {
            if (self) self->BtnOK();
        });
}

void CoinItem::UpdateCell(const std::any& data) {
    const auto* pack = std::any_cast<DiamondToCoinData>(&data);
    if (!pack) {
        Data.reset();
        return;
    }
    Data = *pack;
    if (txtCoin) KaloUI::SetText(*txtCoin, "x" + std::to_string(pack->Coin));
    if (txtDiamond) KaloUI::SetText(*txtDiamond, std::to_string(pack->Diamond));
    if (imgIcon) ShopScreenKit::SetUiSprite(*imgIcon, pack->ImgPath);
    // Six looks, repeating: the frame "i_skill0".."i_skill5", the glow behind the picture "i_skill10".."15".
    const int look = ((pack->ID % 6) + 6) % 6;
    if (iconBg) ShopScreenKit::SetUiSprite(*iconBg, "i_skill" + std::to_string(look + 10));
    if (frameBg) ShopScreenKit::SetUiSprite(*frameBg, "i_skill" + std::to_string(look));
}

void CoinItem::BtnOK() {
    GameModule* game = ShopScreenKit::Currency();
    if (!Data || !game) return;
    if (game->Diamond() < Data->Diamond) {
        ShopScreenKit::Tip(LocalizedUtil::T("U_LACKDIAMOND"));
        return;
    }
    game->ConsumDiamond(Data->Diamond);
    game->AddCoin(Data->Coin);
    if (ShopDialog* shop = ShopDialog::Ins()) shop->SetCoinDatas();
    ShopScreenKit::Tip(LocalizedUtil::T("U_PURCHASESUCCEED"));
}

}  // namespace GameClient
