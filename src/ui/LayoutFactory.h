// The UI modules' default template factory: a template is the layout file of its name, loaded through
// the localized loader (UIModBase::GetTemplate), parsed once per name and instantiated for every new
// object.
#pragma once

#include "engine/scene/World.h"
#include "ui/UIPool.h"

namespace KaloUI {

TemplateFactory MakeLayoutFactory(eng::World& world);

}  // namespace KaloUI
