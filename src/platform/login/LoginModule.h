// Platform login and the account service.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class LoginModule : public StatelessModule {
  public:
    // The platform's login data handed over with the plug-in's start answer; null when it gave none.
    JObjectPtr LoginData;
};

}  // namespace GameClient
