// The shop: coin packs bought with diamonds, and coins for watching a rewarded video at the bottom (at
// most twice per installation: the allowance is the play value ADExtraCoinTimesInSkillPage). Shown over
// the current screen with the dimming backdrop; the balances at the top follow every purchase, and the
// banner advert shows while the shop is open once the video allowance is used up.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UISelectable.h"
#include "ui/UIBehaviour.h"
#include "ui/shop/ShopScreenKit.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class ShopDialog : public KaloUI::SingleUiBehaviour<ShopDialog>,
                   public eng::IBackHandler,
                   public eng::IFocusArea {
  public:
    static constexpr const char* kTemplate = "UI/ShopDialog";
    static constexpr const char* kCellTemplate = "UI/CoinItem";
    static constexpr std::string_view kVideoPlacement = "shoppage";
    static constexpr int kVideoCoins = 50;
    // The allowance every installation starts with, shown as the counter's denominator.
    static constexpr int kVideoAllowance = 2;

    // Opens "UI/AlphaBlack" and the shop as an overlay on the menu stack; the shop always opens on its
    // coin page. `callBack` runs when the shop closes.
    static void Show(bool isCoin, std::function<void()> callBack);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;

    void RefreshUI();
    // Fills the pack list, refreshes the balances here and on the main board.
    void SetCoinDatas();
    void RefreshCoinDiamond();
    void RefreshBottomnItem();
    void OnBottomADClick();
    void OnClose();
    void ShowCoinPage();

    const ShopScreenKit::CellList& Cells() const { return cells_; }
    bool VideoShowing() const { return videoShowing_; }

    eng::Handle<eng::UIToggle> coinToggle;
    eng::NodeRef coinLabelOn, coinLabelOff, coinScroller, coinText, diamondText, bottomAD, bottomADText;
    // The ad item's caption, which names the coins it pays.
    eng::NodeRef bottomADLabel;

    // Back closes the shop (not while its video plays).
    bool OnBackPressed() override;
    // The remote's focus starts on the first coin pack, what the shop is for, not on the video offer or
    // the close button.
    std::vector<eng::Node*> FocusRoots() override { return {&GetNode()}; }
    eng::Node* DefaultFocus() override;

  protected:
    void Start() override;

  private:
    std::function<void()> callBack_;
    ShopScreenKit::CellList cells_;
    bool videoShowing_ = false;
};

}  // namespace GameClient
