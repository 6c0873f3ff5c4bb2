// Skills: unlocked with coins or diamonds, one selected for play.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class SkillModule : public KeptStateModule {
public:
    SkillModule() : KeptStateModule("SkillModule") {}
};

}  // namespace GameClient
