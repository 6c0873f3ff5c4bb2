// The wheel's multiplier upgrade: today's multiplier, the one after the next step, and the step's price
// in diamonds. Confirming buys the step (refused with a tip when diamonds are short or the multiplier
// is at its top), refreshes the wheel and closes. Shown over the wheel with its own dimming backdrop.
//
// Binds by name: Before, After, Cost (texts), OkBtn, CloseBtn (a MenuBackBtn), Content (the pop-in).
#pragma once

#include "engine/scene/Node.h"
#include "ui/DialogAnimation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class LuckyTurnUpgradeDialog : public KaloUI::SingleUiBehaviour<LuckyTurnUpgradeDialog> {
  public:
    static constexpr const char* kTemplate = "UI/LuckyTurnUpgradeDialog";

    eng::NodeRef txtBefore, txtAfter, txtCost;

    static KaloUI::UIGroupRef Show();

    void OnUIShow(const KaloUI::UIArgs& args) override;
    void BtnOK();
    void OnClose();

  protected:
    void Awake() override;

  private:
    FirstShowPopIn popIn_;
};

}  // namespace GameClient
