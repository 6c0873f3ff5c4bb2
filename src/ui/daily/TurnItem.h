// The label of one sector of the lucky wheel: the prize's coin or diamond picture and its base amount.
// Binds its children Icon and Count by name (layout settings imgIcon and txtCount override).
#pragma once

#include <optional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "progress/wheel/LuckyTurnModule.h"

namespace GameClient {

class TurnItem : public eng::Behaviour {
  public:
    eng::NodeRef imgIcon, txtCount;
    std::optional<LuckyTurnItemData> Data;

    void Bind(const eng::ComponentData& data);
    // Coin prizes show "i_coin", diamond prizes "i_diamond", both with "x<Count>"; a prize of any other
    // kind leaves the label as it was.
    void SetData(const LuckyTurnItemData& data);

  protected:
    void Awake() override;
};

}  // namespace GameClient
