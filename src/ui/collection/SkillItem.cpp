/*
 * Draws one skill cell from a row and handles its single button. The cell keeps only the skill's
 * ID, so a click looks the skill up in the module again instead of trusting what Init drew.
 * Selecting goes through the board to reset the other cells, while buying goes through the unlock
 * dialog, whose paid callback unlocks the skill and redraws the cell if it still exists.
 */
#include "ui/collection/SkillItem.h"

#include "client/Client.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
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

SkillModule* Skills() {
    Client* client = Client::Ins();
    return client ? client->Skill : nullptr;
}

// Only kPayDiamond reads diamonds; other types read coins, so callers check the type first.
// Without a client or game module the balance counts as 0.
int Balance(int unlockType) {
    const Client* client = Client::Ins();
    if (!client || !client->Game) return 0;
    return unlockType == GameModule::kPayDiamond ? client->Game->Diamond() : client->Game->Coin();
}

void RefreshBoardBalances() {
    if (SkillAndGiftBoard* board = SkillAndGiftBoard::Ins()) board->RefreshCoinAndDiamond();
}

}  // namespace

void SkillItem::Awake() {
    eng::Node& root = GetNode();
    iconImage = CollectionUI::FindBound(root, "Icon");
    titleText = CollectionUI::FindBound(root, "Title");
    nameText = CollectionUI::FindBound(root, "Desc");
    btnImage = CollectionUI::FindBound(root, "Button");
    btnText = CollectionUI::FindBound(root, "Button/Text");
    unlockHide = CollectionUI::FindBound(root, "Price");
    _unlockImg = CollectionUI::FindBound(root, "Price/Icon");
    consumText = CollectionUI::FindBound(root, "Price/Text");
    lockitem = CollectionUI::FindBound(root, "Lock");
    BindButton(root, "Button", eng::Weak(this, &SkillItem::OnClick));
}

const Skill* SkillItem::FindSkill() const {
    SkillModule* skills = Skills();
    return skills ? skills->GetSkillByID(skillID_) : nullptr;
}

void SkillItem::Init(const Skill& _skill) {
    skillID_ = _skill.ID;
    const auto language = PlayerLanguage();
    SetPicture(iconImage, _skill.IconName);
    SetLabel(titleText, _skill.Name(language));
    const bool locked = !_skill.IsUnlock();
    SetPicture(btnImage, locked ? "i_lock" : "i_select");
    if (locked) {
        SetLabel(btnText, "");
        SetLabel(consumText, LocalizedUtil::T("U_CONSUM") + std::to_string(_skill.UnlockValue));
        SetActive(unlockHide, true);
        // Skills with another unlock type keep the layout's price icon and the "i_lock" button
        // picture.
        if (_skill.UnlockType == GameModule::kPayCoin || _skill.UnlockType == GameModule::kPayDiamond) {
            SetPicture(_unlockImg, _skill.UnlockType == GameModule::kPayDiamond ? "i_diamond" : "i_coin");
            // A balance equal to the price is enough: with a price of 100, 100 lights the button
            // and 99 leaves "i_lock".
            if (Balance(_skill.UnlockType) >= _skill.UnlockValue) SetPicture(btnImage, "i_maxlevel");
        }
    } else {
        const bool selected = CommonDefine::SelectedSkillID() == _skill.ID;
        SetLabel(btnText, LocalizedUtil::T(selected ? "U_SELECTED" : "U_SELECT"));
        SetActive(unlockHide, false);
    }
    SetActive(lockitem, locked);
    SetLabel(nameText, _skill.Description(language));
}

void SkillItem::ResetUnSelect() {
    // Ownership is read from the label itself: Init leaves it empty for locked cells. Giving
    // locked cells a text would make this turn it into U_SELECT.
    if (!LabelOf(btnText).empty()) SetLabel(btnText, LocalizedUtil::T("U_SELECT"));
}

void SkillItem::OnClick() {
    SkillModule* skills = Skills();
    const Skill* skill = FindSkill();
    if (!skills || !skill) return;
    if (skill->IsUnlock()) {
        // The reset has to come before this cell's label is set, because it covers this cell as
        // well and would overwrite U_SELECTED.
        if (SkillAndGiftBoard* board = SkillAndGiftBoard::Ins()) board->SetSkillUnSelect();
        skills->Select(skill->ID);
        SetLabel(btnText, LocalizedUtil::T("U_SELECTED"));
        return;
    }
    // A locked skill with another unlock type opens no dialog; the click only refreshes the
    // balances.
    if (skill->UnlockType == GameModule::kPayCoin || skill->UnlockType == GameModule::kPayDiamond) {
        // Copied because the callback runs after this method has returned; it carries the ID and a
        // handle, not the skill pointer.
        const int id = skill->ID;
        CommonUnlockDialog::Show(
            CommonDialogShowType::Unlock, skill->UnlockType, skill->Name(PlayerLanguage()),
            skill->UnlockValue, [cell = eng::Handle<SkillItem>(this), id] { OnBought(cell, id); },
            RefreshBoardBalances);
    }
    RefreshBoardBalances();
}

// Unlocks through the module first, so the purchase counts even without a cell. The skill is not
// selected: the label becomes U_SELECT, and being no longer empty it lets ResetUnSelect treat the
// cell as owned.
void SkillItem::OnBought(eng::Handle<SkillItem> cell, int skillID) {
    if (SkillModule* skills = Skills()) skills->Unlock(skillID);
    if (cell) {
        SetPicture(cell->btnImage, "i_select");
        SetLabel(cell->btnText, LocalizedUtil::T("U_SELECT"));
        SetActive(cell->lockitem, false);
        SetActive(cell->unlockHide, false);
    }
    RefreshBoardBalances();
    CommonTip::Show(LocalizedUtil::T("U_UNLOCKSUCCESS"));
}

}  // namespace GameClient
