// The client module that holds the listeners of client events for as long as the client lives; a
// restart makes a new module with no listeners. Client events reach it through ClientEvent.
#pragma once

#include "client/BaseModule.h"
#include "client/EventBus.h"

namespace GameClient {

class EventModule : public StatelessModule, public EventBus {
  public:
    EventModule();
    ~EventModule() override;
};

}  // namespace GameClient
