// One choice of the language board: its index (0 simplified Chinese, 1 traditional Chinese, 2 English)
// and its check mark. A click chooses it.
#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class LanguageItem : public eng::Behaviour {
  public:
    void Bind(const eng::ComponentData& data);
    void ShowCheck(bool on);

    int index = 0;
    eng::NodeRef onObject;
    std::function<void(int index)> onChoose;
};

}  // namespace GameClient
