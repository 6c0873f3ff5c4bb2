/*
 * Lets the player pick one of three languages and restarts the game to apply it. Showing the board
 * resolves the language in use and moves the check mark to its item. A choice comes back through
 * onChoose as an index, is stored as a name and flushed, and then the client saves and restarts.
 * The index ties these steps together: kLanguageNames, ItemOf and the layout's item0 to item2 have
 * to keep the same order.
 */
#include "ui/settings/LanguageBoard.h"

#include <string>

#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/ComponentData.h"
#include "localization/Localization.h"
#include "ui/ModMenu.h"
#include "ui/settings/LanguageItem.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

namespace L10n = KaloPlugin::Localization;
using KaloPlugin::Security::PlayerPrefsAES;

void LanguageBoard::Show() {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("LanguageBoard: no menu stack");
        return;
    }
    menu->Overlay({"UI/AlphaBlack", kTemplate});
}

L10n::LanguageEnum LanguageBoard::CurrentLanguage() {
    // The value unkonwn counts as no answer, so a stored name that does not parse, or parses to
    // unkonwn, falls through to the next source.
    auto known = [](std::optional<L10n::LanguageEnum> language) {
        return language && *language != L10n::LanguageEnum::unkonwn;
    };
    if (auto stored = PlayerPrefsAES::GetString(KaloPlugin::Data::PrefKeys::kLanguage)) {
        auto parsed = L10n::TryParseLanguage(*stored);
        if (known(parsed)) return *parsed;
    }
    if (L10n::LanguageEnum current = L10n::Localization::Language(); current != L10n::LanguageEnum::unkonwn)
        return current;
    if (L10n::LanguageEnum system = L10n::Localization::SystemLang(); system != L10n::LanguageEnum::unkonwn)
        return system;
    return L10n::LanguageEnum::en;
}

std::optional<int> LanguageBoard::ItemOf(L10n::LanguageEnum language) {
    switch (language) {
        case L10n::LanguageEnum::zh:
            return 0;
        case L10n::LanguageEnum::zht:
            return 1;
        case L10n::LanguageEnum::en:
            return 2;
        default:
            return std::nullopt;
    }
}

void LanguageBoard::Bind(const eng::ComponentData& data) {
    languageItems.clear();
    for (int i = 0; i < 3; ++i) {
        // An item absent from the layout is skipped, so a position in languageItems can differ
        // from the item's number: without item1, item2 sits at position 1. This is why ShowCheck
        // compares each item's own index.
        auto* item = data.Find<LanguageItem>("item" + std::to_string(i));
        if (!item) continue;
        item->onChoose = eng::Weak(this, &LanguageBoard::OnValueChange);
        languageItems.emplace_back(item);
    }
    ShopScreenKit::BindClick(data.TemplateRoot(), data.String("close", "CloseBtn"),
                             eng::Weak(this, &LanguageBoard::OnClose));
}

void LanguageBoard::OnUIShow(const KaloUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    RefreshUI();
}

void LanguageBoard::RefreshUI() {
    curLanguage = CurrentLanguage();
    if (auto item = ItemOf(curLanguage)) ShowCheck(*item);
}

void LanguageBoard::OnValueChange(int index) {
    // Once a restart has been asked for, further clicks must neither store another language nor
    // restart again.
    if (restarting_) return;
    if (index >= 0 && index < 3) {
        PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, kLanguageNames[index]);
        eng::Log::Info(std::string("LanguageBoard: language ") + kLanguageNames[index]);
    }
    // The choice and the player's progress are on disk before the game is torn down for the restart.
    eng::Preferences::Main().FlushIfDirty();
    Client* client = Client::Ins();
    if (!client) {
        eng::Log::Error("LanguageBoard: no client to restart");
        return;
    }
    // Raised only after a client was found, so a click that found none leaves the board usable for
    // another try.
    restarting_ = true;
    client->SaveData();
    client->RestartGame();
}

void LanguageBoard::ShowCheck(int index) {
    for (const auto& item : languageItems)
        if (item) item->ShowCheck(item->index == index);
}

bool LanguageBoard::OnBackPressed() {
    OnClose();
    return true;
}

void LanguageBoard::OnClose() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
