/*
 * Looks up the current client afresh in every frame, so the host holds no pointer that could
 * outlive it.
 */
#include "ui/ClientHost.h"

#include "client/Client.h"
#include "engine/scene/Node.h"

namespace KaloUI {

ClientHost& ClientHost::Ensure(eng::World& world) {
    for (const auto& root : world.PersistentRoots())
        if (auto* host = root->GetBehaviour<ClientHost>()) return *host;
    // Reached only when no persistent root carries a host, so repeated calls return the first one.
    eng::Node& node = world.CreateNode("Client");
    world.DontDestroyOnLoad(node);
    return node.AddBehaviour<ClientHost>();
}

void ClientHost::Update() {
    if (GameClient::Client* client = GameClient::Client::Ins()) client->Update();
}

void ClientHost::LateUpdate() {
    GameClient::Client::FlushDestroyed();
}

}  // namespace KaloUI
