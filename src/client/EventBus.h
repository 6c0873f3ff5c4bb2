// The listeners of client events, by event id, each id with its ordered chain. A chain may hold one
// listener several times and an entry may stay with an empty chain. Triggering calls the chain as it was
// when the trigger began; a listener's error is logged, ends that trigger, and never reaches the caller.
#pragma once

#include <unordered_map>

#include "client/ClientEvent.h"

namespace GameClient {

class EventBus {
  public:
    void Register(const ClientEvent& evt, const EventListener& listener);
    // Removes the last occurrence; the entry stays, possibly empty.
    void Remove(const ClientEvent& evt, const EventListener& listener);
    void RemoveAll(const ClientEvent& evt);
    void RemoveAll();
    void Trigger(const ClientEvent& evt, const EventArgs& args = {});

    bool HasEntry(const ClientEvent& evt) const { return evtMap_.contains(evt.ID()); }
    size_t ListenerCount(const ClientEvent& evt) const;

  private:
    std::unordered_map<int, EventChain> evtMap_;
};

}  // namespace GameClient
