/*
 * Shows a purchase question and carries out the payment once it is confirmed. Show packs six
 * values in a fixed order, OnUIShowArgs unpacks them by position into the fields, and Fill writes
 * the texts and the currency picture. OnBtnClick takes those fields into locals, closes the
 * dialog, and then either pays and runs the success action or opens the shop. Every way out goes
 * through Close, whose closed_ flag lets only the first one count.
 */
#include "ui/collection/CommonUnlockDialog.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "localization/LocalizedUtil.h"
#include "progress/currency/GameModule.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/WidgetGlue.h"
#include "ui/collection/CellWidgets.h"
#include "ui/collection/CollectionSeams.h"

namespace GameClient {

namespace {

using KaloPlugin::Localization::LocalizedUtil;

constexpr const char* kQuestionKey = "UnlockDialog_Question";

// any_cast matches the exact type, so an argument stored as a different type, such as a const
// char* where a std::string is read, yields the fallback just as a missing one does.
template <class T>
T Arg(const KaloUI::UIArgs& args, size_t i, T fallback) {
    if (i < args.size())
        if (const T* value = std::any_cast<T>(&args[i])) return *value;
    return fallback;
}

// "Unlock Candy?" in English, 「解锁糖果？」 in Chinese: each language joins the verb, the name and the
// question mark its own way (the pattern is the layout dictionary's).
std::string Question(const std::string& verb, const std::string& name) {
    return LocalizedUtil::T(kQuestionKey, verb, name);
}

GameModule* Currency() {
    Client* client = Client::Ins();
    return client ? client->Game : nullptr;
}

}  // namespace

KaloUI::UIGroupRef CommonUnlockDialog::Show(CommonDialogShowType _type, int _consumType, std::string _name,
                                            int _cost, Action _callback, Action _purchaseCallback) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("CommonUnlockDialog: no menu stack");
        return nullptr;
    }
    // The order and types here must match the indices read in OnUIShowArgs: 0 type, 1 payment
    // kind, 2 name, 3 cost, 4 success action, 5 the shop's closing action.
    return menu->Overlay({kBackdrop, kTemplate}, {_type, _consumType, std::move(_name), _cost,
                                                  std::move(_callback), std::move(_purchaseCallback)});
}

void CommonUnlockDialog::Awake() {
    eng::Node& root = GetNode();
    content = CollectionUI::FindBound(root, "Content");
    titleText = CollectionUI::FindBound(root, "TitleText");
    descText = CollectionUI::FindBound(root, "DescText");
    costText = CollectionUI::FindBound(root, "CostText");
    consumImg = CollectionUI::FindBound(root, "ConsumImg");
    btnText = CollectionUI::FindBound(root, "UnlockButton/Text");
    if (eng::Node* ok = CollectionUI::FindBound(root, "UnlockButton"))
        KaloUI::AddClickListener(*ok, eng::Weak(this, &CommonUnlockDialog::OnBtnClick));
    if (eng::Node* close = CollectionUI::FindBound(root, "CloseButton"))
        KaloUI::AddClickListener(*close, eng::Weak(this, &CommonUnlockDialog::OnCloseClick));
}

void CommonUnlockDialog::OnUIShowArgs(const KaloUI::UIArgs& args) {
    // Reopens the guard in Close, so an instance that is shown again can be closed again.
    closed_ = false;
    const auto type = Arg(args, 0, CommonDialogShowType::Unlock);
    // The fallback -1 is neither payment kind, so confirming a dialog shown without one closes it
    // and charges nothing.
    consumType = Arg(args, 1, -1);
    cost = Arg(args, 3, 0);
    callBack = Arg(args, 4, Action{});
    callBackPurchase = Arg(args, 5, Action{});
    Fill(type, Arg(args, 2, std::string{}));
    if (content) UI_DialogAnimation_1(*content);
}

void CommonUnlockDialog::Fill(CommonDialogShowType type, const std::string& name) {
    const bool upgrade = type == CommonDialogShowType::Upgrade;
    const std::string verb = LocalizedUtil::T(upgrade ? "U_UPGRADE" : "U_Unlock");
    if (titleText) KaloUI::SetText(*titleText, verb);
    // The question takes its own upgrade wording, while the title and the button share the plain
    // verb; for an unlock all three use the same verb.
    if (descText)
        KaloUI::SetText(*descText, Question(upgrade ? LocalizedUtil::T("U_UPGRADE_DESC") : verb, name));
    if (costText) KaloUI::SetText(*costText, LocalizedUtil::T("U_PAY") + " " + std::to_string(cost));
    if (consumImg)
        if (auto* image = consumImg->GetBehaviour<eng::UIImage>())
            image->SetSprite(consumType == GameModule::kPayDiamond ? "UI/i_diamond" : "UI/i_coin");
    if (btnText) KaloUI::SetText(*btnText, verb);
}

bool CommonUnlockDialog::Close() {
    if (closed_) return false;
    // Set before Back, so that a call arriving while the menu is closing the dialog returns false
    // and doesn't pop a second screen.
    closed_ = true;
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    return true;
}

void CommonUnlockDialog::OnCloseClick() {
    Close();
}

void CommonUnlockDialog::OnBtnClick() {
    // The dialog is destroyed by Close: everything it needs afterwards is taken out first.
    const int kind = consumType;
    // From Close onwards only these locals may be used; reading a field after it would touch a
    // destroyed object.
    const int price = cost;
    Action success = std::move(callBack);
    Action purchase = std::move(callBackPurchase);
    // A second click finds the dialog closed and stops here, so one confirmation can't charge
    // twice.
    if (!Close()) return;
    if (kind != GameModule::kPayCoin && kind != GameModule::kPayDiamond) return;
    // A negative price would pass the balance test below, so it is refused before any currency is
    // touched.
    if (price < 0) {
        eng::Log::Error("CommonUnlockDialog: refused a negative price " + std::to_string(price));
        return;
    }
    GameModule* currency = Currency();
    if (!currency) {
        eng::Log::Error("CommonUnlockDialog: no currency module; nothing bought");
        return;
    }
    const bool diamonds = kind == GameModule::kPayDiamond;
    // A balance equal to the price is enough: 100 coins buy an item at 100, 99 open the shop. The
    // shop gets !diamonds because its flag means the coin page.
    if ((diamonds ? currency->Diamond() : currency->Coin()) < price) {
        CollectionSeams::showShop(!diamonds, std::move(purchase));
        CommonTip::Show(LocalizedUtil::T(diamonds ? "U_LACKDIAMOND" : "U_LACKCOIN"));
        return;
    }
    if (diamonds)
        currency->ConsumDiamond(price);
    else
        currency->ConsumCoin(price);
    // Runs after the charge, so the caller's refresh sees the reduced balance. It is skipped on
    // every earlier return, including the one that opens the shop.
    if (success) success();
}

bool CommonUnlockDialog::OnBackPressed() {
    if (!closed_) OnCloseClick();
    // The press is consumed even when the dialog is already closed, so it doesn't fall through to
    // the screen beneath.
    return true;
}

eng::Node* CommonUnlockDialog::DefaultFocus() {
    return CollectionUI::FindBound(GetNode(), "UnlockButton");
}

}  // namespace GameClient
