/*
 * Runs the start of the game from the menu module and undoes it on destruction. Start prepares
 * language and texts first, then makes the client and hands it a callback; the first screen opens
 * from that callback, not from Start itself.
 */
#include "ui/ModMenu.h"

#include <exception>
#include <optional>
#include <string>

#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/ui/UISystem.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"
#include "ui/ClientHost.h"
#include "ui/MenuNavigation.h"

namespace KaloUI {

namespace L10n = KaloPlugin::Localization;

namespace {

void ClientReady(std::exception_ptr error) {
    if (error) return;  // the client has logged it; without a working client there is no menu
    ModMenu::InitLeaderboard();
    ModMenu::ClientStarted();
    ModMenu::OpenFirstScreen();
}

}  // namespace

void ModMenu::Awake() {
    UIMod<ModMenu>::Awake();
    AttachNavigation(*this);
}

void ModMenu::Start() {
    std::optional<std::string> stored =
        KaloPlugin::Security::PlayerPrefsAES::GetString(KaloPlugin::Data::PrefKeys::kLanguage);
    std::optional<std::string_view> storedView;
    // The view points into the stored string, which therefore has to live until the start language
    // is chosen; with no stored value it stays empty.
    if (stored) storedView = *stored;
    L10n::Localization::Init(L10n::Localization::ChooseStartLanguage(storedView));
    L10n::LString::Load_ScriptText();
    L10n::LString::Load_UIPrefabText();
    if (eng::UISystem* ui = eng::UISystem::Of(GetWorld())) ui->Relocalize();  // texts made before the load

    GameClient::Client& client = MakeClient();
    ClientHost::Ensure(GetWorld());
    InitUpdateCheck(client.Config.VersionCode);
    client.Init(ClientReady);
}

// Navigation is detached while the stack is still whole, before the base class takes its own part
// down.
void ModMenu::OnDestroy() {
    DetachNavigation(*this);
    UIMod<ModMenu>::OnDestroy();
    L10n::LocalizedDict::Instance().UnLoad();
}

}  // namespace KaloUI
