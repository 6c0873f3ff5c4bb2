#include "game/screen/GameScreens.h"

#include "engine/ui/BehaviourRegistry.h"
#include "game/screen/GamePanel.h"
#include "game/screen/ResurrenceBoard.h"

namespace GameClient {

void RegisterGameScreens() {
    eng::BehaviourRegistry::Register<GamePanel>("GamePanel");
    eng::BehaviourRegistry::Register<ResurrenceBoard>("ResurrenceBoard");
}

}  // namespace GameClient
