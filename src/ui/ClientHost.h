// Hosts the client in the scene: a behaviour on the persistent node "Client" that gives the current client
// its frame (the start-up routine waits on it) and frees clients whose destruction was asked for at the
// end of the frame. Application pause and quit reach the client from the frame loop, not from here.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace KaloUI {

class ClientHost : public eng::Behaviour {
  public:
    // The host of the world, made on first use on a persistent node "Client".
    static ClientHost& Ensure(eng::World& world);

  protected:
    void Update() override;
    void LateUpdate() override;
};

}  // namespace KaloUI
