// The redeem-code board: the player types a code and confirms; the platform server judges it and the
// board pays the coins and diamonds it grants (ExchangeCodeBoardLogic does the work). Shown over the
// dimming backdrop with the dialogs' pop-in; the cancel and close buttons and the Back key close it.
// While a code is being judged a second confirm is ignored, so one press never spends a code twice.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/UIInputField.h"
#include "engine/ui/UINavigation.h"
#include "platform/redeem/ExchangeCodeBoardLogic.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class ExchangeCodeBoard : public KaloUI::SingleUiBehaviour<ExchangeCodeBoard>, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/ExchangeCodeBoard";

    static void Show();

    void Bind(const eng::ComponentData& data);
    void OnUIShow(const KaloUI::UIArgs& args) override;

    // The confirm button: an empty box shows a tip, anything else goes to the server.
    void BtnOK();
    void GetRedeemReward(std::string_view redeemCode);
    void OnCloseClick();

    ExchangeCodeBoardLogic& Logic() { return *logic_; }

    eng::Handle<eng::UIInputField> inputField;

  protected:
    void Awake() override;
    void Start() override;
    bool OnBackPressed() override;

  private:
    std::unique_ptr<ExchangeCodeBoardLogic> logic_;
};

}  // namespace GameClient
