// The one confirmation dialog every coin or diamond purchase of skins, skills and gifts goes through: it
// names the item and the price, and on confirmation closes, takes the payment and runs the caller's
// success action; when the balance is too low it opens the shop instead (with the caller's refresh as the
// shop's closing action) and says so with a tip. Closing it pays nothing and runs nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

enum class CommonDialogShowType { Unlock = 0, Upgrade = 1 };

class CommonUnlockDialog : public KaloUI::UIBehaviour, public eng::IBackHandler, public eng::IFocusArea {
  public:
    static constexpr const char* kTemplate = "UI/CommonUnlockDialog";
    static constexpr const char* kBackdrop = "UI/AlphaBlack";

    using Action = std::function<void()>;

    // Overlays the backdrop and the dialog on the menu stack with the six values.
    static KaloUI::UIGroupRef Show(CommonDialogShowType _type, int _consumType, std::string _name, int _cost,
                                   Action _callback, Action _purchaseCallback);

    // Arguments: CommonDialogShowType, int payment kind, std::string name, int cost, Action, Action.
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnBtnClick();
    void OnCloseClick();

    int ConsumType() const { return consumType; }
    int Cost() const { return cost; }

    // Back closes the dialog; the remote's focus starts on the unlock button.
    bool OnBackPressed() override;
    std::vector<eng::Node*> FocusRoots() override { return {&GetNode()}; }
    eng::Node* DefaultFocus() override;

  protected:
    void Awake() override;

  private:
    void Fill(CommonDialogShowType type, const std::string& name);
    // Closes the dialog once; false when it has already gone.
    bool Close();

    eng::NodeRef titleText, descText, costText, btnText, consumImg, content;
    int consumType = 0;
    int cost = 0;
    Action callBack;
    Action callBackPurchase;
    bool closed_ = false;
};

}  // namespace GameClient
