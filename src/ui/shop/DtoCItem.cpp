/*
 * Shows a pack's picture at its sprite's own size and reacts to each outcome of a trade.
 * ShowPicture only requests the resizing; LateUpdate carries it out once the sprite is there.
 */
#include "ui/shop/DtoCItem.h"

#include "engine/ui/UIImage.h"
#include "ui/shop/AddCoinDialog.h"
#include "ui/shop/CoinDiamond.h"
#include "ui/shop/ShopDialog.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

void DtoCItem::ShowPicture(const DiamondToCoinData& pack) {
    if (imgIcon && ShopScreenKit::SetUiSprite(*imgIcon, pack.ImgPath)) sizeIconToSprite_ = true;
}

void DtoCItem::LateUpdate() {
    if (!sizeIconToSprite_ || !imgIcon) return;
    auto* image = imgIcon->GetBehaviour<eng::UIImage>();
    // The sprite may not be resolved yet; the flag then stays set and the next frame tries again.
    if (!image || !image->ResolvedSprite()) return;
    image->SetNativeSize();
    // Cleared after sizing, so the work is done once per picture set.
    sizeIconToSprite_ = false;
}

void DtoCItem::BtnOK() {
    switch (TradeDiamondsForCoins()) {
        case Trade::ShortOfDiamonds:
            ShopDialog::Show(false, {});
            return;
        case Trade::Bought:
            // The rows are refreshed first; then coins fly from this row's picture, provided both
            // the bar and the picture exist.
            if (AddCoinDialog* dialog = AddCoinDialog::Ins()) dialog->SetDatas();
            if (CoinDiamond* bar = CoinDiamond::Ins(); bar && imgIcon)
                bar->GetCurrencyEff(imgIcon->WorldPosition(), CurrencyType::Coin);
            return;
        case Trade::NotPossible:
            return;
    }
}

}  // namespace GameClient
