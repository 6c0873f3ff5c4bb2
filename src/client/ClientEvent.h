// Client events: named event objects with a process-unique id, whose listeners the client's event module
// keeps. The objects (usually static members of the modules that raise them) live for the whole process;
// their listeners live as long as the client: every operation goes to the bus that `busProvider` answers
// (the client's event module) and does nothing while there is none.
#pragma once

#include <any>
#include <vector>

#include "client/Listener.h"

namespace GameClient {

class ClientEvent;
class EventBus;

using EventArgs = std::vector<std::any>;
using EventListener = Listener<const ClientEvent&, const EventArgs&>;
using EventChain = ListenerChain<const ClientEvent&, const EventArgs&>;

class ClientEvent {
  public:
    // The first event made in the process has id 1.
    ClientEvent() : id_(++evtId_) {}
    ClientEvent(const ClientEvent&) = delete;
    ClientEvent& operator=(const ClientEvent&) = delete;

    int ID() const { return id_; }

    void Register(const EventListener& listener) const;
    void Remove(const EventListener& listener) const;
    void RemoveAll() const;
    void Trigger(const EventArgs& args = {}) const;

    // Answers the current bus (null: no client, operations do nothing).
    static inline EventBus* (*busProvider)() = nullptr;

  private:
    static EventBus* Bus() { return busProvider ? busProvider() : nullptr; }

    static inline int evtId_ = 0;
    const int id_;
};

}  // namespace GameClient
