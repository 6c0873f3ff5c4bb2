// The seven-day sign-in calendar.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class DailySignModule : public KeptStateModule {
public:
    DailySignModule() : KeptStateModule("ModDailySign") {}
};

}  // namespace GameClient
