// The rules: how to play, what the coloured rows do and what the energy bar is for, with the banner
// advert shown while the board is open. On a TV box the texts speak of the remote instead of touches.
// Shown without a backdrop (the board has its own); `callBack` runs after it closes.
#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class RuleBoard : public KaloUI::UIBehaviour, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/RuleBoard";
    static constexpr const char* kTvRulesKey = "RuleBoard_Rules_TV";
    static constexpr const char* kTvBlueRowKey = "RuleBoard_BlueRow_TV";

    static void Show(std::function<void()> callBack);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    // Hides the banner, goes back (destroying the board), then runs the callback.
    void OnClose();

    std::function<void()> callBack;
    eng::NodeRef rulesText, blueRowText;

    // Back closes the board.
    bool OnBackPressed() override;

  protected:
  private:
    void UseTvTexts();
};

}  // namespace GameClient
