#include "platform/notification/NotificationModule.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace GameClient {

bool NotificationModule::IsPushOn() const {
    return eng::Preferences::Main().GetInt(kPushOnKey, 1) == 1;
}

void NotificationModule::Register() {
    scheduled_ = true;
    eng::Log::Info("[Notification] reminders scheduled");
}

void NotificationModule::Clean() {
    scheduled_ = false;
    eng::Log::Info("[Notification] reminders cancelled");
}

}  // namespace GameClient
