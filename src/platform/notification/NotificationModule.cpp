#include "platform/notification/NotificationModule.h"

#include "engine/log/Log.h"
#include "game/CommonDefine.h"

namespace GameClient {

bool NotificationModule::IsPushOn() const {
    return CommonDefine::Push_On();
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
