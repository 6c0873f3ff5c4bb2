/*
 * Shows the skins in a carousel and keeps the name, price, arrows and balances in step with the
 * centred one. ShowBtnState is the hub: drags, arrow steps, selections and purchases lead to it,
 * and it redraws from the carousel's centre index. The board works on its own copy of the skins,
 * taken on show and refreshed one entry at a time from the module. Once leaving_ is set, the
 * action button, the keys and a second close do nothing.
 */
#include "ui/collection/SkinBoard.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/PlayerLanguage.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/collection/CellWidgets.h"
#include "ui/collection/CenterOnChild.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/collection/CommonUnlockDialog.h"
#include "ui/collection/SkinItem.h"

namespace GameClient {

namespace {

using KaloPlugin::Localization::LocalizedUtil;
using namespace CollectionUI;

SkinModule* Skins() {
    Client* client = Client::Ins();
    return client ? client->Skin : nullptr;
}

}  // namespace

KaloUI::UIGroupRef SkinBoard::Show(Action _callBack) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("SkinBoard: no menu stack");
        return nullptr;
    }
    return menu->Overlay({kTemplate}, {std::move(_callBack)});
}

void SkinBoard::Awake() {
    eng::Node& root = GetNode();
    gridParent = CollectionUI::FindBound(root, "Grid");
    nameText = CollectionUI::FindBound(root, "NameText");
    nameSkin = CollectionUI::FindBound(root, "NameSkin");
    btnText = CollectionUI::FindBound(root, "ActionButton/Text");
    stateText = CollectionUI::FindBound(root, "ActionButton/Price/Text");
    consumIcon = CollectionUI::FindBound(root, "ActionButton/Price/Icon");
    leftBtn = CollectionUI::FindBound(root, "LeftButton");
    rightBtn = CollectionUI::FindBound(root, "RightButton");
    coinText = CollectionUI::FindBound(root, "CoinText");
    diamondText = CollectionUI::FindBound(root, "DiamondText");
    auto bind = [&](const char* name, void (SkinBoard::*handler)()) {
        BindButton(root, name, eng::Weak(this, handler));
    };
    bind("ActionButton", &SkinBoard::OnBtnClick);
    bind("LeftButton", &SkinBoard::OnPreveClick);
    bind("RightButton", &SkinBoard::OnNextClick);
    bind("CoinButton", &SkinBoard::OnCoinClick);
    bind("DiamondButton", &SkinBoard::OnDiamondClick);
    bind("CloseButton", &SkinBoard::OnClose);
}

// Has to run before InitSkinList, which sets up the carousel found here. Without a carousel the
// board still opens, but it stays on skin 0 and the arrow handlers do nothing.
void SkinBoard::BindCarousel() {
    // Behaviours of the layout's own types are made after this one woke, so it is looked up when shown.
    _centerOnChild = nullptr;
    if (eng::Node* carousel = CollectionUI::FindBound(GetNode(), "Carousel"))
        _centerOnChild = carousel->GetBehaviour<CenterOnChild>();
    if (!_centerOnChild) {
        eng::Log::Error("SkinBoard: the layout has no carousel");
        return;
    }
    // The carousel stores the callback, so it holds a handle that can be tested instead of a bare
    // pointer to the board.
    eng::Handle<SkinBoard> self = this;
    // After a drag the details follow the skin that came to rest in the middle.
    _centerOnChild->onCenter = [self](eng::Node&) {
        if (self) self->ShowBtnState();
    };
}

void SkinBoard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    leaving_ = false;
    // Cleared first, so a show without an argument cannot run an earlier caller's action on close.
    callBack = {};
    if (!args.empty())
        if (const auto* action = std::any_cast<Action>(&args.front())) callBack = *action;
    const SkinModule* module = Skins();
    // Replaces the whole copy, so pointers from CentredSkin do not outlive a new show.
    skins = module ? module->GetSkins() : std::vector<Skin>{};
    BindCarousel();
    InitSkinList();
    OnRefreshCoinDiamonds();
    CollectionSeams::showBanner();
}

