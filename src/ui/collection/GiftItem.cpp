/*
 * Draws one gift cell and sells the gift's next step through the unlock dialog. The cell keeps
 * only the gift's ID and looks the gift up in the module on each click, so a click acts on the
 * current level. A click opens the dialog with a callback; once the price is paid, that callback
 * raises the level in the module, refreshes the board's balances and redraws the cell if it still
 * exists. Init must run before clicks have an effect.
 */
#include "ui/collection/GiftItem.h"

#include "client/Client.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/PlayerLanguage.h"
#include "progress/currency/GameModule.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/collection/CellWidgets.h"
#include "ui/collection/CommonUnlockDialog.h"
#include "ui/collection/SkillAndGiftBoard.h"

namespace GameClient {

namespace {

using KaloPlugin::Localization::LocalizedUtil;
using namespace CollectionUI;

GiftModule* Gifts() {
    Client* client = Client::Ins();
    return client ? client->Gift : nullptr;
}

int Coins() {
    const Client* client = Client::Ins();
    return client && client->Game ? client->Game->Coin() : 0;
}

void RefreshBoardBalances() {
    if (SkillAndGiftBoard* board = SkillAndGiftBoard::Ins()) board->RefreshCoinAndDiamond();
}

std::string PriceText(const Gift& gift) {
    return LocalizedUtil::T("U_CONSUM") + std::to_string(gift.ShownPrice());
}

}  // namespace

void GiftItem::Awake() {
    eng::Node& root = GetNode();
    iconImage = CollectionUI::FindBound(root, "Icon");
    titleText = CollectionUI::FindBound(root, "Title");
    levelText = CollectionUI::FindBound(root, "Level");
    nameText = CollectionUI::FindBound(root, "Desc");
    btnImage = CollectionUI::FindBound(root, "Button");
    btnText = CollectionUI::FindBound(root, "Button/Text");
    maxHide = CollectionUI::FindBound(root, "Price");
    consumText = CollectionUI::FindBound(root, "Price/Text");
    lockItem = CollectionUI::FindBound(root, "Lock");
    BindButton(root, "Button", eng::Weak(this, &GiftItem::OnClick));
}

// Null without a client or gift module; OnClick then does nothing.
const Gift* GiftItem::FindGift() const {
    GiftModule* gifts = Gifts();
    return gifts ? gifts->GetGiftByID(giftID_) : nullptr;
}

// The icon and the title don't depend on the level, so they are set once here; Draw handles what
// changes and is run again after each purchase.
void GiftItem::Init(const Gift& _gift) {
    giftID_ = _gift.ID;
    SetPicture(iconImage, _gift.IconName);
    SetLabel(titleText, _gift.Name(PlayerLanguage()));
    Draw(_gift);
}

// Has three states: locked, upgradable and highest level. Each one sets the lock, the price group,
// the button text and the button picture, because a redraw starts from whatever the previous state
// left behind.
void GiftItem::Draw(const Gift& gift) {
    SetLabel(levelText, LocalizedUtil::T("GiftItem_Level", gift.GiftLevel, gift.MaxLevel));
    if (!gift.IsUnlock()) {
        SetLabel(btnText, "");
        SetActive(lockItem, true);
        SetActive(maxHide, true);
        // The picture tells whether the coins suffice: with a price of 500, a balance of 499 shows
        // i_lock and 500 shows i_maxlevel. The balance is read at drawing time, so a later change
        // in coins shows only after another Draw.
        SetPicture(btnImage, Coins() < gift.ShownPrice() ? "i_lock" : "i_maxlevel");
    } else if (!gift.IsMaxLevel()) {
        SetActive(lockItem, false);
        SetActive(maxHide, true);
        SetLabel(btnText, LocalizedUtil::T("U_UPGRADE"));
        SetPicture(btnImage, "i_select");
    } else {
        SetActive(lockItem, false);
        SetActive(maxHide, false);
        SetLabel(btnText, LocalizedUtil::T("U_MAXLEVEL"));
        SetPicture(btnImage, "i_maxlevel");
    }
    SetLabel(nameText, GiftModule::EffectText(gift, PlayerLanguage()));
    // IsUnlock is tested as well, so a locked gift shows its price whatever IsMaxLevel says.
    SetLabel(consumText,
             gift.IsUnlock() && gift.IsMaxLevel() ? LocalizedUtil::T("U_MAXLEVEL") : PriceText(gift));
}

void GiftItem::OnClick() {
    GiftModule* gifts = Gifts();
    const Gift* gift = FindGift();
    if (!gifts || !gift) return;
    // The name and the ID are copied out because the dialog's callback runs later and should not
    // hold on to the gift pointer.
    const std::string name = gift->Name(PlayerLanguage());
    const int id = gift->ID;
    // The callbacks capture a handle, since the page may be closed and the cell destroyed before
    // the player answers.
    const eng::Handle<GiftItem> cell = this;
    if (!gift->IsUnlock()) {
        // An empty price means the module offers no next step, and no dialog opens.
        const std::optional<int> price = gifts->NextStepPrice(id);
        if (!price) return;
        // The shop's closing refreshes the balances here too, so coins bought there show at once.
        CommonUnlockDialog::Show(
            CommonDialogShowType::Unlock, GameModule::kPayCoin, name, *price,
            [cell, id] { OnUnlocked(cell, id); }, RefreshBoardBalances);
        return;
    }
    if (gift->IsMaxLevel()) {
        CommonTip::Show(LocalizedUtil::T("U_MAXLEVEL"));
        return;
    }
    const std::optional<int> price = gifts->NextStepPrice(id);
    if (!price) return;
    CommonUnlockDialog::Show(
        CommonDialogShowType::Upgrade, GameModule::kPayCoin, name, *price,
        [cell, id] { OnUpgraded(cell, id); }, RefreshBoardBalances);
    RefreshBoardBalances();
}

// Static, so that it can finish without the cell. The module's answer comes first: if it refuses
// the unlock, neither the balances nor the cell are redrawn.
void GiftItem::OnUnlocked(eng::Handle<GiftItem> cell, int giftID) {
    GiftModule* gifts = Gifts();
    if (!gifts || !gifts->OnUnlocked(giftID)) return;
    RefreshBoardBalances();
    // The gift is fetched again to draw its new level; a cell that has gone is skipped, with the
    // unlock already made.
    if (const Gift* gift = gifts->GetGiftByID(giftID); gift && cell) cell->Draw(*gift);
}

// Works like OnUnlocked but raises an unlocked gift by a level; at the top level the redraw hides
// the price group.
void GiftItem::OnUpgraded(eng::Handle<GiftItem> cell, int giftID) {
    GiftModule* gifts = Gifts();
    if (!gifts || !gifts->OnUpgraded(giftID)) return;
    RefreshBoardBalances();
    if (const Gift* gift = gifts->GetGiftByID(giftID); gift && cell) cell->Draw(*gift);
}

}  // namespace GameClient
