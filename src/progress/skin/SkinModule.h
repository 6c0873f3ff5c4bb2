// Skins: unlocked looks and sounds of the board; one selected.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class SkinModule : public KeptStateModule {
public:
    SkinModule() : KeptStateModule("SkinModule") {}
};

}  // namespace GameClient
