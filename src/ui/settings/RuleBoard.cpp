/*
 * Opens the rules board on the menu stack and carries the caller's callback through the stack's
 * untyped arguments to OnUIShowArgs, which keeps it until OnClose. Showing the board and closing
 * it pair the banner's show and hide, so the close button and the Back key both have to end in
 * OnClose.
 */
#include "ui/settings/RuleBoard.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/ui/ComponentData.h"
#include "localization/LocalizedUtil.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"
#include "ui/shop/ShopScreenKit.h"
#include "ui/shop/ShopSettingsServices.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

void RuleBoard::Show(std::function<void()> callBack) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("RuleBoard: no menu stack");
        return;
    }
    menu->Overlay({kTemplate}, {std::move(callBack)});
}

void RuleBoard::Bind(const eng::ComponentData& data) {
    rulesText = data.FindNode("rulesText");
    blueRowText = data.FindNode("blueRowText");
    ShopScreenKit::BindClick(data.TemplateRoot(), data.String("close", "CloseBtn"),
                             eng::Weak(this, &RuleBoard::OnClose));
}

void RuleBoard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    callBack = {};
    // The cast matches only an exact std::function<void()>. With no arguments, or another type in
    // front, callBack stays empty and closing runs nothing.
    if (!args.empty())
        if (const auto* cb = std::any_cast<std::function<void()>>(&args.front())) callBack = *cb;
    UseTvTexts();
    ShopSettingsServices::showBanner();
}

void RuleBoard::UseTvTexts() {
    Client* client = Client::Ins();
    if (!client || !client->Config.TVMode) return;
    if (rulesText) KaloUI::SetText(*rulesText, LocalizedUtil::T(kTvRulesKey));
    if (blueRowText) KaloUI::SetText(*blueRowText, LocalizedUtil::T(kTvBlueRowKey));
}

bool RuleBoard::OnBackPressed() {
    OnClose();
    return true;
}

void RuleBoard::OnClose() {
    ShopSettingsServices::hideBanner();
    // Moved to a local before Back(true) gives up the board, so that the call below does not
    // depend on a member of it.
    std::function<void()> done = std::move(callBack);
    callBack = {};
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    if (done) done();
}

}  // namespace GameClient
