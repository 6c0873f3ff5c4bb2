// The settings board: switches for the music, the sound effects and the daily reminder, and buttons to the
// language board, the store's review page and the redeem-code board. The switches are inverted: a
// switch that is on turns its feature off. The review and redeem buttons show only while the
// configuration supports them (it may change while the board is open, when the server's answer comes).
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UISelectable.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class SettingBoard : public KaloUI::SingleUiBehaviour<SettingBoard>, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/SettingBoard";

    static void Show();

    void Bind(const eng::ComponentData& data);
    void OnUIShow(const KaloUI::UIArgs& args) override;
    // Sets the switches from the stored settings and applies each: music, reminder, effects.
    void RefreshUI();

    // The music switch (its field names say sound) and the effects switch.
    void OnSoundValue(bool isOn);
    void OnVoiceValue(bool isOn);
    void OnPushValue(bool isOn);
    void OnLanguageClick();
    void OnSummitClick();
    void OnCodeClick();
    void OnClose();

    eng::Handle<eng::UIToggle> soundToggle, voiceToggle, revivePurchaseToggle;
    eng::NodeRef soundOn, soundOff, voiceOn, voiceOff, purchaseOn, purchaseOff;
    eng::NodeRef goCode, goReview;

    // Back closes the board.
    bool OnBackPressed() override;

  protected:
    void Update() override;

  private:
    void ShowSupported();
};

}  // namespace GameClient
