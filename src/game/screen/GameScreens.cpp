#include "game/screen/GameScreens.h"

#include "engine/ui/BehaviourRegistry.h"
#include "game/screen/GamePanel.h"
#include "game/screen/ResurrenceBoard.h"
#include "ui/menu/BottomItem.h"

namespace GameClient {

void RegisterGameScreens() {
    eng::BehaviourRegistry::Register<GamePanel>("GamePanel");
    eng::BehaviourRegistry::Register<ResurrenceBoard>("ResurrenceBoard");
    // The game screen's bottom bars (the main menu's screens register it too).
    eng::BehaviourRegistry::Register<BottomItem>("BottomItem");
}

}  // namespace GameClient
