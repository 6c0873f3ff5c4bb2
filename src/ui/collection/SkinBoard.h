// The skin board: a carousel of every skin with the centred skin's name and board preview, one action
// button (use an owned skin, or buy a locked one through the unlock dialog: coins, diamonds, or 12
// diamonds for the skins marked −1), arrows, the balances with buttons to the shop, and a close button.
// Using or buying a skin puts it in use and keeps the player on the board, where the button then says
// "In Use"; the screen that opened the board takes the new skin when the board closes (its callback).
// The banner advert shows while the board is open.
// Keys: Left and Right step the carousel (the remote's Up and Down move the focus, which starts on the
// action button), Back closes.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "progress/skin/SkinModule.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"
#include "ui/collection/CenterOnChild.h"

namespace GameClient {

class SkinItem;

class SkinBoard : public KaloUI::SingleUiBehaviour<SkinBoard>,
                  public eng::IBackHandler,
                  public eng::IFocusArea {
  public:
    static constexpr const char* kTemplate = "UI/SkinBoard";
    static constexpr int AD_SKIN_COST = SkinModule::kAdSkinCost;
    using Action = std::function<void()>;

    static KaloUI::UIGroupRef Show(Action _callBack);

    // Argument: Action run when the board closes (may be empty).
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void InitSkinList();
    void ShowBtnState();
    void OnNextClick();
    void OnPreveClick();
    void OnBtnClick();
    void OnCoinClick();
    void OnDiamondClick();
    void OnRefreshCoinDiamonds();
    void OnClose();

    CenterOnChild* Carousel() const { return _centerOnChild.Get(); }
    int CenterIndex() const;

    bool OnBackPressed() override;
    std::vector<eng::Node*> FocusRoots() override { return {&GetNode()}; }
    eng::Node* DefaultFocus() override;
    bool KeepsKey(SDL_Keycode key) const override { return key == SDLK_LEFT || key == SDLK_RIGHT; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void BindCarousel();
    const Skin* CentredSkin() const;
    // What the dialog runs once the price is paid (the board may be gone by then; the skin is owned anyway).
    static void OnBought(eng::Handle<SkinBoard> board, int skinID);

    eng::Handle<CenterOnChild> _centerOnChild;
    eng::NodeRef gridParent, nameText, nameSkin, btnText, stateText, consumIcon, leftBtn, rightBtn, coinText,
        diamondText;
    std::vector<eng::Handle<SkinItem>> skinItems;
    std::vector<Skin> skins;
    Action callBack;
    bool leaving_ = false;
};

}  // namespace GameClient
