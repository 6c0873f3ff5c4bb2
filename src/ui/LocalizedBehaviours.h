// The localization helpers as behaviours of layout nodes: TextHelper puts the text of its key into the
// node's text widget when the node wakes; ShowByLang shows or hides its targets (its own node when it
// names none) by the current language when it wakes.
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
    // Writes the key's text now (layouts that set the key after waking, language tests).
    void Apply();

  protected:
    void Awake() override { Apply(); }
};

class ShowByLang : public eng::Behaviour {
  public:
    KaloPlugin::Localization::ShowByLang rule;
    std::vector<eng::NodeRef> Targets;
    void Apply();

  protected:
    void Awake() override { Apply(); }
};

}  // namespace KaloUI
