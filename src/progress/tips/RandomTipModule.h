// Random tips shown on the menus.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class RandomTipModule : public StatelessModule {
public:
};

}  // namespace GameClient
