// The game's client modules, registered in their fixed order; the start-up wiring provides it as
// Client::registerModules.
#pragma once

namespace GameClient {
class Client;
}

namespace GameApp {

void RegisterGameModules(GameClient::Client& client);

}  // namespace GameApp
