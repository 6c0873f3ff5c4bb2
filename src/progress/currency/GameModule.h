// Coins and diamonds, coin packs, and the day roll.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class GameModule : public KeptStateModule {
public:
    GameModule() : KeptStateModule("ModGame") {}
};

}  // namespace GameClient