void SkinBoard::InitSkinList() {
    skinItems.clear();
    if (gridParent && gridParent->ChildCount() >= 2) {
        // The first and last children of the grid are not cells. With 12 children there are 10
        // cells, at children 1 to 10, and skin i sits on child i + 1.
        const size_t cells = gridParent->ChildCount() - 2;
        for (size_t i = 1; i + 1 < gridParent->ChildCount(); ++i) {
            eng::Node* child = gridParent->Child(i);
            // A child without a SkinItem still adds an empty handle, so positions in skinItems
            // keep matching positions in skins.
            skinItems.emplace_back(child->GetBehaviour<SkinItem>());
        }
        // With 10 cells and 8 skins, this fills cells 0 to 7, and the loop further down hides
        // children 9 and 10.
        for (size_t i = 0; i < skins.size() && i < cells; ++i)
            if (skinItems[i]) skinItems[i]->Init(skins[i].PreviewImage());
        if (skins.size() > cells)
            eng::Log::Error("SkinBoard: the layout has " + std::to_string(cells) + " cells for " +
                            std::to_string(skins.size()) + " skins; the rest are not shown");
        // Cells without a skin would be empty stops of the carousel.
        for (size_t i = skins.size(); i < cells; ++i) gridParent->Child(i + 1)->SetActive(false);
    }
    // The carousel is set up after the surplus cells are hidden, and the details are drawn last
    // because they read its centre index.
    if (_centerOnChild) {
        _centerOnChild->InitChild();
        _centerOnChild->Init();
    }
    ShowBtnState();
}

int SkinBoard::CenterIndex() const {
    return _centerOnChild ? _centerOnChild->GetCenterIndex() : 0;
}

// Returns null when the index lies outside the list, for example when there are no skins. The
// pointer leads into the board's own copy, not into the module.
const Skin* SkinBoard::CentredSkin() const {
    const int i = CenterIndex();
    return i >= 0 && i < static_cast<int>(skins.size()) ? &skins[static_cast<size_t>(i)] : nullptr;
}

void SkinBoard::ShowBtnState() {
    // The module's copy is the one purchases change.
    const int i = CenterIndex();
    // Brings the copy at this index up to date, so a skin just bought shows as owned. The list
    // position is used as the skin's ID here and in the comparison with SelectedSkinID, so the
    // module has to list skins in ID order starting from 0.
    if (const SkinModule* module = Skins())
        if (const Skin* live = module->GetSkinByID(i); live && i < static_cast<int>(skins.size()))
            skins[static_cast<size_t>(i)] = *live;
    const Skin* skin = CentredSkin();
    // Without a centred skin the details stay as they were, and neither the save nor the balance
    // refresh below runs.
    if (!skin) return;
    const auto language = PlayerLanguage();
    SetLabel(nameText, skin->Name(language));
    SetPicture(nameSkin, skin->TitleImage(language));
    if (skin->IsUnlock()) {
        const bool inUse = i == CommonDefine::SelectedSkinID();
        SetActive(btnText, true);
        SetLabel(btnText, LocalizedUtil::T(inUse ? "U_USED" : "U_USE"));
        SetActive(stateText, false);
        SetActive(consumIcon, false);
        // Runs whenever the skin in use is redrawn at the centre, so also right after OnBtnClick
        // or OnBought selects it.
        if (inUse) CollectionSeams::setShootSound(skin->SoundName);
    } else {
        SetLabel(btnText, LocalizedUtil::T("U_UNLOCK"));
        // For a locked skin the price text and icon take the place of the button's label.
        SetActive(btnText, false);
        SetActive(stateText, true);
        SetActive(consumIcon, true);
        switch (skin->UnlockCondition) {
            // Condition -1 shows the fixed AD_SKIN_COST in diamonds and ignores UnlockValue.
            // Condition 0 with a value of 500 shows a coin and "x500"; condition 1 shows a diamond
            // instead.
            case -1:
                SetPicture(consumIcon, "i_diamond");
                SetLabel(stateText, "x" + std::to_string(AD_SKIN_COST));
                break;
            case 0:
            case 1:
                SetPicture(consumIcon, skin->UnlockCondition == 0 ? "i_coin" : "i_diamond");
                SetLabel(stateText, "x" + std::to_string(skin->UnlockValue));
                break;
            // Other conditions have no price to show, so the icon switched on above is hidden
            // again.
            default:
                SetLabel(stateText, "");
                SetActive(consumIcon, false);
        }
    }
    // Each arrow shows exactly when there is a skin on its side.
    SetActive(leftBtn, i > 0);
    SetActive(rightBtn, i + 1 < static_cast<int>(skins.size()));
    // The save belongs to the redraw, so stepping through the carousel saves as well as selecting
    // or buying.
    if (Client* client = Client::Ins()) client->Save();
    OnRefreshCoinDiamonds();
}

