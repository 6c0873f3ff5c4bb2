// Gifts (talents): levels bought with coins that raise play parameters.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class GiftModule : public KeptStateModule {
public:
    GiftModule() : KeptStateModule("GiftModule") {}
};

}  // namespace GameClient
