/*
 * Passes the address through the menu stack as an untyped argument and draws it on the picture
 * that Bind found in the layout. Both ways out end in OnClose.
 */
#include "platform/login/QRCodeDialog.h"

#include "engine/log/Log.h"
#include "engine/ui/ComponentData.h"
#include "platform/login/AccountScreens.h"
#include "ui/ModMenu.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

void QRCodeDialog::Show(std::string_view URL) {
    EnsureAccountScreensRegistered();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("QRCodeDialog: no menu stack");
        return;
    }
    // Copied into a std::string because OnUIShowArgs casts to exactly that type; a string_view
    // would not match.
    menu->Overlay({kBackdrop, kTemplate}, {std::string(URL)});
}

void QRCodeDialog::Bind(const eng::ComponentData& data) {
    imgQRCode = data.Find<eng::UIPixelImage>("imgQRCode");
    ShopScreenKit::BindClick(data.TemplateRoot(), data.String("close", "CloseBtn"),
                             eng::Weak(this, &QRCodeDialog::OnClose));
}

void QRCodeDialog::OnUIShowArgs(const KaloUI::UIArgs& args) {
    std::string url;
    // The pointer form of any_cast gives null for another type instead of throwing, so url then
    // stays empty.
    if (!args.empty())
        if (const auto* text = std::any_cast<std::string>(&args[0])) url = *text;
    if (imgQRCode) ShowQrCode(*imgQRCode, url);
}

bool QRCodeDialog::OnBackPressed() {
    OnClose();
    return true;
}

void QRCodeDialog::OnClose() {
    CloseScreen(GetNode());
}

}  // namespace GameClient
