// The account login screen ("UI/RVPass", an overlay with its own dimmed backdrop): a login panel (user
// name, password, log in, play as guest, sign up, forgot password), a registration panel (user name,
// password twice, the user agreement) and, on TV boxes, a find-password panel with the reset page as a
// QR code. What the panels do lives in RVPassForm; this screen binds the layout to it and shows the
// panel it names. Password boxes show one mark per character, never the text.
//
// The caller's OnLogin hears exactly one answer: the login result after a successful request (the
// screen then closes itself), or none when the screen closes without one (close button, Back key).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIPixelImage.h"
#include "platform/login/RVPassForm.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class RVPassUI : public KaloUI::UIBehaviour, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/RVPass";

    // Sets the account service's app id and opens the screen as an overlay; `onLogin` gets its answer.
    static void Show(std::string_view zunoAppID, RVPassLogin::LoginCallback onLogin);

    void Bind(const eng::ComponentData& data);
    // Arguments: the app id (std::string) and the callback (RVPassLogin::LoginCallback).
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnUIClose() override;

    void ShowLogin();
    void ShowRegister();
    void ShowFindPassword();
    void DoQuickLogin();
    void DoLogin();
    void DoRegister();
    void DoFindPassword();
    void DoUserAgreement();
    // The close button and the Back key: leaves the stack (the caller hears none).
    void OnClose();

    // The last values typed or filled in.
    std::string username() const;
    std::string password() const;
    const RVPassForm* Form() const { return form_.get(); }

    eng::NodeRef loginPanel, registerPanel, findPasswordPanel, findPasswordButton;
    eng::Handle<eng::UIInputField> loginUserName, loginPassword;
    eng::Handle<eng::UIInputField> registerUserName, registerPassword, registerCheck;
    eng::Handle<eng::UIPixelImage> qrCode;

  protected:
    bool OnBackPressed() override;

  private:
    // Shows the panel the form names and hides the other two.
    void ApplyPanel();
    static std::string TextOf(const eng::Handle<eng::UIInputField>& field);

    std::unique_ptr<RVPassForm> form_;
};

}  // namespace GameClient
