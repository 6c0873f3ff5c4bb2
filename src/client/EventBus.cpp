/*
 * Keeps one chain of listeners per event id and raises it on a trigger. Look-up goes by ID()
 * alone, so separate ClientEvent objects with the same id share one chain.
 */
#include "client/EventBus.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace GameClient {

void EventBus::Register(const ClientEvent& evt, const EventListener& listener) {
    // operator[] creates the entry even when Append ignores an empty listener, so HasEntry can be
    // true while ListenerCount is 0.
    evtMap_[evt.ID()].Append(listener);
}

void EventBus::Remove(const ClientEvent& evt, const EventListener& listener) {
    if (const auto it = evtMap_.find(evt.ID()); it != evtMap_.end()) it->second.RemoveLast(listener);
}

void EventBus::RemoveAll(const ClientEvent& evt) {
    // Drops the whole entry, unlike Remove, so HasEntry is false afterwards.
    evtMap_.erase(evt.ID());
}
void EventBus::RemoveAll() {
    evtMap_.clear();
}

size_t EventBus::ListenerCount(const ClientEvent& evt) const {
    const auto it = evtMap_.find(evt.ID());
    return it == evtMap_.end() ? 0 : it->second.Size();
}

void EventBus::Trigger(const ClientEvent& evt, const EventArgs& args) {
    const auto it = evtMap_.find(evt.ID());
    if (it == evtMap_.end() || it->second.Empty()) return;
    const EventChain chain = it->second;  // listeners may change the map while it runs
    // Built outside the try block so that both handlers can name the event.
    const std::string context = "[EventModule] event " + std::to_string(evt.ID());
    try {
        chain.Raise(evt, args);
    } catch (const std::exception& e) {
        eng::Log::Exception(context, e);
    } catch (...) {
        eng::Log::Error(context + ": unknown error");
    }
}

}  // namespace GameClient
