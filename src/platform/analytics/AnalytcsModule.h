// Analytics sessions and events, and the platform centre's start.
// The session follows the application: it ends when the game goes to the background and starts again
// when it returns.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class AnalytcsModule : public StatelessModule {
public:
    void OnStart();
    void OnEnd();
    bool SessionOpen() const { return sessionOpen_; }

private:
    bool sessionOpen_ = true;
};

}  // namespace GameClient
