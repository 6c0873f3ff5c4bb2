// The UI modules' default template factory: a template is the layout file of its name, loaded through
// the localized loader (the current language's folder first, then the plain path), parsed once per name
// and instantiated for every new object. Each factory keeps its own cache, so a module made after a
// language change (the game restarts for it) reads the layouts of the new language.
#pragma once

#include "engine/scene/World.h"
#include "ui/UIPool.h"

namespace KaloUI {

TemplateFactory MakeLayoutFactory(eng::World& world);

}  // namespace KaloUI
