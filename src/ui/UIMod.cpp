/*
 * Gives a waking UI module its template factory and loads template text by name. The process-wide
 * default factory wins when one is set; otherwise the module builds from layout files.
 */
#include "ui/UIMod.h"

#include "engine/log/Log.h"
#include "localization/LResources.h"
#include "ui/LayoutFactory.h"

namespace KaloUI {

namespace {
TemplateFactory& DefaultFactorySlot() {
    static TemplateFactory factory;
    return factory;
}
}  // namespace

std::optional<std::string> UIModBase::GetTemplate(const std::string& name) {
    auto text = KaloPlugin::Localization::LResources::Load(name);
    if (!text) eng::Log::Error("UI template not found: " + name);
    return text;
}

void UIModBase::SetDefaultFactory(TemplateFactory factory) {
    DefaultFactorySlot() = std::move(factory);
}

TemplateFactory UIModBase::DefaultFactory() {
    return DefaultFactorySlot();
}

void UIModBase::Awake() {
    UIStack::Awake();
    // The default is copied at this moment, so a later SetDefaultFactory reaches only modules that
    // wake afterwards.
    if (TemplateFactory factory = DefaultFactory())
        SetFactory(std::move(factory));
    else
        SetFactory(MakeLayoutFactory(GetWorld()));
}

}  // namespace KaloUI
