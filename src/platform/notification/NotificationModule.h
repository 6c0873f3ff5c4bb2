// The daily reminder notification: scheduled while the game is in the background, cancelled when it
// returns. The switch is the play setting CommonDefine::Push_On.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class NotificationModule : public StatelessModule {
public:
    bool IsPushOn() const;
    // Schedules the reminders (the game goes to the background).
    void Register();
    // Cancels every scheduled reminder (the game is in front again).
    void Clean();
    bool Scheduled() const { return scheduled_; }

private:
    bool scheduled_ = false;
};

}  // namespace GameClient
