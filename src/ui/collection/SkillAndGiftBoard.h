// The skills-and-gifts board: two pages (skills and gifts) of cells, the player's balances with buttons
// to the shop, and a close button. Opened as an overlay (the bottom bar's skill button); it always
// opens on the skills page, grows in from nothing, shows the banner advert while open, and runs the
// caller's action when it closes. The tabs switch the pages.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"
#include "progress/gift/GiftModule.h"
#include "progress/skill/SkillModule.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class SkillItem;
class GiftItem;

class SkillAndGiftBoard : public KaloUI::SingleUiBehaviour<SkillAndGiftBoard>, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/SkillAndGiftBoard";
    static constexpr float kGrowTime = 0.3f;
    using Action = std::function<void()>;

    // The group the board was last opened in.
    static inline KaloUI::UIGroupRef uiGroup;

    static KaloUI::UIGroupRef Show(Action _callBack);

    // Argument: Action run when the board closes (may be empty).
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void InitBoard();
    void RefreshUI();
    void SetSkillUnSelect();
    void RefreshCoinAndDiamond();
    void OnCoinClick();
    void OnDiamondClick();
    void OnCloseClick();
    // The tabs.
    void ShowSkillPage();
    void ShowGiftPage();

    bool IsGiftPageShown() const;
    const std::vector<eng::Handle<SkillItem>>& SkillItems() const { return skillItems; }
    const std::vector<eng::Handle<GiftItem>>& GiftItems() const { return giftItems; }

    // Back closes the board.
    bool OnBackPressed() override;

  protected:
    void Awake() override;

  private:
    void ShowPage(bool gifts);

    eng::NodeRef content, skillParent, giftParent, skillPage, giftPage, skillLabelOn, skillLabeoOff,
        giftLabelOn, giftLabelOff, coinText, diamondText;
    std::vector<Gift> gifts;
    std::vector<Skill> skills;
    std::vector<eng::Handle<SkillItem>> skillItems;
    std::vector<eng::Handle<GiftItem>> giftItems;
    Action callBack;
    eng::Tween grow_;
    bool closing_ = false;
};

}  // namespace GameClient
