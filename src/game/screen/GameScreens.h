// Makes the game screens known to the layout templates by type name: "GamePanel" (UI/GamePanel) and
// "ResurrenceBoard" (UI/ResurrenceBoard); each binds its controls by node name when it wakes. Registering
// again replaces the earlier entries.
#pragma once

namespace GameClient {

void RegisterGameScreens();

}  // namespace GameClient
