// The lucky wheel: three spins a day and its multiplier.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class LuckyTurnModule : public KeptStateModule {
public:
    LuckyTurnModule() : KeptStateModule("ModLuckyTurn") {}
};

}  // namespace GameClient
