/*
 * Builds a closure that turns a template name into a node tree, parsing each layout on its first
 * request and instantiating the kept template after that.
 */
#include "ui/LayoutFactory.h"

#include <map>
#include <memory>

#include "engine/log/Log.h"
#include "engine/ui/LayoutTemplate.h"
#include "ui/UIMod.h"

namespace KaloUI {

TemplateFactory MakeLayoutFactory(eng::World& world) {
    using Cache = std::map<std::string, std::shared_ptr<const eng::LayoutTemplate>, std::less<>>;
    // Shared ownership lets the cache outlive this call, and copies of the closure use the same
    // one.
    auto cache = std::make_shared<Cache>();
    return [&world, cache](const std::string& name, eng::Node* parent) -> eng::Node* {
        auto found = cache->find(name);
        if (found == cache->end()) {
            std::optional<std::string> text = UIModBase::GetTemplate(name);
            if (!text) return nullptr;  // logged; not cached, a downloaded layout may still come
            found = cache->emplace(name, eng::LayoutTemplate::Parse(*text, name)).first;
        }
        // The parent's world wins; the captured world serves only parentless objects and must
        // still exist then.
        eng::World& target = parent ? parent->GetWorld() : world;
        return &found->second->Instantiate(target, parent);
    };
}

}  // namespace KaloUI
