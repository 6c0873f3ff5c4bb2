#include "client/EventModule.h"

#include "client/Client.h"

namespace GameClient {

namespace {
EventBus* CurrentClientBus() {
    Client* client = Client::Ins();
    return client ? client->Event : nullptr;
}
}  // namespace

EventModule::EventModule() {
    ClientEvent::busProvider = &CurrentClientBus;
}

EventModule::~EventModule() = default;

}  // namespace GameClient
