/*
 * Opens, fills and closes the list of coin packs. Bind has to run before OnUIShow, because it
 * builds cells_ around the scroller and SetDatas fills whatever cells_ holds with the currency
 * module's packs. The close button and the Back key both end in OnClose, which takes the dialog
 * off the menu stack.
 */
#include "ui/shop/AddCoinDialog.h"

#include "engine/log/Log.h"
#include "engine/ui/ComponentData.h"
#include "progress/currency/GameModule.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/shop/DtoCItem.h"

namespace GameClient {

void AddCoinDialog::Show() {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("AddCoinDialog: no menu stack");
        return;
    }
    menu->Overlay({"UI/AlphaBlack", kTemplate});
}

void AddCoinDialog::Bind(const eng::ComponentData& data) {
    scroller = data.FindNode("scroller");
    cells_ = ShopScreenKit::CellList(scroller.Get(), kCellTemplate);
    ShopScreenKit::BindClick(data.TemplateRoot(), data.String("close", "CloseBtn"),
                             eng::Weak(this, &AddCoinDialog::OnClose));
}

void AddCoinDialog::Start() {
    eng::Node& root = GetNode();
    if (root.ChildCount() > 0) UI_DialogAnimation_1(*root.Child(0));
}

bool AddCoinDialog::OnBackPressed() {
    OnClose();
    return true;
}

void AddCoinDialog::OnUIShow(const KaloUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    SetDatas();
}

void AddCoinDialog::SetDatas() {
    GameModule* game = ShopScreenKit::Currency();
    if (!game) {
        eng::Log::Error("AddCoinDialog: no currency module");
        return;
    }
    const auto& packs = game->listDtoC();
    // The callback receives each cell with its index, so cell i shows packs[i]. A cell whose
    // layout carries no DtoCItem is left as it is.
    cells_.Fill(packs.size(), [&](eng::Node& cell, size_t i) {
        if (auto* item = cell.GetBehaviour<DtoCItem>()) item->UpdateCell(packs[i]);
    });
}

void AddCoinDialog::OnClose() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
