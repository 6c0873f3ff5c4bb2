#include "ui/shop/DtoCItem.h"

#include <string>

#include "engine/ui/ComponentData.h"
#include "engine/ui/UIImage.h"
#include "localization/LocalizedUtil.h"
#include "ui/WidgetGlue.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/CoinDiamond.h"
#include "ui/shop/ShopDialog.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

void DtoCItem::Bind(const eng::ComponentData& data) {
    txtCoin = data.FindNode("txtCoin");
    txtDiamond = data.FindNode("txtDiamond");
    imgIcon = data.FindNode("imgIcon");
    btnOK = data.FindNode("btnOK");
    eng::Handle<DtoCItem> self = this;
    if (btnOK)
        KaloUI::AddClickListener(*btnOK, [self] {
            if (self) self->BtnOK();
        });
}

void DtoCItem::UpdateCell(const std::any& data) {
    const auto* pack = std::any_cast<DiamondToCoinData>(&data);
    if (!pack) {
        Data.reset();
        return;
    }
    Data = *pack;
    if (txtCoin) KaloUI::SetText(*txtCoin, "x" + std::to_string(pack->Coin));
    if (txtDiamond) KaloUI::SetText(*txtDiamond, std::to_string(pack->Diamond));
    if (imgIcon && ShopScreenKit::SetUiSprite(*imgIcon, pack->ImgPath)) sizeIconToSprite_ = true;
}

void DtoCItem::LateUpdate() {
    if (!sizeIconToSprite_ || !imgIcon) return;
    auto* image = imgIcon->GetBehaviour<eng::UIImage>();
    if (!image || !image->ResolvedSprite()) return;
    image->SetNativeSize();
    sizeIconToSprite_ = false;
}

void DtoCItem::BtnOK() {
    GameModule* game = ShopScreenKit::Currency();
    if (!Data || !game) return;
    if (game->Diamond() < Data->Diamond) {
        ShopScreenKit::Tip(LocalizedUtil::T("U_LACKDIAMOND"));
        ShopDialog::Show(false, {});
        return;
    }
    game->ConsumDiamond(Data->Diamond);
    game->AddCoin(Data->Coin);
    if (AddCoinDialog* dialog = AddCoinDialog::Ins()) dialog->SetDatas();
    ShopScreenKit::Tip(LocalizedUtil::T("U_PURCHASESUCCEED"));
    if (CoinDiamond* bar = CoinDiamond::Ins(); bar && imgIcon)
        bar->GetCurrencyEff(imgIcon->WorldPosition(), CurrencyType::Coin);
}

}  // namespace GameClient
