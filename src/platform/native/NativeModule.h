// The only way to the platform plug-in: calls out, callbacks and events back.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class NativeModule : public StatelessModule {
public:
};

}  // namespace GameClient
