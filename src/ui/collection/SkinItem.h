// One cell of the skin carousel: the skin's preview, a little board in its look.
#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace GameClient {

class SkinItem : public eng::Behaviour {
  public:
    // The sprite of that name in the "UI" atlas.
    void Init(std::string_view _skinName);

  protected:
    void Awake() override;

  private:
    eng::NodeRef skinImage;
};

}  // namespace GameClient
