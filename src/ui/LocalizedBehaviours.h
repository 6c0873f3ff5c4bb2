// The localization helpers as behaviours of layout nodes: TextHelper puts the text of its key into the
// node's text widget, ShowByLang shows or hides its targets (its own node when it names none) by the
// current language. Both act once their layout settings are bound, which is while the layout is made,
// before anything of it is enabled; code that adds them by hand sets the fields and calls Apply().
#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "localization/ShowByLang.h"
#include "localization/TextHelper.h"

namespace KaloUI {

class TextHelper : public eng::Behaviour {
  public:
    KaloPlugin::Localization::TextHelper helper;
    void Apply();
};

class ShowByLang : public eng::Behaviour {
  public:
    KaloPlugin::Localization::ShowByLang rule;
    std::vector<eng::NodeRef> Targets;
    void Apply();
};

}  // namespace KaloUI
