// Platform login and the account service.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class LoginModule : public StatelessModule {
public:
};

}  // namespace GameClient
