// The home screen: the title, the player's coins and diamonds, the big start button and the buttons to
// the settings, shop, skins and skills screens. Shown by covering the menu stack with "UI/MainBoard";
// the returned group is kept in uiGroup so that the game can come back to it.
//
// Until the screens behind them exist, the buttons go through seams: onStart (the game screen) and
// openScreen (the other screens, by template name; the default logs), and the counts come from
// coinCount / diamondCount (0 until the currency module is wired).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class MainBoard : public KaloUI::SingleUiBehaviour<MainBoard> {
  public:
    static constexpr const char* kTemplate = "UI/MainBoard";
    // Bound nodes, by path or name inside the layout.
    static constexpr const char* kStartButton = "StartBtn";
    static constexpr const char* kCoinLabel = "CoinText";
    static constexpr const char* kDiamondLabel = "DiamondText";
    // Buttons of the screens to come, with the template each one opens.
    static constexpr std::pair<const char*, const char*> kScreenButtons[] = {
        {"SettingsBtn", "UI/SettingBoard"},
        {"ShopBtn", "UI/ShopDialog"},
        {"SkinsBtn", "UI/SkinBoard"},
        {"SkillsBtn", "UI/SkillAndGiftBoard"},
    };

    static inline KaloUI::UIGroupRef uiGroup;
    static inline std::function<void()> onStart;
    static inline std::function<void(std::string)> openScreen;
    static inline std::function<int64_t()> coinCount;
    static inline std::function<int64_t()> diamondCount;

    // Covers the menu stack with the board (nothing below is destroyed) and keeps the group.
    static KaloUI::UIGroupRef Show(int pageID);

    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void RefreshCoinDiamond();
    // Leaves the board (destroying it) for the game screen; without a game screen wired it stays.
    void OnStartClick();
    void OnScreenClick(const std::string& templateName);

    bool isMoveEnd = false;
    int PageID() const { return pageID_; }

  protected:
    void Awake() override;

  private:
    eng::NodeRef coinText_, diamondText_;
    int pageID_ = 0;
};

}  // namespace GameClient
