/*
 * Connects the account screen's layout to an RVPassForm. Show passes the app id and the login
 * callback through the menu stack as untyped arguments, and OnUIShowArgs unpacks them to build a
 * new form for that showing. Bind has to run before that, since it looks up the nodes and fields
 * that are filled there. Click handlers read the input fields, hand the text to the form and,
 * where the visible panel may change, call ApplyPanel to bring the layout in line with it.
 */
#include "platform/login/RVPassUI.h"

#include "engine/log/Log.h"
#include "engine/ui/ComponentData.h"
#include "platform/login/AccountScreens.h"
#include "ui/ModMenu.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

namespace {

// Accepts an empty handle, so a layout may lack a panel, and calls SetActive only when the state
// really changes.
void SetShown(const eng::NodeRef& node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

}  // namespace

void RVPassUI::Show(std::string_view zunoAppID, RVPassLogin::LoginCallback onLogin) {
    EnsureAccountScreensRegistered();
    RVPassLogin::SetAppID(zunoAppID);
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("RVPassUI: no menu stack");
        // With no screen to give the answer later, the caller gets its null here instead of
        // waiting forever.
        if (onLogin) onLogin(nullptr);
        return;
    }
    // OnUIShowArgs reads these by position and exact type. The id must be stored as std::string: a
    // string_view would fail the any_cast there and leave the app id empty.
    menu->Overlay({kTemplate}, {std::string(zunoAppID), std::move(onLogin)});
}

void RVPassUI::Bind(const eng::ComponentData& data) {
    loginPanel = data.FindNode("loginPanel");
    registerPanel = data.FindNode("registerPanel");
    findPasswordPanel = data.FindNode("findPasswordPanel");
    findPasswordButton = data.FindNode("findPasswordButton");
    loginUserName = data.Find<eng::UIInputField>("loginUserName");
    loginPassword = data.Find<eng::UIInputField>("loginPassword");
    registerUserName = data.Find<eng::UIInputField>("registerUserName");
    registerPassword = data.Find<eng::UIInputField>("registerPassword");
    registerCheck = data.Find<eng::UIInputField>("registerCheck");
    qrCode = data.Find<eng::UIPixelImage>("qrCode");
    // Whatever the layout says, what is typed into a password box is never drawn.
    for (auto* field : {loginPassword.Get(), registerPassword.Get(), registerCheck.Get()})
        if (field) field->SetContent(eng::InputContent::Password);

    eng::Node& root = data.TemplateRoot();
    auto click = [&](const char* key, void (RVPassUI::*handler)()) {
        ShopScreenKit::BindClick(root, data.String(key, key), eng::Weak(this, handler));
    };
    click("login", &RVPassUI::DoLogin);
    click("quickLogin", &RVPassUI::DoQuickLogin);
    click("toRegister", &RVPassUI::ShowRegister);
    click("findPassword", &RVPassUI::DoFindPassword);
    click("register", &RVPassUI::DoRegister);
    click("userAgreement", &RVPassUI::DoUserAgreement);
    click("registerBack", &RVPassUI::ShowLogin);
    click("findPasswordBack", &RVPassUI::ShowLogin);
    click("close", &RVPassUI::OnClose);
}

void RVPassUI::OnUIShowArgs(const KaloUI::UIArgs& args) {
    std::string appId;
    RVPassLogin::LoginCallback onLogin;
    if (!args.empty())
        if (const auto* id = std::any_cast<std::string>(&args[0])) appId = *id;
    if (args.size() > 1)
        if (const auto* cb = std::any_cast<RVPassLogin::LoginCallback>(&args[1])) onLogin = *cb;
    // A screen shown again still holds the form of its previous showing, which is told to close
    // before the new one takes its place.
    if (form_) form_->OnClose();

    eng::Handle<RVPassUI> self = this;
    // The form gets a handle that is tested before use, not a bare pointer to the screen.
    form_ = std::make_unique<RVPassForm>(appId, std::move(onLogin), [self] {
        if (self) CloseScreen(self->GetNode());
    });
    SetShown(loginPanel, false);
    SetShown(registerPanel, false);
    SetShown(findPasswordPanel, false);
    SetShown(findPasswordButton, form_->ShowFindPasswordButton());
    if (loginUserName) loginUserName->SetText(form_->username());
    if (loginPassword) loginPassword->SetText(form_->password());
    // The registration boxes start blank at each showing, while the login boxes take the name and
    // password the form already holds.
    for (auto* field : {registerUserName.Get(), registerPassword.Get(), registerCheck.Get()})
        if (field) field->SetText("");
    if (qrCode) ShowQrCode(*qrCode, "");
    ApplyPanel();
}

void RVPassUI::OnUIClose() {
    // The form stays until the screen is freed: a successful answer closes the screen from inside it.
    if (form_) form_->OnClose();
}

bool RVPassUI::OnBackPressed() {
    OnClose();
    return true;
}

void RVPassUI::ApplyPanel() {
    using Panel = RVPassForm::PanelKind;
    // Without a form the panel counts as None, which hides all three.
    const Panel panel = form_ ? form_->Panel() : Panel::None;
    SetShown(loginPanel, panel == Panel::Login);
    SetShown(registerPanel, panel == Panel::Register);
    SetShown(findPasswordPanel, panel == Panel::FindPassword);
    // FindPassword can only have come from a form, so form_ is not null here.
    if (panel == Panel::FindPassword && qrCode) ShowQrCode(*qrCode, form_->FindPasswordQrText());
}

std::string RVPassUI::TextOf(const eng::Handle<eng::UIInputField>& field) {
    return field ? field->Text() : std::string();
}

void RVPassUI::ShowLogin() {
    if (!form_) return;
    form_->ShowLogin();
    ApplyPanel();
}

void RVPassUI::ShowRegister() {
    if (!form_) return;
    form_->ShowRegister();
    ApplyPanel();
}

void RVPassUI::ShowFindPassword() {
    if (!form_) return;
    form_->ShowFindPassword();
    ApplyPanel();
}

void RVPassUI::DoQuickLogin() {
    if (form_) form_->DoQuickLogin();
}

void RVPassUI::DoLogin() {
    if (!form_) return;
    // The form survives this call even if a successful answer closes the screen during it, because
    // OnUIClose keeps form_; ApplyPanel can still read it.
    form_->DoLogin(TextOf(loginUserName), TextOf(loginPassword));
    ApplyPanel();
}

void RVPassUI::DoRegister() {
    if (form_) form_->DoRegister(TextOf(registerUserName), TextOf(registerPassword), TextOf(registerCheck));
}

void RVPassUI::DoFindPassword() {
    if (!form_) return;
    form_->DoFindPassword();
    ApplyPanel();
}

void RVPassUI::DoUserAgreement() {
    if (form_) form_->DoUserAgreement();
}

// Only asks for the screen to close; the form itself is told in OnUIClose.
void RVPassUI::OnClose() {
    CloseScreen(GetNode());
}

std::string RVPassUI::username() const {
    return form_ ? form_->username() : std::string();
}

std::string RVPassUI::password() const {
    return form_ ? form_->password() : std::string();
}

}  // namespace GameClient
