// The exchange dialog: the same coin packs as the shop in a plain list, each bought with diamonds, with
// the currency bar at the top. Bought coins fly from the pack to the bar. Shown with the dimming
// backdrop; no screen of the game opens it yet (Show is the entry for whoever wants it).
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"
#include "ui/shop/ShopScreenKit.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class AddCoinDialog : public KaloUI::SingleUiBehaviour<AddCoinDialog>, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/AddCoinDialog";
    static constexpr const char* kCellTemplate = "UI/DtoCItem";

    static void Show();

    void Bind(const eng::ComponentData& data);
    void OnUIShow(const KaloUI::UIArgs& args) override;
    // Fills the list with the currency module's packs.
    void SetDatas();
    void OnClose();

    const ShopScreenKit::CellList& Cells() const { return cells_; }
    eng::NodeRef scroller;

    // Back closes the dialog.
    bool OnBackPressed() override;

  protected:
    void Start() override;

  private:
    ShopScreenKit::CellList cells_;
};

}  // namespace GameClient
