// The debuff table feeding the coloured rows; names a save key but stores nothing.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class DebuffModule : public StatelessModule {
public:
    std::string ToJsonKey() const override { return "DebuffModule"; }
};

}  // namespace GameClient
