/*
 * Binds the account and redeem-code screen types to the names the layout templates use, and gives
 * those screens two shared helpers. Closing searches the top page's groups for the one that
 * contains the given node; showing a QR code either hands fresh pixels to the picture or clears
 * it.
 */
#include "platform/login/AccountScreens.h"

#include "engine/log/Log.h"
#include "engine/qr/QrPicture.h"
#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/UIPixelImage.h"
#include "platform/login/QRCodeDialog.h"
#include "platform/login/RVPassUI.h"
#include "platform/redeem/ExchangeCodeBoard.h"
#include "ui/ModMenu.h"

namespace GameClient {

void RegisterAccountScreens() {
    using eng::BehaviourRegistry;
    BehaviourRegistry::Register<RVPassUI>("RVPassUI");
    BehaviourRegistry::Register<QRCodeDialog>("QRCodeDialog");
    BehaviourRegistry::Register<ExchangeCodeBoard>("ExchangeCodeBoard");
    eng::UIPixelImage::Register();
}

void EnsureAccountScreensRegistered() {
    // One name answers for all four types, because RegisterAccountScreens registers them together;
    // registering RVPassUI alone elsewhere would leave the others out.
    if (!eng::BehaviourRegistry::Has("RVPassUI")) RegisterAccountScreens();
}

namespace {

bool IsInside(const eng::Node& node, const eng::Node* ancestor) {
    for (const eng::Node* n = &node; n; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

void CloseScreen(const eng::Node& screen) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    KaloUI::UIPage* page = menu ? menu->TopPage() : nullptr;
    if (!page) return;
    const auto& groups = page->Groups;
    // Counts down without an unsigned wrap: three groups give 2, 1, 0, and an empty list skips the
    // body.
    for (size_t i = groups.size(); i-- > 0;) {
        for (const KaloUI::UIItem& item : groups[i]->Items) {
            if (!item.Instance || !IsInside(screen, item.Instance.Get())) continue;
            // Everything above the screen's group goes first, then the group itself.
            if (i + 1 < groups.size()) menu->BackTo(groups[i], true);
            // The group is on top by now, so one Back removes it; the return matters because the
            // loop's references are stale afterwards.
            menu->Back(true);
            return;
        }
    }
    eng::Log::Info(screen.Name() + ": already off the menu stack");
}

bool ShowQrCode(eng::UIPixelImage& picture, std::string_view text) {
    std::optional<eng::Image> code = text.empty() ? std::nullopt : eng::QrPicture(text);
    if (!code) {
        picture.ClearPixels();
        return false;
    }
    picture.SetPixels(std::move(*code));
    return true;
}

}  // namespace GameClient
