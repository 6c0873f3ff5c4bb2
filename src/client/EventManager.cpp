/*
 * Holds the one reset function that Clear() runs, and empties the three play-event chains when the
 * manager is destroyed.
 */
#include "client/EventManager.h"

#include "engine/log/Log.h"

namespace GameClient {
namespace {
std::function<void()>& FullReset() {
    // Built on first use, so wiring it does not depend on static initialisation order.
    static std::function<void()> reset;
    return reset;
}
}  // namespace

void EventManager::SetFullReset(std::function<void()> reset) {
    FullReset() = std::move(reset);
}

void EventManager::Clear() {
    if (!FullReset()) {
        eng::Log::Warning("[EventManager] Clear: no data reset is wired, nothing was deleted");
        return;
    }
    FullReset()();
}

void EventManager::OnDestroy() {
    OnReleaseCoin.Clear();
    OnGainEnergy.Clear();
    OnGainScore.Clear();
}

}  // namespace GameClient