void SkinBoard::OnNextClick() {
    if (!_centerOnChild) return;
    _centerOnChild->OnNextClick();
    // Redraws straight after the step, without waiting for onCenter, using the index the carousel
    // reports at that moment.
    ShowBtnState();
}

void SkinBoard::OnPreveClick() {
    if (!_centerOnChild) return;
    _centerOnChild->OnPreveClick();
    ShowBtnState();
}

void SkinBoard::OnBtnClick() {
    if (leaving_) return;
    const Skin* skin = CentredSkin();
    SkinModule* module = Skins();
    if (!skin || !module) return;
    const int i = skin->ID;
    if (skin->IsUnlock()) {
        // The skin already in use needs no new selection, so the button does nothing.
        if (i == CommonDefine::SelectedSkinID()) return;
        module->Select(i);
        ShowBtnState();
        return;
    }
    // The dialog knows no -1: such a skin is sold as kind 1, diamonds, at AD_SKIN_COST. This has
    // to agree with the price drawn in ShowBtnState, or the player would be charged something
    // other than what the button says.
    const int kind = skin->UnlockCondition == -1 ? 1 : skin->UnlockCondition;
    const int cost = skin->UnlockCondition == -1 ? AD_SKIN_COST : skin->UnlockValue;
    eng::Handle<SkinBoard> self = this;
    CommonUnlockDialog::Show(
        CommonDialogShowType::Unlock, kind, skin->Name(PlayerLanguage()), cost,
        [self, i] { OnBought(self, i); }, eng::Weak(this, &SkinBoard::OnRefreshCoinDiamonds));
}

void SkinBoard::OnBought(eng::Handle<SkinBoard> board, int skinID) {
    SkinModule* module = Skins();
    if (!module) return;
    module->Unlock(skinID);
    // Both module calls come before the redraw, since ShowBtnState copies the module's row and
    // compares with the selected ID. Selecting here is what puts a bought skin in use without
    // another click.
    module->Select(skinID);
    if (board) board->ShowBtnState();
    CommonTip::Show(LocalizedUtil::T("U_UNLOCKSUCCESS"));
}

void SkinBoard::OnClose() {
    if (leaving_) return;
    leaving_ = true;
    CollectionSeams::hideBanner();
    // Copied before Back, which may take the board and its callBack away. Unlike
    // SkillAndGiftBoard, the action runs after Back has been called.
    Action done = callBack;
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    if (done) done();
}

void SkinBoard::OnCoinClick() {
    CollectionSeams::showShop(true, eng::Weak(this, &SkinBoard::OnRefreshCoinDiamonds));
}

void SkinBoard::OnDiamondClick() {
    CollectionSeams::showShop(false, eng::Weak(this, &SkinBoard::OnRefreshCoinDiamonds));
}

// Also handed to the shop and the unlock dialog as a weak callback, so it touches only the balance
// texts and not the carousel.
void SkinBoard::OnRefreshCoinDiamonds() {
    WriteBalances(coinText, diamondText);
}

void SkinBoard::Update() {
    if (leaving_) return;
    // One call takes at most one step, and Left wins if both keys were pressed.
    if (TakeKeyPress(GetNode(), "Left"))
        OnPreveClick();
    else if (TakeKeyPress(GetNode(), "Right"))
        OnNextClick();
}

bool SkinBoard::OnBackPressed() {
    // A press while the board is closing does nothing but still returns true.
    if (!leaving_) OnClose();
    return true;
}

eng::Node* SkinBoard::DefaultFocus() {
    return KaloUI::FindDescendant(GetNode(), "ActionButton");
}

}  // namespace GameClient
