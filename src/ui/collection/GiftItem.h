// One cell of the gifts page: the gift's icon, name, level and effect text, and one button that unlocks
// a locked gift or upgrades an unlocked one through the unlock dialog (coins only); at the highest level
// the button reads U_MAXLEVEL and the price group is hidden.
#pragma once

#include "engine/scene/Node.h"
#include "progress/gift/GiftModule.h"

namespace GameClient {

class GiftItem : public eng::Behaviour {
  public:
    void Init(const Gift& _gift);
    void OnClick();

    int GiftID() const { return giftID_; }

  protected:
    void Awake() override;

  private:
    const Gift* FindGift() const;
    void Draw(const Gift& gift);
    // What the dialog runs once the price is paid (the cell may be gone by then; the level is raised anyway).
    static void OnUnlocked(eng::Handle<GiftItem> cell, int giftID);
    static void OnUpgraded(eng::Handle<GiftItem> cell, int giftID);

    int giftID_ = -1;
    eng::NodeRef iconImage, btnImage, btnText, nameText, titleText, levelText, consumText, lockItem, maxHide;
};

}  // namespace GameClient
