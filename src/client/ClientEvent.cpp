/*
 * Hands each operation to the client's current bus, looked up anew on every call because events
 * outlive clients; a listener registered while there is none is not remembered.
 */
#include "client/ClientEvent.h"

#include "client/EventBus.h"

namespace GameClient {

void ClientEvent::Register(const EventListener& listener) const {
    if (EventBus* bus = Bus()) bus->Register(*this, listener);
}

void ClientEvent::Remove(const EventListener& listener) const {
    if (EventBus* bus = Bus()) bus->Remove(*this, listener);
}

void ClientEvent::RemoveAll() const {
    if (EventBus* bus = Bus()) bus->RemoveAll(*this);
}

void ClientEvent::Trigger(const EventArgs& args) const {
    if (EventBus* bus = Bus()) bus->Trigger(*this, args);
}

}  // namespace GameClient
