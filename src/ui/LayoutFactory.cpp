#include "ui/LayoutFactory.h"

#include "engine/log/Log.h"

namespace KaloUI {

TemplateFactory MakeLayoutFactory(eng::World&) {
    return [](const std::string& name, eng::Node*) -> eng::Node* {
        eng::Log::Error("UI layouts are not available: " + name);
        return nullptr;
    };
}

}  // namespace KaloUI
