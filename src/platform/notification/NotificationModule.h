// The daily reminder notification: scheduled while the game is in the background, cancelled when it
// returns. The switch is the plain preference "_push_on" (1 = on; an absent key reads as on).
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class NotificationModule : public StatelessModule {
public:
    static constexpr const char* kPushOnKey = "_push_on";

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
