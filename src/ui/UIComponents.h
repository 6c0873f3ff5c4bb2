// Finding the behaviours of a node that implement one of the UI message interfaces, and calling them so
// that one failing screen cannot stop the others: a handler that throws is logged and the next one runs.
#pragma once

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace KaloUI {

// One behaviour that implements interface I, held weakly: it is skipped once it is gone.
template <class I>
struct Receiver {
    eng::Handle<eng::Behaviour> behaviour;
    I* target = nullptr;
    I* Get() const { return behaviour && !behaviour->IsDestroying() ? target : nullptr; }
};

// The node's own behaviours (not its children's) that implement I, in the order they were attached.
template <class I>
std::vector<Receiver<I>> CollectReceivers(const eng::Node& node) {
    std::vector<Receiver<I>> found;
    for (size_t i = 0; i < node.BehaviourCount(); ++i) {
        eng::Behaviour* b = node.BehaviourAt(i);
        if (!b || b->IsDestroying()) continue;
        if (auto* typed = dynamic_cast<I*>(b)) found.push_back({b, typed});
    }
    return found;
}

template <class I, class Fn>
void Deliver(const std::vector<Receiver<I>>& receivers, std::string_view what, Fn&& call) {
    for (const Receiver<I>& r : receivers) {
        I* target = r.Get();
        if (!target) continue;
        try {
            call(*target);
        } catch (const std::exception& e) {
            eng::Log::Exception(what, e);
        } catch (...) {
            eng::Log::Error(std::string(what) + ": unknown error");
        }
    }
}

}  // namespace KaloUI
