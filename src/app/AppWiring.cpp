#include "app/AppWiring.h"

#include "client/Client.h"
#include "progress/currency/GameModule.h"
#include "platform/native/NativeModule.h"
#include "platform/update/UpdateManager.h"
#include "ui/ModMenu.h"
#include "ui/menu/MainBoard.h"

namespace GameApp {

using GameClient::Client;

namespace {
GameClient::GameModule* Currency() {
    Client* client = Client::Ins();
    return client ? client->Game : nullptr;
}
}  // namespace

void WireScreens() {
    KaloUI::ModMenu::InitUpdateCheck = [](int versionCode) {
        KaloPlugin::Update::UpdateManager::Ins().Init(versionCode);
    };
    KaloUI::ModMenu::InitLeaderboard = [] {
        Client* client = Client::Ins();
        if (client && client->Native) client->Native->InitLeaderboard();
    };
    GameClient::MainBoard::coinCount = [] {
        auto* game = Currency();
        return game ? static_cast<int64_t>(game->Coin()) : 0;
    };
    GameClient::MainBoard::diamondCount = [] {
        auto* game = Currency();
        return game ? static_cast<int64_t>(game->Diamond()) : 0;
    };
}

}  // namespace GameApp
