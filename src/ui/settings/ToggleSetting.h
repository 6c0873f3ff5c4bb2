// Mirrors a switch on two child objects: onNode while the switch is on, offNode while it is off. It
// follows every change of the switch, also one made without telling listeners.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/UISelectable.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class ToggleSetting : public eng::Behaviour {
  public:
    void Bind(const eng::ComponentData& data);
    // Shows the node that matches the switch now.
    void Sync();

    eng::NodeRef onNode, offNode;
    eng::Handle<eng::UIToggle> toggle;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Listen();
    bool listening_ = false;
    bool shown_ = false;
    bool hasShown_ = false;
};

}  // namespace GameClient
